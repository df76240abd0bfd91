import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import { text } from "node:stream/consumers";
import { setTimeout as delay } from "node:timers/promises";

import { listingsAround, type Listing, type Search } from "./market";
import { closeServer, listen, loopbackUrl } from "./servers";

export const account = { login: "agency@example.com", password: "s3cret-pass" };

const paths = {
  account: "/v3/appendix/user_data",
  live: "/v3/serp/google/maps/live/advanced",
  post: "/v3/serp/google/maps/task_post",
  ready: "/v3/serp/google/maps/tasks_ready",
  fetch: "/v3/serp/google/maps/task_get/advanced/",
  volume: "/v3/keywords_data/google_ads/search_volume/live",
};
const prices = { live: 0.002, priority: 0.0012, standard: 0.0006, volume: 0.075 };

interface PostedTask {
  keyword?: string;
  location_coordinate?: string;
  priority?: number;
  tag?: string;
  keywords?: string[];
  location_name?: string;
}

export interface ServiceRequest {
  endpoint: keyof typeof paths;
  path: string;
  tasks: PostedTask[];
}

/** An HTTP status, a 200 that is not JSON, a closed connection, no answer at all, or a reply of the test's own. */
export type Fault = number | "garbage" | "hang-up" | "silence" | { reply: object };

const ok = { status_code: 20000, status_message: "Ok." };

function envelope(tasks: object[], cost = 0): object {
  return { ...ok, cost, tasks_count: tasks.length, tasks };
}

function searchOf(task: PostedTask): Search {
  const [latitude = NaN, longitude = NaN] = (task.location_coordinate ?? "").split(",").map(Number);
  return { keyword: decodeURIComponent((task.keyword ?? "").replaceAll("+", " ")), latitude, longitude };
}

const weekdays = ["sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"];

/** Opening hours as the service gives them: every day, each with its opening and closing time. */
function timetable(): object {
  const hours = [{ open: { hour: 7, minute: 0 }, close: { hour: 17, minute: 30 } }];
  return Object.fromEntries(weekdays.map((day) => [day, hours]));
}

/** A listing as the service sends it, with all that the program skips as well as what it reads. */
function itemOf(listing: Listing, place: number): object {
  const domain = listing.website ? new URL(listing.website).hostname : null;
  const cid = listing.placeId
    ? [...listing.placeId].reduce((sum, letter) => sum * 31 + letter.charCodeAt(0), 7)
    : null;
  return {
    type: listing.sponsored ? "maps_paid_item" : "maps_search",
    rank_group: place + 1,
    rank_absolute: place + 1,
    domain,
    title: listing.name,
    original_title: listing.name,
    url: listing.website ?? null,
    contact_url: listing.website ? `${listing.website}contact` : null,
    contributor_url: listing.placeId ? `https://maps.example/contrib/${listing.placeId}` : null,
    book_online_url: listing.website ? `${listing.website}book` : null,
    rating: listing.rating
      ? { rating_type: "Max5", value: listing.rating, votes_count: listing.reviews ?? null, rating_max: null }
      : null,
    hotel_rating: null,
    price_level: "$$",
    rating_distribution: { "1": 2, "2": 1, "3": 4, "4": 17, "5": listing.reviews ?? 0 },
    snippet: listing.address ?? null,
    address: listing.address ?? null,
    address_info: listing.address
      ? {
          borough: null,
          address: listing.address,
          city: "Perth",
          zip: "6014",
          region: "Western Australia",
          country_code: "AU",
        }
      : null,
    place_id: listing.placeId ?? null,
    phone: "+61 8 9300 0000",
    main_image: listing.placeId ? `https://images.example/${listing.placeId}/main.jpg` : null,
    total_photos: 48,
    category: listing.category ?? null,
    additional_categories: [
      "Drainage service",
      "Gas installation service",
      "Water heater installation service",
    ],
    category_ids: ["plumber", "drainage_service", "gas_installation_service"],
    work_hours: { timetable: timetable(), current_status: "open" },
    feature_id: cid === null ? null : `0x2a32a5${(cid >>> 0).toString(16)}:0x${(cid >>> 0).toString(16)}`,
    cid: cid === null ? null : String(cid >>> 0),
    latitude: listing.latitude ?? null,
    longitude: listing.longitude ?? null,
    is_claimed: true,
    local_justifications: [{ type: "reviews", text: `"Fixed our ${listing.category ?? "pipes"} fast."` }],
    is_directory_item: false,
  };
}

/** Stands in for DataForSEO: the account, map searches in all three modes, and search volume. */
export class Dataforseo {
  /** What a map search finds. By default the market of "./market", ordered by where the search is made. */
  listings: (search: Search) => Listing[] = listingsAround;
  /** Monthly searches; undefined for a location that the service does not know. */
  searchVolume: (keyword: string, location: string) => number | null | undefined = () => 1900;
  /** Asked about every request before it is served; it may also hold the answer back. */
  fault: (request: ServiceRequest) => Fault | undefined | Promise<Fault | undefined> = () => undefined;
  balance = 50;
  /** How long a live search takes. */
  searchMilliseconds = 0;

  readonly requests: ServiceRequest[] = [];
  /** What the service has charged, in US dollars. */
  charged = 0;

  private readonly queue = new Map<string, { task: PostedTask; collected: boolean }>();
  private readonly server = createServer((request, response) => void this.serve(request, response));

  static async start(): Promise<Dataforseo> {
    const service = new Dataforseo();
    await listen(service.server);
    return service;
  }

  /** For `startApp`. */
  get env(): { KORVALUNE_DATAFORSEO_URL: string } {
    return { KORVALUNE_DATAFORSEO_URL: loopbackUrl(this.server) };
  }

  requestsTo(endpoint: ServiceRequest["endpoint"]): ServiceRequest[] {
    return this.requests.filter((request) => request.endpoint === endpoint);
  }

  close(): Promise<void> {
    return closeServer(this.server);
  }

  private async serve(incoming: IncomingMessage, response: ServerResponse): Promise<unknown> {
    const receivedAt = Date.now();
    const path = incoming.url ?? "";
    const endpoint = (Object.keys(paths) as (keyof typeof paths)[]).find((name) =>
      path.startsWith(paths[name]),
    );
    if (!endpoint) return response.writeHead(404).end();
    const request = { endpoint, path, tasks: JSON.parse((await text(incoming)) || "[]") as PostedTask[] };
    this.requests.push(request);

    const authorization = `Basic ${Buffer.from(`${account.login}:${account.password}`).toString("base64")}`;
    const fault = incoming.headers.authorization === authorization ? await this.fault(request) : 401;
    if (fault === "silence") return;
    if (fault === "hang-up") return response.destroy();
    if (fault === "garbage") return response.end("<html>Back soon</html>");
    if (typeof fault === "number") return response.writeHead(fault).end("The request was not served.");

    // The reply is made halfway through the search, so that making it adds nothing to the wait, nor holds up
    // the arrival of the requests sent together with this one.
    const searching = endpoint === "live" ? this.searchMilliseconds : 0;
    if (searching > 0) await delay(Math.max(0, receivedAt + searching / 2 - Date.now()));
    const reply = JSON.stringify(fault?.reply ?? this.answer(request));
    if (searching > 0) await delay(Math.max(0, receivedAt + searching - Date.now()));
    response.setHeader("Content-Type", "application/json");
    return response.end(reply);
  }

  private answer({ endpoint, path, tasks }: ServiceRequest): object {
    const [task = {}] = tasks;
    switch (endpoint) {
      case "account":
        return envelope([{ ...ok, result: [{ login: account.login, money: { balance: this.balance } }] }]);
      case "live":
        return envelope([this.searched("live", task, this.charge(prices.live))], prices.live);
      case "post":
        return envelope(tasks.map((each) => this.accept(each)));
      case "ready":
        return envelope([{ ...ok, result: this.readyTasks() }]);
      case "fetch":
        return envelope([this.collect(decodeURIComponent(path.slice(paths.fetch.length)))]);
      case "volume":
        return envelope([this.volumeOf(task)]);
    }
  }

  private charge(price: number): number {
    this.charged += price;
    return price;
  }

  private searched(id: string, task: PostedTask, cost: number): object {
    return { id, ...ok, cost, result: [{ items: this.listings(searchOf(task)).map(itemOf) }] };
  }

  private accept(task: PostedTask): object {
    const id = `task-${this.queue.size}`;
    this.queue.set(id, { task, collected: false });
    const cost = this.charge(task.priority === 2 ? prices.priority : prices.standard);
    return { id, status_code: 20100, status_message: "Task Created.", cost, data: task, result: null };
  }

  private readyTasks(): object[] {
    const waiting = [...this.queue].filter(([, { collected }]) => !collected);
    const ofAnotherProgram = { id: "someone-elses-task", tag: null };
    return [ofAnotherProgram, ...waiting.map(([id, { task }]) => ({ id, tag: task.tag }))];
  }

  private collect(id: string): object {
    const entry = this.queue.get(id);
    if (!entry) return { id, status_code: 40401, status_message: "Task Not Found.", result: null };
    entry.collected = true;
    return this.searched(id, entry.task, 0);
  }

  private volumeOf({ keywords: [keyword = ""] = [], location_name = "" }: PostedTask): object {
    const volume = this.searchVolume(keyword, location_name);
    if (volume === undefined) {
      return { status_code: 40501, status_message: "Invalid Field: 'location_name'.", result: null };
    }
    return { ...ok, cost: this.charge(prices.volume), result: [{ keyword, search_volume: volume }] };
  }
}

/** Answers that many searches and holds the others back until the returned function is called. */
export function holdSearchesAfter(service: Dataforseo, count: number): () => void {
  let release!: (fault: undefined) => void;
  const released = new Promise<undefined>((resolve) => (release = resolve));
  let searches = 0;
  service.fault = ({ endpoint }) => (endpoint === "live" && ++searches > count ? released : undefined);
  return () => release(undefined);
}

/** An invented market of plumbers in western Perth, for the stand-ins of the map searches. */

export interface Search {
  keyword: string;
  latitude: number;
  longitude: number;
}

export interface Listing {
  name: string;
  placeId?: string;
  rating?: number;
  reviews?: number;
  website?: string;
  address?: string;
  category?: string;
  latitude?: number;
  longitude?: number;
  sponsored?: boolean;
}

/** The tracked business. It ranks first at its own door, and is not found a few kilometres away. */
export const business = {
  name: "Perth Plumbing",
  placeId: "ChIJPerthPlumbing0000000000",
  rating: 4.7,
  reviews: 128,
  website: "https://perthplumbing.example/",
  address: "12 Herdsman Pde, Wembley WA 6014, Australia",
  category: "Plumber",
  latitude: -31.92,
  longitude: 115.8055,
} satisfies Listing;

const districts = [
  "Wembley",
  "Floreat",
  "Subiaco",
  "Osborne Park",
  "Glendalough",
  "Churchlands",
  "Leederville",
];
const trades = ["Plumbing & Gas", "Drain Experts", "Hot Water", "Pipe Works", "Emergency Plumbers"];

/** Spread on a spiral around the business, so that the order differs in every direction. */
export const competitors = Array.from({ length: 35 }, (_, index) => {
  const district = districts[index % districts.length];
  const name = `${district} ${trades[index % trades.length]}`;
  const slug = name.replace(/\W/g, "");
  const degreesAway = 0.003 * Math.sqrt(index + 1);
  return {
    name,
    placeId: `ChIJ${slug}`.padEnd(27, "0"),
    rating: index % 11 === 10 ? undefined : (38 + ((index * 7) % 13)) / 10,
    reviews: index % 11 === 10 ? undefined : 9 + ((index * 53) % 310),
    website: index % 6 === 5 ? undefined : `https://${slug.toLowerCase()}.example/`,
    address: `${3 + index * 4} Cambridge St, ${district} WA 6014, Australia`,
    category: index % 5 === 1 ? "Drainage service" : "Plumber",
    latitude: business.latitude + degreesAway * Math.cos(index * 2.4),
    longitude: business.longitude + degreesAway * Math.sin(index * 2.4),
  } satisfies Listing;
});

const advertisement: Listing = {
  name: "Rapid Rooter 24/7",
  placeId: "ChIJRapidRooter000000000000",
  sponsored: true,
};

/** An advertisement, then the 20 businesses nearest to the search. */
export function listingsAround({ latitude, longitude }: Search): Listing[] {
  const distance = (place: typeof business | (typeof competitors)[number]) =>
    Math.hypot(place.latitude - latitude, place.longitude - longitude);
  const nearest = [business, ...competitors].sort((one, other) => distance(one) - distance(other));
  return [advertisement, ...nearest.slice(0, 20)];
}

/** An advertisement, then 20 businesses with the tracked one at that rank, or without it. */
export function listingsWithRank(rank: number | null, own: Listing = business): Listing[] {
  const listings: Listing[] = competitors.slice(0, 20);
  if (rank !== null) listings[rank - 1] = own;
  return [advertisement, ...listings];
}

/** The rank that `listingsAround` gives the tracked business. */
export function rankAt(place: Omit<Search, "keyword">): number | null {
  const organic = listingsAround({ ...place, keyword: "" }).filter((listing) => !listing.sponsored);
  return organic.indexOf(business) + 1 || null;
}

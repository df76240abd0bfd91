import type { BusinessResult } from "../api";

const searchEngineHost = /(^|\.)google\.(com|com?\.[a-z]{2}|[a-z]{2})$/;
const shortLinkHost = /^(maps\.app\.)?goo\.gl$/;

function httpUrlOrNull(text: string | null): URL | null {
  try {
    const url = new URL(text ?? "");
    return url.protocol === "https:" || url.protocol === "http:" ? url : null;
  } catch {
    return null;
  }
}

export function isHttpsLink(text: string): boolean {
  return /^https:\/\/\S+$/i.test(text);
}

/** Whether a text that was typed as an address is a link for the listing import: one to a map page. */
export function isListingLink(text: string): boolean {
  const url = isHttpsLink(text) ? httpUrlOrNull(text) : null;
  return url !== null && isMapLink(url);
}

function isMapLink({ hostname, pathname }: URL): boolean {
  const isMapPage = hostname.startsWith("maps.") || pathname.startsWith("/maps");
  return shortLinkHost.test(hostname) || (searchEngineHost.test(hostname) && isMapPage);
}

/** Where "Open in Maps" leads. The place URL of an API scan is the business's website, not its place page. */
export function placePageUrl(business: Pick<BusinessResult, "place_id" | "place_url">): string | null {
  const url = httpUrlOrNull(business.place_url);
  if (business.place_id && !(url && isMapLink(url))) {
    return `https://www.google.com/maps/place/?q=place_id:${encodeURIComponent(business.place_id)}`;
  }
  return url?.href ?? null;
}

import type { AppSettings, CreateProjectInput, MapsListing, Project, ProjectKind } from "../../api";
import { isOnEarth } from "../../map/geometry";
import { standardPreset } from "../../map/scanPresets";

export type GridChoice = Pick<Project, "grid_size" | "grid_spacing_meters" | "grid_shape">;

/** What the form saves. */
export type ProjectValues = Required<CreateProjectInput> & { address: string };

/** What the user has entered. The part of the grid that they have not chosen follows the settings. */
export type ProjectDraft = Omit<ProjectValues, keyof GridChoice> & Partial<GridChoice>;

export function emptyDraft(kind: ProjectKind): ProjectDraft {
  return { name: "", business_name: "", address: "", latitude: 0, longitude: 0, keywords: [], kind };
}

export function draftOf(project: Project): ProjectDraft {
  const { name, business_name, address, latitude, longitude, keywords, kind } = project;
  const { grid_size, grid_spacing_meters, grid_shape } = project;
  const grid = { grid_size, grid_spacing_meters, grid_shape };
  return { name, business_name, address: address ?? "", latitude, longitude, keywords, kind, ...grid };
}

export function valuesOf(draft: ProjectDraft, settings: AppSettings | null | undefined): ProjectValues {
  return {
    grid_size: settings?.default_grid_size || standardPreset.gridSize,
    grid_spacing_meters: settings?.default_grid_spacing || standardPreset.spacingMeters,
    grid_shape: settings?.default_grid_shape ?? "square",
    ...draft,
  };
}

export function hasLocation({ latitude, longitude }: ProjectDraft): boolean {
  return latitude !== 0 || longitude !== 0;
}

export type MarkedField = "name" | "business_name" | "coordinates" | "keywords";

interface Requirement {
  field: MarkedField;
  isMet(draft: ProjectDraft): boolean;
  text: string;
}

const requirements: Requirement[] = [
  { field: "name", isMet: (draft) => draft.name.trim() !== "", text: "Project name is required" },
  {
    field: "business_name",
    isMet: (draft) => draft.business_name.trim() !== "",
    text: "Business name is required",
  },
  {
    field: "coordinates",
    isMet: isOnEarth,
    text: "Please set valid coordinates (geocode the address or enter manually)",
  },
  {
    field: "coordinates",
    isMet: hasLocation,
    text: "Set the business location: enter the address and click Geocode, or type the latitude and longitude",
  },
  {
    field: "keywords",
    isMet: (draft) => draft.keywords.length > 0,
    text: "Please enter at least one keyword",
  },
];

export function firstUnmetRequirement(draft: ProjectDraft): Requirement | undefined {
  return requirements.find((requirement) => !requirement.isMet(draft));
}

/** Fills in what the listing knows; a project name that was typed stays. */
export function withListing(draft: ProjectDraft, listing: MapsListing): ProjectDraft {
  return {
    ...draft,
    latitude: listing.latitude,
    longitude: listing.longitude,
    business_name: listing.business_name || draft.business_name,
    name: (!draft.name.trim() && listing.business_name) || draft.name,
    address: listing.address || draft.address,
  };
}

export function importSummary({ business_name, address }: MapsListing): string {
  const parts = [business_name && "business name", "location", address && "address"].filter(Boolean);
  const sentences = [
    `Filled in the ${parts.join(", ").replace(/, (?!.*, )/, " and ")}.`,
    address
      ? "The address is the nearest one to the map pin, so check it."
      : "No street address was found for the pin; add it if you want one.",
    !business_name && "The link had no business name; type it exactly as it appears on Google Maps.",
  ];
  return sentences.filter(Boolean).join(" ");
}

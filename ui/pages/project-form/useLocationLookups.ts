import { useRef, useState } from "react";
import { errorText, invoke } from "../../api";
import { isListingLink } from "../../map/mapsLinks";
import { importSummary, withListing, type ProjectDraft } from "./projectValues";

export interface LookupMessage {
  isError: boolean;
  text: string;
}

/** A request whose answer counts only while it is the newest of its kind. */
function useLookup() {
  const [state, setState] = useState<{ busy: boolean; message?: LookupMessage }>({ busy: false });
  const newest = useRef(0);

  /** `apply` takes the answer into the form and words the success. */
  async function run<Answer>(request: Promise<Answer>, apply: (answer: Answer) => string) {
    const number = ++newest.current;
    setState({ busy: true });
    try {
      const answer = await request;
      if (number === newest.current)
        setState({ busy: false, message: { isError: false, text: apply(answer) } });
    } catch (error) {
      const message = { isError: true, text: errorText(error, "Please try again") };
      if (number === newest.current) setState({ busy: false, message });
    }
  }

  return {
    ...state,
    run,
    refuse: (text: string) => setState((held) => ({ ...held, message: { isError: true, text } })),
    clearMessage: () => setState(({ busy }) => ({ busy })),
  };
}

/** The two ways to find a business's location: a shared map link and an address search. */
export function useLocationLookups(
  address: string,
  edit: (change: (draft: ProjectDraft) => ProjectDraft) => void,
) {
  const [link, setLink] = useState("");
  const listing = useLookup();
  const search = useLookup();

  function importLink(text: string) {
    const url = text.trim();
    setLink(url);
    if (!url) return listing.refuse("Paste a Google Maps link first");
    void listing.run(invoke("import_maps_listing", { url }), (found) => {
      edit((draft) => withListing(draft, found));
      search.clearMessage();
      return importSummary(found);
    });
  }

  function searchAddress() {
    const text = address.trim();
    if (!text) return search.refuse("Enter an address first");
    if (isListingLink(text)) {
      edit((draft) => ({ ...draft, address: "" }));
      return importLink(text);
    }
    void search.run(invoke("geocode_address", { address: text }), ({ latitude, longitude, display_name }) => {
      edit((draft) => ({ ...draft, latitude, longitude }));
      return display_name;
    });
  }

  return { link, setLink, listing, search, importLink, searchAddress };
}

export type LocationLookups = ReturnType<typeof useLocationLookups>;

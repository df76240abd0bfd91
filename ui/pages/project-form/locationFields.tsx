import { useState, type KeyboardEvent } from "react";
import { Button, Input, labelClass, type InputProps } from "../../kit";
import { isHttpsLink } from "../../map/mapsLinks";
import type { LocationLookups, LookupMessage } from "./useLocationLookups";

/** Keeps Enter from submitting the form, and runs the action instead unless that is under way. */
function onEnter(busy: boolean, action: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== "Enter" || event.nativeEvent.isComposing) return;
    event.preventDefault();
    if (!busy) action();
  };
}

function Outcome(props: { message?: LookupMessage; success: string; separator?: string }) {
  const { message, success, separator } = props;
  if (!message) return null;
  return message.isError ? (
    <p role="alert" className="text-sm text-rank-bad">
      {message.text}
    </p>
  ) : (
    <p role="status" className="text-sm text-gray-400">
      <span className="font-medium text-korva-500">{success}</span>
      {separator}
      {message.text}
    </p>
  );
}

export function ImportPanel({ link, setLink, listing, importLink }: LocationLookups) {
  return (
    <div className="space-y-2 rounded-xl border border-korva-500/20 bg-korva-500/5 p-4">
      <div>
        <label htmlFor="maps-link" className="text-sm font-semibold text-white">
          Import from Google Maps
        </label>
        <p className="text-xs text-gray-400">
          Paste the business's Google Maps link (Share, then Copy link) to fill in its name, location and
          address.
        </p>
      </div>
      <div className="flex gap-3">
        <Input
          id="maps-link"
          placeholder="https://maps.app.goo.gl/..."
          value={link}
          onChange={({ target }) => {
            setLink(target.value);
            listing.clearMessage();
          }}
          onKeyDown={onEnter(listing.busy, () => importLink(link))}
          onPaste={(event) => {
            const pasted = event.clipboardData.getData("text").trim();
            if (listing.busy || !isHttpsLink(pasted)) return;
            event.preventDefault();
            importLink(pasted);
          }}
        />
        <Button variant="secondary" disabled={listing.busy || !link.trim()} onClick={() => importLink(link)}>
          {listing.busy ? "Importing..." : "Import"}
        </Button>
      </div>
      <Outcome message={listing.message} success="✓ Imported. " />
    </div>
  );
}

interface AddressFieldProps {
  address: string;
  hasLocation: boolean;
  lookups: LocationLookups;
  onChange(address: string): void;
}

export function AddressField({ address, hasLocation, lookups, onChange }: AddressFieldProps) {
  const { search, searchAddress } = lookups;
  const isBlank = address.trim() === "";
  return (
    <div className="flex flex-col gap-2">
      <div className="flex items-baseline justify-between">
        <label htmlFor="project-address" className={labelClass}>
          Address
        </label>
        <span className="text-xs text-gray-500">Search data © OpenStreetMap contributors</span>
      </div>
      <div className="flex gap-3">
        <Input
          id="project-address"
          placeholder="123 Main St, City, State"
          value={address}
          onChange={({ target }) => {
            onChange(target.value);
            search.clearMessage();
          }}
          onKeyDown={onEnter(search.busy, searchAddress)}
          onBlur={() => !isBlank && !hasLocation && !search.busy && !search.message && searchAddress()}
        />
        <Button variant="secondary" isLoading={search.busy} disabled={isBlank} onClick={searchAddress}>
          Geocode
        </Button>
      </div>
      <Outcome message={search.message} success="✓ Coordinates set" separator=" · " />
    </div>
  );
}

interface CoordinateInputProps extends Omit<InputProps, "value" | "onChange"> {
  degrees: number;
  onChange(degrees: number): void;
}

/** Zero stands for "not set" and shows as empty, but not while it is the beginning of a "-0.12" being typed. */
export function CoordinateInput({ degrees, onChange, ...rest }: CoordinateInputProps) {
  const [typed, setTyped] = useState("");
  const read = (text: string) => Number.parseFloat(text) || 0;
  return (
    <Input
      type="number"
      step="any"
      className="font-mono"
      {...rest}
      value={read(typed) === degrees ? typed : String(degrees || "")}
      onChange={({ target }) => {
        setTyped(target.value);
        onChange(read(target.value));
      }}
    />
  );
}

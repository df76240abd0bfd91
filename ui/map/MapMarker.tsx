import { DivIcon, Marker, type LeafletKeyboardEvent, type Map as LeafletMap } from "leaflet";
import { useEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { placeTooltip, type TooltipRoom } from "./tooltipPlacement";

interface MapMarkerProps {
  map: LeafletMap;
  position: [number, number];
  icon: DivIcon;
  /** The accessible name. */
  label: string;
  tooltipRise: number;
  /** Where the tooltip can be seen. It opens where it is seen whole. */
  tooltipRoom: () => TooltipRoom;
  zIndexOffset?: number;
  /** Marked as the point that the point panel shows. */
  isChosen?: boolean;
  /** Called for a click, Enter or Space. */
  onActivate?: () => void;
  /** The tooltip. React renders it, so a business name in it is always text. */
  children: ReactNode;
}

export function MapMarker(props: MapMarkerProps) {
  const {
    map,
    icon,
    label,
    tooltipRise,
    tooltipRoom,
    zIndexOffset = 0,
    isChosen = false,
    onActivate,
  } = props;
  const [latitude, longitude] = props.position;
  // Bound once, before the marker is on the map: each binding leaves a focus listener behind that fails when the
  // tooltip is gone, and the listener that Leaflet binds for the focus stays with the first look's element.
  const [{ marker, tooltip }] = useState(() => {
    const content = document.createElement("div");
    // A fitted grid lies whole in view, and Leaflet's pan to a focused marker would snap the fitted zoom to a step.
    const created = new Marker([latitude, longitude], { icon, autoPanOnFocus: false });
    created.bindTooltip(content, { direction: "top", opacity: 1, className: "custom-tooltip" });
    return { marker: created, tooltip: content };
  });

  useEffect(() => {
    marker.addTo(map);
    return () => void marker.remove();
  }, [map, marker]);

  useEffect(() => void marker.setLatLng([latitude, longitude]), [marker, latitude, longitude]);

  // The pointer would never be seen to leave the look that is replaced, and its tooltip would stay. The keyboard's
  // focus opens the tooltip of each new look's element as it did the first one's.
  useEffect(() => {
    marker.closeTooltip();
    marker.setIcon(icon);
    const element = marker.getElement();
    const open = () => void marker.openTooltip();
    const close = () => void marker.closeTooltip();
    element?.addEventListener("focus", open);
    element?.addEventListener("blur", close);
    return () => {
      element?.removeEventListener("focus", open);
      element?.removeEventListener("blur", close);
    };
  }, [marker, icon]);

  useEffect(() => void marker.setZIndexOffset(zIndexOffset), [marker, zIndexOffset]);

  // A new look is a new element, which has to be told again. The mark is not part of the look: replacing the
  // element would take the keyboard's focus away from it.
  useEffect(() => marker.getElement()?.setAttribute("aria-label", label), [map, marker, icon, label]);
  useEffect(
    () => void marker.getElement()?.toggleAttribute("data-chosen", isChosen),
    [map, marker, icon, isChosen],
  );

  useEffect(() => void (marker.getTooltip()!.options.offset = [0, -tooltipRise]), [marker, tooltipRise]);

  // Placed anew whenever the view changes under it, since what covers the map stays where it is.
  useEffect(() => {
    const place = () =>
      marker.isTooltipOpen() && placeTooltip(marker.getTooltip()!, tooltipRise, tooltipRoom());
    marker.on("tooltipopen", place);
    map.on("moveend", place);
    return () => {
      marker.off("tooltipopen", place);
      map.off("moveend", place);
    };
  }, [map, marker, tooltipRise, tooltipRoom]);

  useEffect(() => {
    if (!onActivate) return;
    const handlers = {
      click: onActivate,
      keydown({ originalEvent }: LeafletKeyboardEvent) {
        if (originalEvent.key !== "Enter" && originalEvent.key !== " ") return;
        originalEvent.preventDefault();
        onActivate();
      },
    };
    marker.on(handlers);
    return () => void marker.off(handlers);
  }, [marker, onActivate]);

  return createPortal(props.children, tooltip);
}

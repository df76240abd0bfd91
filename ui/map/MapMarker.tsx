import { DivIcon, Marker, type LeafletKeyboardEvent, type Map as LeafletMap } from "leaflet";
import { useEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";

interface MapMarkerProps {
  map: LeafletMap;
  position: [number, number];
  icon: DivIcon;
  /** The accessible name. */
  label: string;
  tooltipRise: number;
  zIndexOffset?: number;
  /** Called for a click, Enter or Space. */
  onActivate?: () => void;
  /** The tooltip. React renders it, so a business name in it is always text. */
  children: ReactNode;
}

export function MapMarker(props: MapMarkerProps) {
  const { map, icon, label, tooltipRise, zIndexOffset = 0, onActivate, children } = props;
  const [latitude, longitude] = props.position;
  const [marker] = useState(() => new Marker([latitude, longitude], { icon, zIndexOffset }));
  const [tooltip] = useState(() => document.createElement("div"));

  useEffect(() => {
    marker.addTo(map);
    return () => void marker.remove();
  }, [map, marker]);

  useEffect(() => void marker.setLatLng([latitude, longitude]), [marker, latitude, longitude]);

  // The pointer would never be seen to leave the look that is replaced, and its tooltip would stay.
  useEffect(() => {
    marker.closeTooltip();
    marker.setIcon(icon);
  }, [marker, icon]);

  useEffect(() => marker.getElement()?.setAttribute("aria-label", label), [map, marker, label]);

  // Bound once: each binding leaves a focus listener behind that fails when the tooltip is gone.
  useEffect(() => {
    if (!marker.getTooltip()) {
      marker.bindTooltip(tooltip, { direction: "top", opacity: 1, className: "custom-tooltip" });
    }
    marker.getTooltip()!.options.offset = [0, -tooltipRise];
  }, [marker, tooltip, tooltipRise]);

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

  return createPortal(children, tooltip);
}

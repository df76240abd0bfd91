// A map's markers are painted straight onto its picture. Each is a few plain boxes, and painting them is far
// cheaper than carrying them in the foreground, whose every picture the web engine keeps in its memory.

import { castShadow, shadowOf, type Shadow } from "./paintingStyle";

const markerSelector = ".grid-cell";

export const isMarker = (node: Node) => node instanceof HTMLElement && node.matches(markerSelector);

/** A box's corner radius, which the browser keeps as a percentage when it was given as one. */
function radiusOf(style: CSSStyleDeclaration, box: DOMRect): number {
  const radius = Number.parseFloat(style.borderTopLeftRadius) || 0;
  const length = style.borderTopLeftRadius.endsWith("%") ? (radius / 100) * box.width : radius;
  return Math.min(length, box.width / 2, box.height / 2);
}

function outline(context: CanvasRenderingContext2D, box: DOMRect, inset: number, radius: number): void {
  context.beginPath();
  const [width, height] = [box.width - 2 * inset, box.height - 2 * inset];
  context.roundRect(box.x + inset, box.y + inset, width, height, Math.max(0, radius - inset));
}

/** Dashes that go evenly round the outline, about as many as the browser draws, each a little longer than its gap. */
function dashesFor(box: DOMRect, inset: number, radius: number, width: number): number[] {
  const [straightX, straightY] = [box.width - 2 * radius, box.height - 2 * radius];
  const length = 2 * (straightX + straightY) + 2 * Math.PI * Math.max(0, radius - inset);
  const segment = length / Math.max(1, Math.round(length / (2.75 * width)));
  return [segment * 0.55, segment * 0.45];
}

/** A shadow around a box as the page casts it, none of it inside the box. */
function paintBoxShadow(
  context: CanvasRenderingContext2D,
  box: DOMRect,
  radius: number,
  shadow: Shadow,
  scale: number,
) {
  // The box is filled far enough to the left to lie off the canvas, and its shadow is cast back onto its place.
  const away = context.canvas.width + box.width;
  context.save();
  outline(context, box, 0, radius);
  context.rect(box.x - away, box.y - away, 2 * away, 2 * away);
  context.clip("evenodd");
  castShadow(context, { ...shadow, x: shadow.x + away }, scale);
  outline(context, new DOMRect(box.x - away, box.y, box.width, box.height), 0, radius);
  context.fill();
  context.restore();
}

/** Paints one box of a marker: its shadow, background and border. */
function paintBox(context: CanvasRenderingContext2D, element: Element, scale: number): void {
  const style = getComputedStyle(element);
  const box = element.getBoundingClientRect();
  const radius = radiusOf(style, box);
  const border = Number.parseFloat(style.borderTopWidth) || 0;
  const shadow = shadowOf(style.boxShadow);

  context.save();
  if (shadow) paintBoxShadow(context, box, radius, shadow, scale);
  outline(context, box, 0, radius);
  context.fillStyle = style.backgroundColor;
  context.fill();
  if (border > 0 && style.borderTopStyle !== "none") {
    outline(context, box, border / 2, radius);
    if (style.borderTopStyle === "dashed") context.setLineDash(dashesFor(box, border / 2, radius, border));
    context.lineWidth = border;
    context.strokeStyle = style.borderTopColor;
    context.stroke();
  }
  context.restore();
}

/**
 * Paints the markers of a map onto its picture, drawn at the given scale, in the order that the page stacks
 * them. Their texts are left to the lettering.
 */
export function paintMarkers(picture: CanvasRenderingContext2D, root: HTMLElement, scale: number): void {
  const origin = root.getBoundingClientRect();
  const markers = [...root.querySelectorAll(markerSelector)].map((marker, order) => ({
    marker,
    order,
    stacking: Number(getComputedStyle(marker).zIndex) || 0,
  }));
  markers.sort((a, b) => a.stacking - b.stacking || a.order - b.order);
  picture.save();
  picture.setTransform(scale, 0, 0, scale, -origin.x * scale, -origin.y * scale);
  for (const { marker } of markers)
    for (const box of marker.querySelectorAll("*")) paintBox(picture, box, scale);
  picture.restore();
}

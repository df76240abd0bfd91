// What the canvas needs to know of the page's computed styles to paint as the page does.

export interface Shadow {
  color: string;
  x: number;
  y: number;
  blur: number;
}

/** The first shadow of a computed `text-shadow` or `box-shadow`, which the browser writes as "color x y blur …". */
export function shadowOf(computed: string): Shadow | null {
  if (computed === "none") return null;
  const [first = ""] = computed.split(/,(?![^(]*\))/);
  const [x = 0, y = 0, blur = 0] = [...first.matchAll(/(-?[\d.]+)px/g)].map(([, length]) => Number(length));
  return { color: first.replace(/-?[\d.]+px/g, "").trim(), x, y, blur };
}

/** Sets up a canvas, drawn at `scale` times the page's size, to cast the shadow. */
export function castShadow(context: CanvasRenderingContext2D, shadow: Shadow, scale: number): void {
  // Unlike what is painted, shadows are measured in the canvas's own pixels.
  context.shadowColor = shadow.color;
  context.shadowOffsetX = shadow.x * scale;
  context.shadowOffsetY = shadow.y * scale;
  context.shadowBlur = shadow.blur * scale;
}

// The texts of a map's picture are painted onto its canvas with the page's own fonts. Left in the foreground,
// which the web engine renders as a document of its own, they would make it load its fonts anew for every
// picture, and the engine never gives those back.

import { coveringSelector } from "../coverings";
import { castShadow, shadowOf } from "./paintingStyle";

const graphemes = new Intl.Segmenter(undefined, { granularity: "grapheme" });

/** A text that the page lays out as words: the foreground leaves it out and the canvas paints it. */
export const isLettering = (node: Node): node is Text =>
  node.nodeType === Node.TEXT_NODE && node.parentNode instanceof HTMLElement;

interface Line {
  text: string;
  box: DOMRect;
}

const union = (a: DOMRect, b: DOMRect) => {
  const [left, top] = [Math.min(a.left, b.left), Math.min(a.top, b.top)];
  return new DOMRect(left, top, Math.max(a.right, b.right) - left, Math.max(a.bottom, b.bottom) - top);
};

/** The parts of a text that the page put on a line each, where it put them. White space that it dropped is left out. */
function linesOf(text: Text): Line[] {
  const range = document.createRange();
  const lines: Line[] = [];
  for (const { segment, index } of graphemes.segment(text.data)) {
    range.setStart(text, index);
    range.setEnd(text, index + segment.length);
    const box = range.getBoundingClientRect();
    if (box.width === 0) continue;
    const line = lines.at(-1);
    if (line && Math.abs(box.top - line.box.top) < line.box.height / 2) {
      line.text += segment;
      line.box = union(line.box, box);
    } else lines.push({ text: segment, box });
  }
  return lines;
}

const casings: Record<string, (text: string) => string> = {
  uppercase: (text) => text.toUpperCase(),
  lowercase: (text) => text.toLowerCase(),
};

/** What the page's compositing does to an element's text: its ancestors' opacity and filters, innermost first. */
function compositingOf(element: Element, root: Element): { opacity: number; filter: string } {
  let opacity = 1;
  const filters = [];
  for (let at: Element | null = element; at && root.contains(at); at = at.parentElement) {
    const style = getComputedStyle(at);
    opacity *= Number(style.opacity);
    if (style.filter !== "none") filters.push(style.filter);
  }
  return { opacity, filter: filters.join(" ") || "none" };
}

/** Keeps what is painted next off the given boxes. */
function clipOut(picture: CanvasRenderingContext2D, boxes: DOMRect[], origin: DOMPoint, scale: number): void {
  for (const { x, y, width, height } of boxes) {
    picture.beginPath();
    picture.rect(0, 0, picture.canvas.width, picture.canvas.height);
    picture.rect((x - origin.x) * scale, (y - origin.y) * scale, width * scale, height * scale);
    picture.clip("evenodd");
  }
}

const fontOf = (style: CSSStyleDeclaration) =>
  `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;

/** Sets a canvas up to paint an element's text as the page does, at the given size. */
function takeStyle(context: CanvasRenderingContext2D, style: CSSStyleDeclaration, size: number): void {
  context.font = fontOf(style);
  context.letterSpacing = style.letterSpacing === "normal" ? "0px" : style.letterSpacing;
  context.direction = style.direction as CanvasDirection;
  context.textAlign = "left";
  context.textBaseline = "alphabetic";
  context.fillStyle = style.color;
  const shadow = shadowOf(style.textShadow);
  if (shadow) castShadow(context, shadow, size);
}

interface Lines {
  lines: Line[];
  style: CSSStyleDeclaration;
  /** How much smaller than its font's size a transform such as the overlays' in a cramped map draws the text. */
  shrink: number;
}

/** Paints lines onto a canvas whose top left corner lies at `origin` on the page, drawn at the given scale. */
function paintLines(
  context: CanvasRenderingContext2D,
  { lines, style, shrink }: Lines,
  origin: DOMPoint,
  scale: number,
) {
  const size = shrink * scale;
  const casing = casings[style.textTransform] ?? ((same: string) => same);
  takeStyle(context, style, size);
  for (const { text, box } of lines) {
    const painted = casing(text);
    const { fontBoundingBoxAscent: ascent, fontBoundingBoxDescent: descent } = context.measureText(painted);
    const baseline = box.top + (box.height - (ascent + descent) * shrink) / 2 + ascent * shrink;
    context.setTransform(size, 0, 0, size, (box.left - origin.x) * scale, (baseline - origin.y) * scale);
    context.fillText(painted, 0, 0);
  }
}

/**
 * Paints filtered lines onto a small canvas of their own, then that onto the picture. Once a filter has been
 * painted with, a canvas takes three times as long to encode.
 */
function paintFiltered(
  picture: CanvasRenderingContext2D,
  text: Lines,
  filter: string,
  at: DOMPoint,
  scale: number,
) {
  const { x, y, width, height } = text.lines.map(({ box }) => box).reduce(union);
  // Room for the shadow, which reaches at most its offset and twice its blur beyond the letters.
  const shadow = shadowOf(text.style.textShadow);
  const margin = shadow ? Math.abs(shadow.x) + Math.abs(shadow.y) + 2 * shadow.blur : 0;
  const origin = new DOMPoint(x - margin, y - margin);
  const layer = Object.assign(document.createElement("canvas"), {
    width: Math.ceil((width + 2 * margin) * scale),
    height: Math.ceil((height + 2 * margin) * scale),
  });
  const context = layer.getContext("2d");
  if (!context) return;
  context.filter = filter;
  paintLines(context, text, origin, scale);
  picture.drawImage(layer, (origin.x - at.x) * scale, (origin.y - at.y) * scale);
  layer.width = 0;
}

interface Surface {
  picture: CanvasRenderingContext2D;
  root: HTMLElement;
  origin: DOMPoint;
  scale: number;
  /** The boxes that lie above the map's panes, with where each lies. */
  coverings: { covering: Element; box: DOMRect }[];
}

/** Paints one text node's lines where the page shows them. */
function paintText({ picture, root, origin, scale, coverings }: Surface, text: Text): void {
  const element = text.parentElement!;
  const style = getComputedStyle(element);
  const lines = linesOf(text);
  if (style.visibility !== "visible" || lines.length === 0) return;
  const shrink = element.offsetWidth ? element.getBoundingClientRect().width / element.offsetWidth : 1;
  const { opacity, filter } = compositingOf(element, root);

  picture.save();
  const above = coverings.filter(({ covering }) => !covering.contains(text));
  clipOut(
    picture,
    above.map(({ box }) => box),
    origin,
    scale,
  );
  picture.globalAlpha = opacity;
  if (filter === "none") paintLines(picture, { lines, style, shrink }, origin, scale);
  else paintFiltered(picture, { lines, style, shrink }, filter, origin, scale);
  picture.restore();
}

/** The texts inside an element, but for those in what `leftOut` accepts. */
function letteringOf(root: HTMLElement, leftOut: (node: Node) => boolean): Text[] {
  const texts: Text[] = [];
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: (node) =>
      leftOut(node)
        ? NodeFilter.FILTER_REJECT
        : isLettering(node)
          ? NodeFilter.FILTER_ACCEPT
          : NodeFilter.FILTER_SKIP,
  });
  while (walker.nextNode()) texts.push(walker.currentNode as Text);
  return texts;
}

/** Loads the faces that the texts need, which the page may not have loaded yet for a map that it never showed. */
async function loadFonts(texts: Text[]): Promise<void> {
  const characters = new Map<string, string>();
  for (const text of texts) {
    const font = fontOf(getComputedStyle(text.parentElement!));
    characters.set(font, (characters.get(font) ?? "") + text.data);
  }
  await Promise.all([...characters].map(([font, used]) => document.fonts.load(font, used)));
}

/**
 * Paints an element's texts onto its picture, drawn at the given scale, as the page shows them.
 * What `leftOut` accepts is left out with all that is inside it.
 */
export async function paintLettering(
  picture: CanvasRenderingContext2D,
  root: HTMLElement,
  scale: number,
  leftOut: (node: Node) => boolean,
): Promise<void> {
  const texts = letteringOf(root, leftOut);
  await loadFonts(texts);
  const surface = {
    picture,
    root,
    origin: DOMPoint.fromPoint(root.getBoundingClientRect()),
    scale,
    coverings: [...root.querySelectorAll(coveringSelector)].map((covering) => ({
      covering,
      box: covering.getBoundingClientRect(),
    })),
  };
  for (const text of texts) paintText(surface, text);
}

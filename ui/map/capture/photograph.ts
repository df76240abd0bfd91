import { domToForeignObjectSvg } from "modern-screenshot";
import { fileAsDataUrl } from "./embeddedFiles";
import { isLettering, paintLettering } from "./lettering";
import { isMarker, paintMarkers } from "./markerPainting";

const scale = 2;
const paperColor = "#f8fafc";

/** A PNG "pHYs" chunk for 192 dots per inch: length, type, 7559 pixels per metre each way, unit, checksum. */
const densityChunk = "AAAACXBIWXMAAB2HAAAdhwGP5fFl";
/** The PNG's signature and header. Their 33 bytes, like the chunk's 21, fill whole groups of Base64. */
const headerCharacters = 44;

/** Control characters and halves of surrogate pairs, which a business's name may hold. */
const notAllowedInXml = /(?![\t\n\r])[\p{Cc}\p{Cs}\uFFFE\uFFFF]/gu;

export interface MapImage {
  pngBase64: string;
  /** In bytes. */
  size: number;
}

/**
 * The style properties that legend, card and controls are drawn with; no other reaches the picture. Copying all
 * of the browser's hundreds for each element would take longer than the rest of a capture. Their texts are not
 * drawn in the foreground, so no property of text is needed.
 */
const drawnProperties = `
  display position top right bottom left z-index width height min-width max-width box-sizing overflow-x overflow-y
  margin-top margin-right margin-bottom margin-left padding-top padding-right padding-bottom padding-left
  flex align-items justify-content gap transform transform-origin filter object-fit object-position
  background-color background-image border border-radius box-shadow list-style-type color`
  .trim()
  .split(/\s+/);

const hasClass = (node: Node | null, name: string) =>
  node instanceof HTMLElement && node.classList.contains(name);

const isBasemap = (node: Node) => hasClass(node, "leaflet-tile-pane");

/** Everything that lies over the basemap but its markers and texts, on a clear ground. */
async function foregroundOf(element: HTMLElement): Promise<HTMLImageElement> {
  // The library waits for every <img> to be decoded, which in a hidden window never happens to a PNG or JPEG logo.
  for (const image of element.querySelectorAll("img")) image.decode = async () => {};
  const drawing = await domToForeignObjectSvg(element, {
    includeStyleProperties: drawnProperties,
    font: false,
    fetchFn: fileAsDataUrl,
    filter: (node) => !isBasemap(node) && !isMarker(node) && !isLettering(node),
    onCloneEachNode(node) {
      if (hasClass(node, "leaflet-container")) (node as HTMLElement).style.background = "none";
    },
  });
  const markup = new XMLSerializer().serializeToString(drawing).replace(notAllowedInXml, "");
  const image = new Image();
  image.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(markup)}`;
  await image.decode();
  return image;
}

/** The tiles are canvases already. Copying them is far quicker than encoding each one into the foreground. */
function drawBasemap(element: HTMLElement, picture: CanvasRenderingContext2D): void {
  const origin = element.getBoundingClientRect();
  const pixel = (offset: number) => Math.round(offset * scale);
  picture.fillStyle =
    element.querySelector<HTMLElement>(".leaflet-container")?.style.background || paperColor;
  picture.fillRect(0, 0, picture.canvas.width, picture.canvas.height);
  for (const tile of element.querySelectorAll<HTMLCanvasElement>("canvas.leaflet-tile-loaded")) {
    const { x, y, width, height } = tile.getBoundingClientRect();
    picture.drawImage(tile, pixel(x - origin.x), pixel(y - origin.y), pixel(width), pixel(height));
  }
}

/** A PNG of a map's element at twice its size, or null when the browser gives none. */
export async function photograph(element: HTMLElement): Promise<MapImage | null> {
  const foreground = await foregroundOf(element);
  const [width, height] = [foreground.width * scale, foreground.height * scale];
  const canvas = Object.assign(document.createElement("canvas"), { width, height });
  const picture = canvas.getContext("2d");
  if (!picture) return null;
  drawBasemap(element, picture);
  paintMarkers(picture, element, scale);
  picture.drawImage(foreground, 0, 0, width, height);
  await paintLettering(picture, element, scale, isBasemap);
  // Not `toBlob`, which waits for idle time that a hidden window is seldom given.
  const [, png] = canvas.toDataURL("image/png").split(",");
  // Hands the pixels back now, not at some later garbage collection.
  canvas.width = 0;
  if (!png) return null;
  const pngBase64 = png.slice(0, headerCharacters) + densityChunk + png.slice(headerCharacters);
  return { pngBase64, size: Math.floor((pngBase64.length * 3) / 4) };
}

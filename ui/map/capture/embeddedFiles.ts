// A photograph is rendered as an image of its own, which can load nothing: its fonts and pictures go inside it.

import mapFontRules from "./mapFont.css?inline";

/** The shell's scheme serves XMLHttpRequest but not `fetch`. */
function download(url: string): Promise<Blob> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open("GET", url);
    request.responseType = "blob";
    request.onload = () => resolve(request.response);
    request.onerror = () => reject(new Error(`Could not read ${url}`));
    request.send();
  });
}

export async function fileAsDataUrl(url: string): Promise<string> {
  const file = await download(url);
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

let mapFont: string | undefined;

/** The style rules of the one font that maps use, with its files inside them. */
export async function embeddedMapFont(): Promise<string> {
  if (mapFont === undefined) {
    const urls = [...mapFontRules.matchAll(/url\("?([^")]+)"?\)/g)].map(([, url]) => url!);
    const files = await Promise.all(urls.map(fileAsDataUrl));
    mapFont = urls.reduce((rules, url, index) => rules.replace(url, files[index]!), mapFontRules);
  }
  return mapFont;
}

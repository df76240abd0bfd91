// A photograph is rendered as an image of its own, which can load nothing: its fonts and pictures go inside it.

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

async function inlined(rule: CSSFontFaceRule): Promise<string> {
  const url = /url\("(.+?)"\)/.exec(rule.cssText)?.[1];
  return url ? rule.cssText.replace(url, await fileAsDataUrl(url)) : rule.cssText;
}

let mapFont: string | undefined;

/** The style rules of the one font that maps use, with its files inside them. */
export async function embeddedMapFont(): Promise<string> {
  const faces = [...document.styleSheets]
    .flatMap((sheet) => [...sheet.cssRules])
    .filter((rule) => rule instanceof CSSFontFaceRule)
    .filter((rule) => rule.style.getPropertyValue("font-family").includes("Inter"));
  return (mapFont ??= (await Promise.all(faces.map(inlined))).join("\n"));
}

// A photograph is rendered as an image of its own, which can load nothing: its pictures go inside it.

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

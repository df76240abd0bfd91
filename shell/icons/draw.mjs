// Draws this folder's icons from the logo. Run it with Node after changing the logo; it needs rsvg-convert.
import { Buffer } from "node:buffer";
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync } from "node:fs";

const logo = readFileSync(new URL("../../ui/assets/logo.svg", import.meta.url));
const png = (size) => execFileSync("rsvg-convert", ["--width", size, "--height", size], { input: logo });
const save = (name, bytes) => writeFileSync(new URL(name, import.meta.url), bytes);

// An ICNS file is one chunk that holds a chunk for each size.
function chunk(type, body) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length + 8);
  return Buffer.concat([Buffer.from(type), length, body]);
}

const pngSizes = { "32x32.png": 32, "128x128.png": 128, "128x128@2x.png": 256, "tray-icon.png": 64 };
for (const [name, size] of Object.entries(pngSizes)) save(name, png(size));

const icnsSizes = { ic11: 32, ic12: 64, ic07: 128, ic08: 256, ic09: 512 };
const chunks = Object.entries(icnsSizes).map(([type, size]) => chunk(type, png(size)));
save("icon.icns", chunk("icns", Buffer.concat(chunks)));

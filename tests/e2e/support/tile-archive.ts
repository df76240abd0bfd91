// A PMTiles (version 3) archive of a few hundred bytes that covers the whole earth: every address holds the same
// vector tile, land with stripes of water.

const extent = 4096;
const stripeCount = 16;
const maxZoom = 15;
const headerBytes = 127;

function varint(value: number): number[] {
  return value < 128 ? [value] : [(value % 128) + 128, ...varint(Math.floor(value / 128))];
}

const numberField = (field: number, value: number) => [field << 3, ...varint(value)];
const bytesField = (field: number, bytes: number[]) => [(field << 3) | 2, ...varint(bytes.length), ...bytes];

/** A polygon feature across the tile's whole width. Its path is in steps, whose sign is kept in the lowest bit. */
function band(top: number, height: number): number[] {
  const steps = (...values: number[]) => values.map((value) => (value << 1) ^ (value >> 31));
  const [moveOnce, lineThreeTimes, close] = [9, 26, 15];
  const path = [
    moveOnce,
    ...steps(0, top),
    lineThreeTimes,
    ...steps(extent, 0, 0, height, -extent, 0),
    close,
  ];
  const polygon = 3;
  return [...numberField(3, polygon), ...bytesField(4, path.flatMap(varint))];
}

function layer(name: string, features: number[][]): number[] {
  return bytesField(3, [
    ...numberField(15, 2),
    ...bytesField(1, [...Buffer.from(name)]),
    ...features.flatMap((feature) => bytesField(2, feature)),
    ...numberField(5, extent),
  ]);
}

function stripedTile(): Buffer {
  const period = extent / stripeCount;
  const stripes = Array.from({ length: stripeCount }, (_, index) => band(index * period, period / 2));
  return Buffer.from([...layer("earth", [band(0, extent)]), ...layer("water", stripes)]);
}

export function stripedWorldArchive(): Buffer {
  const tile = stripedTile();
  const addressCount = (4 ** (maxZoom + 1) - 1) / 3;
  // One entry: first tile id, run length, length, offset plus one.
  const directory = Buffer.from([1, 0, addressCount, tile.length, 1].flatMap(varint));
  const metadata = Buffer.from("{}");
  const metadataAt = headerBytes + directory.length;
  const tileAt = metadataAt + metadata.length;

  const header = Buffer.alloc(headerBytes);
  header.write("PMTiles\x03", "latin1");
  const sections = [
    headerBytes,
    directory.length,
    metadataAt,
    metadata.length,
    tileAt,
    0,
    tileAt,
    tile.length,
  ];
  [...sections, addressCount, 1, 1].forEach((value, index) =>
    header.writeBigUInt64LE(BigInt(value), 8 + 8 * index),
  );
  const [clustered, uncompressed, vectorTiles] = [1, 1, 1];
  header.set([clustered, uncompressed, uncompressed, vectorTiles, 0, maxZoom], 96);
  [-180, -85, 180, 85].forEach((degrees, index) => header.writeInt32LE(degrees * 1e7, 102 + 4 * index));
  return Buffer.concat([header, directory, metadata, tile]);
}

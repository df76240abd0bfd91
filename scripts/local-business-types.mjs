#!/usr/bin/env node
// Writes the names of every schema.org type that is a LocalBusiness, LocalBusiness itself included, one a line,
// to src/reports/collectors/vocabulary/local-business-types.txt, and the names of all its types to
// schema-types.txt beside it. The website audit reads those lists, which are committed, so this runs only when
// the vocabulary is brought up to date:
//
//     npm install --save-dev --omit-lockfile-registry-resolved schema-dts@latest
//     scripts/local-business-types.mjs
//
// The list comes from the type declarations of the schema-dts package (a development dependency), which follow
// the published vocabulary: each type is declared as the union of its own leaf and its direct subtypes, and
// each leaf names the type as it is written in "@type".
import { readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const require = createRequire(import.meta.url);
const declarations = readFileSync(require.resolve("schema-dts/dist/schema.d.ts"), "utf8");
const version = JSON.parse(readFileSync(require.resolve("schema-dts/package.json"), "utf8")).version;

/** The declared type's direct subtypes, by the declarations' own identifiers. */
const subtypes = new Map();
/** The name that "@type" gives each identifier's leaf. */
const typeNames = new Map();

for (const [, name, union] of declarations.matchAll(/^export type (\w+) = ([\w |]+);$/gm)) {
  const members = union.split(" | ");
  if (!members.includes(`${name}Leaf`)) continue;
  subtypes.set(
    name,
    members.filter((member) => member !== `${name}Leaf` && member !== "string"),
  );
}
for (const [, leaf, typeName] of declarations.matchAll(
  /^export interface (\w+)Leaf extends [^{]*\{\s*"@type": "([^"]+)";/gm,
)) {
  typeNames.set(leaf, typeName);
}

const found = new Set();
const pending = ["LocalBusiness"];
while (pending.length > 0) {
  const name = pending.pop();
  if (found.has(name)) continue;
  if (!typeNames.has(name)) throw new Error(`schema-dts ${version} declares no leaf for ${name}`);
  found.add(name);
  pending.push(...(subtypes.get(name) ?? []));
}
if (found.size < 100)
  throw new Error(`only ${found.size} LocalBusiness types found: has schema-dts changed its form?`);

const names = [...found].map((name) => typeNames.get(name)).sort();
const output = join(root, "src/reports/collectors/vocabulary/local-business-types.txt");
writeFileSync(output, `${names.join("\n")}\n`);
console.log(`${names.length} types from schema-dts ${version} written to ${output}`);

// Every type, so that a page's type that is none of them can be told from one that is no business. The data
// types (Text, URL, Number, …) are declared as unions of their subtypes, without leaves.
const dataTypes = new Set();
const pendingData = ["DataType"];
while (pendingData.length > 0) {
  const name = pendingData.pop();
  const union = declarations.match(new RegExp(`^export type ${name} = ([^;]+);$`, "m"));
  if (dataTypes.has(name) || !union) continue;
  dataTypes.add(name);
  pendingData.push(...union[1].split(" | ").filter((member) => /^[A-Z]\w*$/.test(member)));
}
// A few leaves are terms of other vocabularies, written as their addresses: a page names none of them bare.
const everyName = [...new Set([...typeNames.values(), ...dataTypes])]
  .filter((name) => /^\w+$/.test(name))
  .sort();
const everyOutput = join(root, "src/reports/collectors/vocabulary/schema-types.txt");
writeFileSync(everyOutput, `${everyName.join("\n")}\n`);
console.log(`${everyName.length} types from schema-dts ${version} written to ${everyOutput}`);

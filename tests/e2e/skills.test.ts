import { readFileSync, readdirSync } from "node:fs";
import { expect, test } from "vitest";

import { startApp } from "./support/app";
import { connectAssistant } from "./support/assistant";

/** The files of a folder under templates/, by name without extension. */
function documentsIn(folder: string): Record<string, string> {
  const url = new URL(`../../templates/${folder}/`, import.meta.url);
  return Object.fromEntries(
    readdirSync(url).map((file) => [file.replace(/\.\w+$/, ""), readFileSync(new URL(file, url), "utf8")]),
  );
}

const { operational = "", ...analystSkills } = documentsIn("skills");
const everything = [operational, ...Object.values({ ...analystSkills, ...documentsIn("prompts") })].join(
  "\n",
);

/** Words that are shaped like a tool's name, but are keys of the settings or a placeholder in a prompt. */
const notTools = /^report_(contact_|step$)/;

interface Schema {
  $ref?: string;
  $defs?: Record<string, Schema>;
  anyOf?: Schema[];
  properties?: Record<string, Schema>;
  required?: string[];
}

/** The keys of `value`, at any depth, that the schema does not have. */
function unknownKeys(value: unknown, schema: Schema, root = schema): string[] {
  const inner = schema.$ref ? root.$defs?.[schema.$ref.replace("#/$defs/", "")] : schema.anyOf?.[0];
  if (inner) return unknownKeys(value, inner, root);
  const { properties } = schema;
  if (!properties || typeof value !== "object" || value === null) return [];
  return Object.entries(value).flatMap(([key, each]) =>
    properties[key] ? unknownKeys(each, properties[key], root) : [key],
  );
}

test("every tool and argument that the skills and prompts name exists", async () => {
  const { client } = await connectAssistant(await startApp());
  const { tools } = await client.listTools();
  const schemas = new Map(tools.map(({ name, inputSchema }) => [name, inputSchema as Schema]));

  const rows = [...operational.matchAll(/^\| `(\w+_\w+)` \|(.*?)\|/gm)];
  const tabled = rows.map(([, name, cell]) => [name, (cell!.match(/(?<=`)\w+\??(?=`)/g) ?? []).sort()]);
  const offered = [...schemas].map(([name, { properties = {}, required = [] }]) => [
    name,
    Object.keys(properties)
      .map((key) => (required.includes(key) ? key : `${key}?`))
      .sort(),
  ]);
  expect(Object.fromEntries(tabled)).toEqual(Object.fromEntries(offered));

  const verbs = new Set(tools.map(({ name }) => name.split("_")[0]));
  const mentioned = everything.match(new RegExp(`\\b(${[...verbs].join("|")})_\\w+`, "g"))!;
  expect(mentioned.filter((name) => !schemas.has(name) && !notTools.test(name))).toEqual([]);

  // The skills' example calls are complete, and written as JSON.
  for (const [call, name, json] of everything.matchAll(/(\w+)\((\{.*?\})\)/g)) {
    const schema = schemas.get(name!);
    const given = JSON.parse(json!) as object;
    expect(schema, call).toBeDefined();
    expect(unknownKeys(given, schema!), call).toEqual([]);
    expect(Object.keys(given), call).toEqual(expect.arrayContaining(schema!.required ?? []));
  }

  // The prompts name only the arguments that matter, and may skip the record that holds them.
  for (const [call, name, list] of everything.matchAll(/(\w+_\w+)\((\w[^)]*)\)/g))
    for (const [key] of list!.matchAll(/(?<=^|, )\w+/g))
      expect(JSON.stringify(schemas.get(name!)), call).toContain(`"${key}":`);
});

test("the official client gets every section and every skill", async () => {
  const assistant = await connectAssistant(await startApp());

  expect(await assistant.call<string>("get_mcp_skill_markdown", { section: "all" })).toBe(operational);
  const headings = {
    quickstart: "## Auth",
    tools: "## Tools",
    speed: "## Scan speed and resource use",
    workflows: "## Example workflows",
    notes: "## Notes",
  };
  for (const [section, heading] of Object.entries(headings)) {
    const lines = (await assistant.call<string>("get_mcp_skill_markdown", { section })).split("\n");
    expect(Object.values(headings).filter((each) => lines.includes(each))).toEqual([heading]);
  }

  expect(Object.keys(analystSkills)).toHaveLength(10);
  for (const [name, markdown] of Object.entries(analystSkills))
    expect(await assistant.call<string>("get_mcp_analyst_skill", { name })).toBe(markdown);
});

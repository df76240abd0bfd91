import { expect, it } from "vitest";
import { parseHistoryViewPrefs } from "./historyViewPrefs";

const defaults = { view: "keywords", source: "all", sort: "worst", expanded: [] };

it.each([
  null,
  "not json",
  "null",
  '{"view":"pie","range":30,"source":{},"sort":"constructor","expanded":"a"}',
])("reads %s as the defaults", (text) => expect(parseHistoryViewPrefs(text)).toEqual(defaults));

it("keeps the allowed values beside those that are not", () => {
  const text = '{"view":"runs","range":"30","source":"ufo","sort":"az","expanded":["a",1]}';
  expect(parseHistoryViewPrefs(text)).toEqual({
    view: "runs",
    range: "30",
    source: "all",
    sort: "az",
    expanded: ["a"],
  });
});

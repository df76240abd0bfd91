import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";

import type { McpTokenInfo } from "../../ui/api";
import { startApp } from "./support/app";
import { User } from "./support/user";

test("a token is made, hidden, copied and rotated, and a skill is downloaded", async () => {
  const app = await startApp();
  const user = new User(app.page);
  const storedToken = async () => (await app.invoke<McpTokenInfo>("get_mcp_info")).token ?? "none";

  await user.click("AI & MCP");
  await user.sees("No token set");
  // Neither the prompt nor a client's settings are copied without a token, which both need to connect.
  await user.click("Manual config (advanced)");
  await user.sees('"Authorization": "Bearer "');
  await user.sees("Generate a token first; this config needs a real one to connect.");
  await user.sees("Generate a token first; this prompt needs a real one to connect.");
  const disabled = () =>
    app.page.$$eval("button:disabled", (buttons) => buttons.map((button) => button.textContent?.trim()));
  expect(await disabled()).toEqual(expect.arrayContaining(["Copy prompt", "Copy config"]));
  // A primary button that cannot be pressed looks like any other that cannot, not like one that waits.
  const looks = () =>
    app.page.$$eval("button:disabled", (buttons) => [
      ...new Set(
        buttons.map((button) => {
          const { backgroundColor, color, opacity } = getComputedStyle(button);
          return `${backgroundColor} ${color} ${opacity}`;
        }),
      ),
    ]);
  expect(await looks()).toHaveLength(1);
  const colorOf = (text: string) =>
    app.page.evaluate((text) => {
      const badge = [...document.querySelectorAll("span")].find((span) => span.textContent?.trim() === text);
      return badge && getComputedStyle(badge).color;
    }, text);
  const warning = await colorOf("No token set");
  await user.click("Manual config (advanced)", "Generate token");
  await user.sees(`Running on port ${app.mcpPort}`);
  expect(await colorOf(`Running on port ${app.mcpPort}`)).not.toBe(warning);
  const token = await storedToken();
  await user.sees(`Bearer ${token}`);

  await user.click("Hide", "Manual config (advanced)", "Claude Desktop");
  // Where the client keeps its settings on this system, which the home's environment leaves at the default.
  await user.sees(join(app.home.path, ".config/Claude/claude_desktop_config.json"));
  await user.click("Cursor", "Copy config");
  await user.sees("Config copied");
  expect(await app.page.content()).not.toContain(token);
  expect(JSON.parse(await user.clipboard()).mcpServers.korvalune).toEqual({
    headers: { Authorization: `Bearer ${token}` },
    url: `http://127.0.0.1:${app.mcpPort}/mcp`,
  });

  await user.click("Rotate", "Cancel");
  expect(await storedToken()).toBe(token);
  await user.click("Rotate", "Rotate token");
  await user.sees("Token rotated");
  expect(await user.valueOf("Auth token")).toBe(await storedToken());
  expect(await storedToken()).not.toBe(token);

  await user.click("Skills (offline copies)");
  for (const { title } of await app.invoke<{ title: string }[]>("list_mcp_skills")) await user.sees(title);
  await user.click("Download Rank diagnostics");
  const file = join(app.home.downloads, "korvalune-rank-diagnostics.md");
  await expect
    .poll(() => existsSync(file) && readFileSync(file, "utf8"))
    .toBe(await app.invoke("get_mcp_analyst_skill", { name: "rank-diagnostics" }));
  expect(app.consoleErrors).toEqual([]);
});

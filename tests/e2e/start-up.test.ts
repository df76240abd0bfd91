import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { expect, test } from "vitest";

import { programPath, startApp, type App } from "./support/app";
import { createHome } from "./support/home";
import { waitFor } from "./support/wait";

const legacyCredentials = "UPDATE settings SET dataforseo_login = 'me', dataforseo_password = 'pässword'";

const logged = (app: App, event: string) =>
  app.home
    .sql<{ description: string }>(`SELECT description FROM system_logs WHERE event_type = '${event}'`)
    .map((entry) => entry.description);

test("a first start shows the page, and keeps its data from other users", async () => {
  const app = await startApp();
  await app.page.waitForSelector("#root nav");

  expect(logged(app, "app_started")).toEqual(["Korvalune v3.9.1 started"]);
  const databaseFiles = readdirSync(app.home.dataDir).filter((name) => name.startsWith("korvalune.db"));
  for (const name of [".", ...databaseFiles]) {
    expect(statSync(join(app.home.dataDir, name)).mode & 0o077, name).toBe(0);
  }
  expect(await app.quit()).toBe(0);
  expect(app.process.stdout).not.toContain("[Shutdown]");
});

test("a corrupt database ends the start with status 1, and is left as it was", async () => {
  const home = createHome();
  const garbage = "This was never a database. ".repeat(200);
  mkdirSync(home.dataDir, { recursive: true });
  writeFileSync(home.database, garbage);

  const program = home.spawn(programPath, []);

  expect(await program.exited).toBe(1);
  await expect
    .poll(() => program.stderr)
    .toContain(
      "Korvalune cannot start:\nKorvalune could not open its database and must close.\n\n" +
        `Error: file is not a database\n\nDatabase file:\n${home.database}\n\nIf another Korvalune instance`,
    );
  expect(readFileSync(home.database, "utf8")).toBe(garbage);
});

test("after a kill in the middle of writes, the store is sound and unfinished work has failed", async () => {
  const killed = await startApp();
  const { home } = killed;
  home.sql(`
    INSERT INTO projects VALUES ('p', 'P', 'B', NULL, 1, 1, '["k"]', 3, 1000, 'square', NULL, 'client', '', '');
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points)
    VALUES ('s', 'p', 'k', 'running', 9, 4);
    INSERT INTO reports (id, kind, project_id, scan_id, place_id, business_name, status, created_at, updated_at)
    VALUES ('r', 'prospect', 'p', 's', 'x', 'B', 'collecting', '', '')`);
  let writes = 0;
  const keepWriting = async (action: string) => {
    while (killed.process.running)
      writes += Number((await killed.invoke("set_close_action", { action })) === null);
  };
  const writers = Promise.allSettled(["ask", "tray", "quit", "ask"].map(keepWriting));
  await waitFor("many writes", () => writes > 50);
  await killed.kill();
  await writers;

  const app = await startApp({ home });

  expect(home.sql("PRAGMA integrity_check")).toEqual([{ integrity_check: "ok" }]);
  expect(home.sql("SELECT status FROM scans UNION ALL SELECT status FROM reports")).toEqual([
    { status: "failed" },
    { status: "failed" },
  ]);
  expect(logged(app, "scans_recovered")).toHaveLength(1);
});

test("credentials wait while there is no keychain, then move into the real one and are found there", async () => {
  const first = await startApp();
  const { home } = first;
  const restart = async (running: App, keyring = false) => {
    await running.quit();
    return startApp({ home, keyring });
  };
  const passwordColumn = () => home.sql("SELECT dataforseo_password AS value FROM settings")[0]?.value;

  home.sql(legacyCredentials);
  const without = await restart(first);
  expect(logged(without, "dataforseo_migration_failed")[0]).toContain(
    "The system keychain is not available: ",
  );
  expect(passwordColumn()).toBe("pässword");

  const withKeyring = await restart(without, true);
  expect(withKeyring.process.stdout).not.toContain("Could not delete");
  expect(home.run("secret-tool", ["lookup", "server", "Korvalune", "user", "dataforseo_password"])).toBe(
    "pässword",
  );
  expect(passwordColumn()).toBeNull();

  // Older credentials give way only if the program can read the keychain's own.
  home.sql(legacyCredentials);
  expect(logged(await restart(withKeyring), "dataforseo_credentials_discarded")).toHaveLength(1);
});

test("a service address that is not safe ends the start with a message that names it", async () => {
  const program = createHome().spawn(programPath, [], {
    KORVALUNE_TILES_URL: "http://tiles.example/a.pmtiles",
  });
  expect(await program.exited).toBe(1);
  await expect.poll(() => program.stderr).toMatch(/Korvalune cannot start:\n.*KORVALUNE_TILES_URL/);
});

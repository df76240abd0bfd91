import { test } from "vitest";

import { attach, programPath, startApp } from "../tests/e2e/support/app";
import { createHome, type Home } from "../tests/e2e/support/home";
import { freePort } from "../tests/e2e/support/ports";
import { waitFor } from "../tests/e2e/support/wait";
import { median, reportFigure } from "./support/figures";

const roundCount = 3;
const business = "Bäckerei Müller";

/** What a project's deletion that a crash cut short leaves: its scans and their points, of a project that is gone. */
function leaveScans(home: Home, scans: number) {
  home.sql(`
    DELETE FROM scan_results WHERE scan_id IN (SELECT id FROM scans WHERE project_id = 'gone');
    DELETE FROM scans WHERE project_id = 'gone';
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${scans})
    INSERT INTO scans (id, project_id, keyword, status, total_points, completed_points, started_at, completed_at)
    SELECT 'left-' || i, 'gone', 'bakery', 'completed', 49, 49, '2026-03-01T10:00:00Z', '2026-03-01T10:05:00Z'
    FROM n;
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 48)
    INSERT INTO scan_results (id, scan_id, latitude, longitude, rank, found, scanned_at, is_center, top_results)
    SELECT s.id || '-' || n.i, s.id, 52.52, 13.40, n.i % 21, 1, '2026-03-01T10:00:00Z', n.i = 0, '[]'
    FROM scans s, n WHERE s.project_id = 'gone'`);
}

/** When the assistants' endpoint first answers, and when the page first shows the project's card. */
async function measure(home: Home, binary: string) {
  const mcpPort = await freePort();
  const env = {
    KORVALUNE_MCP_PORT: String(mcpPort),
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${await freePort()}`,
  };
  const started = Date.now();
  const program = home.spawn(binary, [], env);
  const answers = () =>
    fetch(`http://127.0.0.1:${mcpPort}/`).then(
      (reply) => reply.ok,
      () => false,
    );
  await waitFor("the assistants' endpoint", answers);
  const door = Date.now() - started;
  const page = await attach(program);
  await page.waitForFunction((name) => document.body.innerText.includes(name), { polling: 10 }, business);
  const cards = Date.now() - started;
  await program.kill("SIGTERM");
  return { door, cards };
}

test("start-up with a cut-short project deletion left behind", async () => {
  const [clean, left] = [createHome(), createHome()];
  for (const home of [clean, left]) {
    const app = await startApp({ home });
    home.sql(`INSERT INTO projects VALUES
      ('p', '${business}', '${business}', NULL, 52.52, 13.40, '["bakery"]', 7, 500, 'square', NULL, 'client', '', '')`);
    await app.quit();
  }
  const none = [];
  const thousand = [];
  for (let round = 0; round < roundCount; round++) {
    none.push(await measure(clean, programPath));
    leaveScans(left, 1000);
    thousand.push(await measure(left, programPath));
  }
  console.log({ none, thousand });

  const cards = (runs: { cards: number }[]) => median(runs.map((run) => run.cards));
  reportFigure("start to project cards, 1,000 scans left / none", cards(thousand) / cards(none), {
    at_most: 1.3,
  });
});

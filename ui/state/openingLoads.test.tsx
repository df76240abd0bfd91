import { act, render, screen } from "@testing-library/react";
import { Suspense } from "react";
import { expect, it, vi } from "vitest";
import { useLoader } from "./loaders";
import { useOpeningLoadAhead } from "./openingLoads";

function Page({ load, openingKey }: { load: () => Promise<string>; openingKey: string }) {
  const { data, loading } = useLoader(load, "", "Failed", openingKey);
  return <p>{loading ? "loading" : data}</p>;
}

const pause = (ms: number) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));

it.each([
  ["a quick answer in its first frame", 0, ["ready", "ready", "ready"]],
  ["its loading state for a slow answer, then the answer", 600, ["held", "loading", "ready"]],
])("draws %s, from one request", async (key, answerMs, shown) => {
  const load = vi.fn(() => new Promise<string>((resolve) => setTimeout(() => resolve("ready"), answerMs)));
  const { container } = await act(async () =>
    render(
      <Suspense fallback="held">
        <Page load={load} openingKey={key} />
      </Suspense>,
    ),
  );
  const seen = [container.textContent];
  for (const ms of [400, 600]) {
    await pause(ms);
    seen.push(container.textContent);
  }
  expect(seen).toEqual(shown);
  expect(load).toHaveBeenCalledOnce();
  expect(screen.getByText("ready")).toBeTruthy();
});

it("runs a load started ahead beside the one that it follows, and the page takes it up", async () => {
  const started: string[] = [];
  const answerAfter = (name: string, ms: number) =>
    vi.fn(() => {
      started.push(name);
      return new Promise<string>((resolve) => setTimeout(() => resolve(name), ms));
    });
  const loadProject = answerAfter("project", 100);
  const loadHistory = answerAfter("history", 100);

  function History() {
    const { data, loading } = useLoader(loadHistory, "", "Failed", "ahead history");
    return <p>{loading ? "loading" : data}</p>;
  }
  function Gate() {
    useOpeningLoadAhead("ahead history", loadHistory);
    const { data } = useLoader(loadProject, "", "Failed", "ahead project");
    return data ? <History /> : <p>no project</p>;
  }

  const { container } = await act(async () =>
    render(
      <Suspense fallback="held">
        <Gate />
      </Suspense>,
    ),
  );
  expect(started).toEqual(["history", "project"]);
  await pause(150);
  // Both answered together, so the page's first frame already has its history.
  expect(container.textContent).toBe("history");
  expect(loadHistory).toHaveBeenCalledOnce();
});

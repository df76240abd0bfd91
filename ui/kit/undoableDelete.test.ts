import { act, renderHook } from "@testing-library/react";
import { toast } from "sonner";
import { beforeEach, expect, test, vi } from "vitest";
import { captureConsoleErrors } from "../testing/console";
import { elapse } from "../testing/timers";
import { useUndoableDelete } from "./undoableDelete";

const after = (milliseconds: number) => new Promise((resolve) => setTimeout(resolve, milliseconds));

function setUp(commitItem: (id: string) => Promise<unknown>) {
  const commit = vi.fn(commitItem);
  const reload = vi.fn(() => after(100));
  const { result, unmount } = renderHook(() => useUndoableDelete(commit, reload));
  return {
    commit,
    reload,
    unmount,
    pending: () => [...result.current.pending],
    remove: (id: string) => act(() => result.current.remove(id, "Deleted")),
  };
}

beforeEach(() => void vi.useFakeTimers());

test("a refused deletion is sent once, after six seconds, and its item returns only with the reload", async () => {
  captureConsoleErrors();
  const shown = vi.spyOn(toast, "error");
  const { commit, remove, pending } = setUp(() => Promise.reject("This scan is running"));
  remove("a");
  remove("a");
  await elapse(5999);
  expect(commit).not.toHaveBeenCalled();

  await elapse(1);
  expect(commit.mock.calls).toEqual([["a"]]);
  expect(shown).toHaveBeenCalledWith("This scan is running");
  expect(pending()).toEqual(["a"]);
  await elapse(100);
  expect(pending()).toEqual([]);
});

test("leaving the page sends what still waits, but not what is under way", async () => {
  const { commit, reload, remove, unmount } = setUp(() => after(1000));
  remove("under way");
  await elapse(6000);
  remove("waiting");
  unmount();
  expect(commit.mock.calls).toEqual([["under way"], ["waiting"]]);

  await elapse(10_000);
  expect(commit).toHaveBeenCalledTimes(2);
  expect(reload).not.toHaveBeenCalled();
});

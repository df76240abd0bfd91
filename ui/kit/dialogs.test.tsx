import { act, fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { expect, test } from "vitest";
import { confirm, ConfirmDialog, type ConfirmOptions } from "./ConfirmDialog";
import { Modal } from "./Modal";
import { SearchField } from "./SearchField";

function Page() {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  return (
    <>
      <SearchField label="Search" placeholder="" value={search} onChange={setSearch} />
      <button onClick={() => setOpen(true)}>Open</button>
      {open && (
        <Modal labelledBy="title" onDismiss={() => setOpen(false)}>
          <button>First</button>
          <button>Last</button>
        </Modal>
      )}
      <ConfirmDialog />
    </>
  );
}

async function openDialog() {
  render(<Page />);
  await userEvent.click(screen.getByText("Open"));
}

function ask(options: ConfirmOptions): Promise<boolean> {
  let answer!: Promise<boolean>;
  act(() => void (answer = confirm(options)));
  return answer;
}

test("Escape closes one dialog at a time, and the focus returns to what opened it", async () => {
  await openDialog();
  const answer = ask({ title: "Sure?" });
  await userEvent.keyboard("{Escape}");
  expect(await answer).toBe(false);
  expect(screen.queryByRole("dialog")).not.toBeNull();

  await userEvent.keyboard("{Escape}");
  expect(screen.queryByRole("dialog")).toBeNull();
  expect(document.activeElement).toBe(screen.getByText("Open"));
});

test("the backdrop closes a dialog only when it is both pressed and released", async () => {
  await openDialog();
  const panel = screen.getByRole("dialog");
  const backdrop = panel.parentElement!;
  const drag = (from: Element, to: Element) => [
    fireEvent.mouseDown(from),
    fireEvent.mouseUp(to),
    fireEvent.click(backdrop),
  ];

  drag(panel, backdrop);
  drag(backdrop, panel);
  expect(panel.isConnected).toBe(true);
  drag(backdrop, backdrop);
  expect(panel.isConnected).toBe(false);
});

test("neither Tab nor a shortcut leaves a dialog", async () => {
  await openDialog();
  await userEvent.keyboard("{Tab}{Tab}{Tab}/{Control>}k{/Control}");
  expect(document.activeElement).toBe(screen.getByText("First"));
  await userEvent.tab({ shift: true });
  expect(document.activeElement).toBe(screen.getByText("Last"));
});

test("a slash goes to the search field, and is then typed like any other character", async () => {
  render(<Page />);
  await userEvent.keyboard("/a/b");
  expect(screen.getByLabelText<HTMLInputElement>("Search").value).toBe("a/b");
});

test("a new question declines the open one, and Enter confirms unless there is danger", async () => {
  render(<Page />);
  const replaced = ask({ title: "First?" });
  const dangerous = ask({ title: "Delete?", danger: true });
  await userEvent.keyboard("{Enter}");
  const harmless = ask({ title: "Go on?" });
  await userEvent.keyboard("{Enter}");
  expect(await Promise.all([replaced, dangerous, harmless])).toEqual([false, false, true]);
});

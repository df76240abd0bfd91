import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test } from "vitest";
import { captureConsoleErrors } from "../testing/console";
import { ErrorBoundary } from "./ErrorBoundary";

function Page({ path }: { path: string }) {
  if (path === "/broken") throw new Error("No such grid");
  return <p>A sound page</p>;
}

const at = (path: string) => (
  <ErrorBoundary resetKeys={[path]}>
    <Page path={path} />
  </ErrorBoundary>
);

test("a page that throws shows the recovery panel until the user goes elsewhere", async () => {
  captureConsoleErrors();
  const { rerender } = render(at("/"));
  rerender(at("/broken"));
  await userEvent.click(screen.getByText("Show error details"));
  expect(screen.getByRole("alert").textContent).toContain("No such grid");

  rerender(at("/"));
  expect(screen.queryByText("A sound page")).not.toBeNull();
});

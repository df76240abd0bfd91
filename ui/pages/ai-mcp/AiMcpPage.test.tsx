import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, test, vi } from "vitest";
import { installFakeBridge } from "../../testing/fakeBridge";
import { elapse } from "../../testing/timers";
import { AiMcpPage } from "./AiMcpPage";

const token = "0123456789abcdef".repeat(4);

function installServer(server: { port: number; running: boolean }) {
  return installFakeBridge({
    get_mcp_info: () => ({ ...server, token, endpoint: "", last_error: null }),
    get_setup_prompt: () => ({ prompt: `Port ${server.port}, Bearer ${token}` }),
    get_mcp_client_configs: () => [
      {
        id: "cursor",
        name: "Cursor",
        config_path: "",
        snippet: `"Bearer ${token}"`,
        format: "json",
        merge_note: "",
      },
    ],
  });
}

test("the token is nowhere on the page until Show, while a copy carries it", async () => {
  const user = userEvent.setup();
  installServer({ port: 1423, running: true });
  render(<AiMcpPage />);
  await user.click(await screen.findByText("Copy config"));
  expect(await navigator.clipboard.readText()).toBe(`"Bearer ${token}"`);
  await user.click(screen.getByText("Copy prompt"));
  expect(await navigator.clipboard.readText()).toBe(`Port 1423, Bearer ${token}`);
  expect(document.body.innerHTML).not.toContain(token);

  await user.click(screen.getByText("Show"));
  expect(screen.getAllByText(token, { exact: false })).toHaveLength(2);
});

test("a prompt that arrives without the status is masked too", async () => {
  installFakeBridge({ get_setup_prompt: () => ({ prompt: `Bearer ${token}` }) });
  render(<AiMcpPage />);
  await screen.findByText(/^Bearer •+$/);
});

test("a server that comes up on another port brings new texts, once", async () => {
  vi.useFakeTimers();
  const server = { port: 1423, running: false };
  const bridge = installServer(server);
  render(<AiMcpPage />);
  await elapse();
  screen.getByText("Not running");

  Object.assign(server, { port: 1424, running: true });
  await elapse(2000);
  screen.getByText(/^Port 1424/);
  await elapse(30_000);
  expect(bridge.argumentsOf("get_setup_prompt")).toHaveLength(2);
});

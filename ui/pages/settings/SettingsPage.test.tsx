import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { MemoryRouter } from "react-router";
import { expect, test } from "vitest";
import { captureConsoleErrors } from "../../testing/console";
import { installFakeBridge } from "../../testing/fakeBridge";
import { storedSettings } from "../../testing/storedSettings";
import { SettingsPage } from "./SettingsPage";

async function openSettings(answers: Parameters<typeof installFakeBridge>[0] = {}) {
  const bridge = installFakeBridge({
    get_settings: () => storedSettings,
    update_settings: ({ settings }) => settings,
    get_dataforseo_config: () => ({ enabled: false, mode: "live", login: null, has_password: false }),
    get_spend_summary: () => ({
      total_usd: 0,
      month_usd: 0,
      last_scan_usd: null,
      scan_count: 0,
      mode: "live",
      enabled: false,
    }),
    ...answers,
  });
  render(
    <MemoryRouter>
      <SettingsPage />
    </MemoryRouter>,
  );
  await screen.findByText("Scan Parameters");
  return bridge;
}

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label, { exact: false });
const button = (text: string) => screen.getByText<HTMLButtonElement>(text, { selector: "button" });
const press = (text: string) => userEvent.click(button(text));
const pace = () => ["Min Delay", "Max Delay", "Concurrency"].map((label) => Number(field(label).value));

async function enter(label: string, text: string) {
  await userEvent.clear(field(label));
  await userEvent.type(field(label), `${text}{Tab}`);
}

test("a stored record under the floors is raised without counting as a change", async () => {
  await openSettings({ get_settings: () => ({ ...storedSettings, concurrency: 2, max_delay_ms: 2500 }) });
  expect(pace()).toEqual([3000, 4000, 2]);
  expect(button("Save Settings").disabled).toBe(true);
});

test("delays can be typed digit by digit, and are brought within bounds on leaving the field and on saving", async () => {
  const bridge = await openSettings();
  await enter("Min Delay", "3500");
  expect(pace()).toEqual([3500, 5000, 1]);
  await enter("Max Delay", "900");
  expect(pace()).toEqual([3500, 4500, 1]);
  await enter("Concurrency", "5");
  expect(pace()).toEqual([4500, 9500, 3]);

  fireEvent.change(field("Min Delay"), { target: { value: "10" } });
  await press("Save Settings");
  expect(bridge.argumentsOf("update_settings")).toEqual([
    { settings: { ...storedSettings, concurrency: 3, min_delay_ms: 4500, max_delay_ms: 9500 } },
  ]);
});

test("invalid values are named by their sections and block saving", async () => {
  await openSettings();
  await press("Results");
  await enter("Keep last", "2.5");
  screen.getByText("Fix the invalid value in Results");
  await press("DataForSEO");
  await enter("spend cap", "-1");
  await press("White Label");
  await enter("Website", "agency.example");
  screen.getByText("Fix invalid values in Results, DataForSEO and White Label");
  expect(button("Save Settings").disabled).toBe(true);

  await enter("Website", "HTTPS://agency.example");
  screen.getByText("Fix invalid values in Results and DataForSEO");
});

test("a refused save keeps the edits", async () => {
  await openSettings({ update_settings: () => Promise.reject("disk full") });
  await enter("Min Delay", "2500");
  await press("Save Settings");
  expect(field("Min Delay").value).toBe("2500");
  expect(button("Save Settings").disabled).toBe(false);
});

test("a close action acts at once, is never an unsaved change, and is taken back when refused", async () => {
  captureConsoleErrors();
  await openSettings({
    set_close_action: ({ action }) => (action === "tray" ? null : Promise.reject("disk full")),
  });
  await press("Application");
  await userEvent.selectOptions(field("When I close"), "tray");
  await userEvent.selectOptions(field("When I close"), "quit");
  expect(field("When I close").value).toBe("tray");
  expect(screen.queryByText("Unsaved changes")).toBeNull();
});

test("credentials are sent only when they have changed, and a typed login outlasts a trip to another window", async () => {
  let login: string | null = null;
  const bridge = await openSettings({
    get_dataforseo_config: () => ({ enabled: false, mode: "live", login, has_password: login !== null }),
    set_dataforseo_credentials: (credentials) => {
      login = credentials.login;
      return null;
    },
    test_dataforseo: () => ({ ok: true, message: "Connected.", balance: 12.5 }),
  });
  await press("DataForSEO");
  await enter("Login", " sam ");
  expect(button("Save & Test").disabled).toBe(true);
  fireEvent.focus(window);
  await enter("API Password", "secret");
  await press("Save & Test");
  await screen.findByText("$12.50");
  expect(field("API Password").value).toBe("");

  await press("Save & Test");
  expect(bridge.argumentsOf("set_dataforseo_credentials")).toEqual([{ login: "sam", password: "secret" }]);
  expect(bridge.argumentsOf("test_dataforseo")).toHaveLength(2);
});

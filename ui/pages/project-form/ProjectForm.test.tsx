import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it, vi } from "vitest";
import type { MapsListing } from "../../api";
import { ConfirmDialog } from "../../kit";
import { installFakeBridge } from "../../testing/fakeBridge";
import { sampleProject } from "../../testing/sampleRecords";
import { storedSettings } from "../../testing/storedSettings";
import { ProjectFormModal } from "./ProjectFormModal";
import { draftOf, emptyDraft } from "./projectValues";

vi.mock("../../map/GridPreview", () => ({ GridPreview: () => null }));
Element.prototype.scrollIntoView = () => {};

const field = (label: string) => screen.getByLabelText<HTMLInputElement>(label);

async function openForm(initial = emptyDraft("prospect")) {
  const imports: ((listing: MapsListing) => void)[] = [];
  const bridge = installFakeBridge({
    get_settings: () => ({
      ...storedSettings,
      default_grid_size: 5,
      default_grid_spacing: 500,
      default_grid_shape: "circle",
    }),
    geocode_address: () => ({ latitude: 51.5, longitude: -0.12, display_name: "London" }),
    import_maps_listing: () => new Promise((resolve) => imports.push(resolve)),
  });
  const actions = { onSave: vi.fn().mockResolvedValue(undefined), onClose: vi.fn() };
  await act(async () =>
    render(
      <>
        <ConfirmDialog />
        <ProjectFormModal title="Project" subtitle="" saveLabel="Save" initial={initial} {...actions} />
      </>,
    ),
  );
  return { ...actions, bridge, imports, user: userEvent.setup({ delay: null }) };
}

it("asks for what is missing in turn, then saves with the grid of the settings", async () => {
  const { user, onSave } = await openForm();
  const steps = [
    ["Project name is required", "Project Name *", "Soho"],
    ["Business name is required", "Business Name *", "Soho Taps"],
    ["Set the business location", "Latitude *", "91"],
    ["Please set valid coordinates", "Longitude *", "-0.12"],
    ["Please set valid coordinates", "Latitude *", "{Backspace}"],
    ["Please enter at least one keyword", "Keywords *", "plumber"],
  ] as const;
  for (const [error, label, text] of steps) {
    await user.click(screen.getByText("Save"));
    expect(screen.getByRole("alert").textContent).toContain(error);
    expect(field(label).getAttribute("aria-invalid")).toBe("true");
    await user.type(field(label), text);
  }
  await user.keyboard("{Enter}");
  expect(onSave).not.toHaveBeenCalled();
  await user.keyboard("{Enter}");
  expect(onSave).toHaveBeenCalledExactlyOnceWith({
    name: "Soho",
    business_name: "Soho Taps",
    address: "",
    kind: "prospect",
    latitude: 9,
    longitude: -0.12,
    keywords: ["plumber"],
    grid_size: 5,
    grid_spacing_meters: 500,
    grid_shape: "circle",
  });
});

it("keeps a project's own grid, and all input when the save is refused", async () => {
  const project = { ...sampleProject, grid_size: 9, grid_spacing_meters: 750 };
  const { user, onSave, onClose } = await openForm(draftOf(project));
  expect(field("Grid Spacing (meters)").value).toBe("750");

  await user.click(field("Keywords *"));
  await user.keyboard("{Backspace}");
  await user.paste("Hot   Water,\tPLUMBER\r\nhot water\n");
  onSave.mockRejectedValue("The disk is full");
  await user.click(screen.getByText("Save"));

  expect(onSave.mock.lastCall?.[0]).toMatchObject({
    keywords: ["plumber", "Hot Water"],
    grid_size: 9,
    grid_shape: "square",
  });
  expect((await screen.findByRole("alert")).textContent).toBe("Failed to save projectThe disk is full");
  expect(onClose).not.toHaveBeenCalled();
});

it("searches for the address on leaving it only while there is no location", async () => {
  const { user, bridge } = await openForm();
  await user.type(field("Address"), "Soho{Tab}");
  await screen.findByText(/London/);
  await user.type(field("Address"), " Square{Tab}");
  expect(bridge.argumentsOf("geocode_address")).toEqual([{ address: "Soho" }]);
  expect(field("Longitude *").value).toBe("-0.12");
});

it("imports a link typed as the address, which overtakes an import that is under way", async () => {
  const { user, imports } = await openForm({ ...emptyDraft("client"), name: "Typed" });
  await user.click(field("Import from Google Maps"));
  await user.paste(" https://maps.app.goo.gl/old ");
  await user.type(field("Address"), "https://goo.gl/new{Enter}");

  await act(async () => imports[1]?.({ latitude: 2, longitude: 2, business_name: "New", address: null }));
  await act(async () => imports[0]?.({ latitude: 1, longitude: 1, business_name: "Old", address: "Old St" }));
  const labels = ["Project Name *", "Business Name *", "Address", "Latitude *"];
  expect(labels.map((label) => field(label).value)).toEqual(["Typed", "New", "", "2"]);
  expect(screen.getByRole("status").textContent).toContain(
    "Filled in the business name and location. No street",
  );
});

it("asks before Escape throws input away", async () => {
  const { user, onClose } = await openForm();
  await user.click(screen.getByText("Hexagon"));
  await user.keyboard("{Escape}");
  await user.click(screen.getByText("Keep editing"));
  expect(onClose).not.toHaveBeenCalled();
  await user.keyboard("{Escape}");
  await user.click(screen.getByText("Discard"));
  expect(onClose).toHaveBeenCalledOnce();
});

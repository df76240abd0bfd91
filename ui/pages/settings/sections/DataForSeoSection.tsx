import clsx from "clsx";
import { openUrl, type ApiMode } from "../../../api";
import { ChoiceCards, Input, linkClass } from "../../../kit";
import { gridLabel, gridPointCount } from "../../../map/gridShapes";
import { formatMoney } from "../../../state";
import { SettingRow, SettingsSection, ToggleRow, warningBoxClass } from "../SettingRow";
import type { DataForSeoAccount } from "../useDataForSeoAccount";
import type { SettingsDraft } from "../useSettingsDraft";
import { CredentialsRow, SpendRows } from "./accountRows";

const signUpUrl = "https://app.dataforseo.com/register";

const pricePerPoint: Record<ApiMode, number> = { standard: 0.0006, priority: 0.0012, live: 0.002 };

const modes = (
  [
    { value: "standard", label: "Standard", description: "cheapest · ~1 to 45 min" },
    { value: "priority", label: "Priority", description: "2× standard · results in ~1 min" },
    { value: "live", label: "Live", description: "fastest · all points at once (~10 s per scan)" },
  ] as const
).map((mode) => ({ ...mode, aside: `$${pricePerPoint[mode.value].toFixed(4)} / point` }));

const description = (
  <>
    <p>
      Use the DataForSEO API for all scans instead of local browser scanning. Requires a DataForSEO account
      (api.dataforseo.com). Pay-as-you-go, ~$0.0006 to $0.002 per grid point.
    </p>
    <button type="button" className={clsx(linkClass, "mt-1.5")} onClick={() => openUrl(signUpUrl)}>
      Need an account? Sign up at DataForSEO →
    </button>
  </>
);

export function DataForSeoSection({ draft, account }: { draft: SettingsDraft; account: DataForSeoAccount }) {
  const { settings, edit, invalid } = draft;
  const { default_grid_size: size, default_grid_shape: shape, dataforseo_mode: mode } = settings;
  const scanCost = formatMoney(gridPointCount(size, shape) * pricePerPoint[mode]);

  return (
    <SettingsSection title="DataForSEO" description={description}>
      <ToggleRow
        label="Enable DataForSEO"
        name="Enable DataForSEO API scans"
        hint="Saved with the Save Settings button below"
        value={settings.dataforseo_enabled}
        onChange={(dataforseo_enabled) => edit({ dataforseo_enabled })}
        below={
          settings.dataforseo_enabled &&
          !account.hasPassword && (
            <p className={warningBoxClass}>
              Credentials required: scans will fail until API credentials are saved.
            </p>
          )
        }
      />
      <SettingRow label="API Mode" variant="stacked">
        <ChoiceCards
          label="API Mode"
          options={modes}
          value={mode}
          onChange={(dataforseo_mode) => edit({ dataforseo_mode })}
        />
        <p className="font-mono text-xs text-gray-400">
          {gridLabel(size, shape)} grid ≈ {scanCost} per scan ({mode})
        </p>
      </SettingRow>
      <SettingRow
        label="AI agent monthly spend cap ($)"
        hint="AI agents can't start DataForSEO scans once this month's spend reaches the cap. Empty means no cap. Agents can't change this."
        controlId="spend-cap"
        error={invalid.spendCap && "Enter 0 or more; leave empty for no cap"}
      >
        <Input
          id="spend-cap"
          type="number"
          min={0}
          step="any"
          placeholder="No cap"
          aria-invalid={invalid.spendCap}
          value={draft.spendCapText}
          onChange={({ target }) => draft.typeSpendCap(target.value)}
        />
      </SettingRow>
      <CredentialsRow account={account} />
      <SpendRows account={account} />
    </SettingsSection>
  );
}

import clsx from "clsx";
import { Badge, Button, Input } from "../../../kit";
import { formatMoney, missingValue } from "../../../state";
import { hintClass, SettingRow } from "../SettingRow";
import type { DataForSeoAccount } from "../useDataForSeoAccount";

const buttonLabels = { idle: "Save & Test", saving: "Saving & Testing...", testing: "Testing..." };

export function CredentialsRow({ account }: { account: DataForSeoAccount }) {
  const { hasPassword, password, status, testResult } = account;
  return (
    <SettingRow variant="stacked">
      <h3 className="flex h-6 items-center gap-3 text-sm font-medium text-gray-100">
        API Credentials
        {hasPassword && (
          <Badge variant="success" size="sm" className="!py-0.5 !text-[10px] uppercase tracking-wider">
            ✓ Saved
          </Badge>
        )}
      </h3>
      <div className="grid items-end gap-4 md:grid-cols-2">
        <Input
          label="Login"
          placeholder="DataForSEO login"
          autoComplete="off"
          spellCheck={false}
          value={account.login}
          onChange={({ target }) => account.setLogin(target.value)}
        />
        <Input
          type="password"
          label="API Password"
          labelNote="(stored locally, never displayed again)"
          placeholder={hasPassword ? "••••••••" : "DataForSEO password"}
          autoComplete="off"
          value={password}
          onChange={({ target }) => account.setPassword(target.value)}
        />
      </div>
      <div>
        <Button
          variant="secondary"
          disabled={status !== "idle" || !(hasPassword || password.trim())}
          onClick={account.saveAndTest}
        >
          {buttonLabels[status]}
        </Button>
        <p className={clsx(hintClass, "mt-1.5")}>Applies immediately</p>
      </div>
      {testResult && (
        <p
          role="status"
          className={clsx("break-words font-mono text-sm", testResult.ok ? "text-korva-400" : "text-red-400")}
        >
          {testResult.ok ? "✓" : "✗"} {testResult.message}
        </p>
      )}
    </SettingRow>
  );
}

export function SpendRows({
  account: { spend, balance, refreshing, refreshSpend },
}: {
  account: DataForSeoAccount;
}) {
  const figures = {
    "Total spend": formatMoney(spend?.total_usd),
    "This month": formatMoney(spend?.month_usd),
    "Last scan": formatMoney(spend?.last_scan_usd),
    "DataForSEO scans": spend?.scan_count ?? missingValue,
    "Account balance": formatMoney(balance),
  };
  return (
    <>
      <dl className="flex flex-col gap-2.5 py-4 text-sm">
        {Object.entries(figures).map(([label, figure]) => (
          <div key={label} className="flex justify-between">
            <dt className="text-gray-400">{label}</dt>
            <dd className="font-mono text-gray-100">{figure}</dd>
          </div>
        ))}
      </dl>
      <SettingRow
        label="API Spend"
        hint="Costs are recorded from DataForSEO's per-task billing reports."
        align="end"
      >
        <Button variant="secondary" disabled={refreshing} onClick={refreshSpend}>
          {refreshing ? "Refreshing..." : "Refresh"}
        </Button>
      </SettingRow>
    </>
  );
}

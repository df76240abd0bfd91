import clsx from "clsx";
import { AppWindow, ChartNoAxesColumn, LifeBuoy, Palette, Plug, Radar } from "lucide-react";
import { useRef, useState } from "react";
import { siteUrl, type AppSettings } from "../../api";
import { Button } from "../../kit";
import { ApplicationSection } from "./sections/ApplicationSection";
import { DataForSeoSection } from "./sections/DataForSeoSection";
import { FormatsSection } from "./sections/FormatsSection";
import { HelpSection } from "./sections/HelpSection";
import { ScanParametersSection } from "./sections/ScanParametersSection";
import { ScanResultsSection } from "./sections/ScanResultsSection";
import { WhiteLabelSection } from "./sections/WhiteLabelSection";
import { invalidSectionsMessage } from "./settingsRules";
import { useDataForSeoAccount } from "./useDataForSeoAccount";
import { useDesktopSettings } from "./useDesktopSettings";
import { useLeaveGuard } from "./useLeaveGuard";
import { useSettingsDraft } from "./useSettingsDraft";

/** The sections over one working copy, which outlasts a switch between them, and the button that saves it. */
export function SettingsEditor({ loaded }: { loaded: AppSettings }) {
  const draft = useSettingsDraft(loaded);
  const account = useDataForSeoAccount();
  const desktop = useDesktopSettings(draft);
  const [current, setCurrent] = useState("scanning");
  const [advanced, setAdvanced] = useState(false);
  const top = useRef<HTMLDivElement>(null);
  useLeaveGuard(draft.unsaved);

  function showSection(key: string) {
    setCurrent(key);
    top.current?.scrollIntoView();
  }

  const sections = [
    {
      key: "scanning",
      label: "Scanning",
      icon: Radar,
      cards: <ScanParametersSection draft={draft} advanced={advanced} onAdvanced={setAdvanced} />,
    },
    {
      key: "results",
      label: "Results",
      icon: ChartNoAxesColumn,
      invalid: draft.invalid.keepLast,
      cards: <ScanResultsSection draft={draft} />,
    },
    {
      key: "dataforseo",
      label: "DataForSEO",
      icon: Plug,
      invalid: draft.invalid.spendCap,
      cards: <DataForSeoSection draft={draft} account={account} />,
    },
    {
      key: "white-label",
      label: "White Label",
      icon: Palette,
      invalid: draft.invalid.contactUrl || draft.invalid.customLogo,
      cards: <WhiteLabelSection draft={draft} />,
    },
    {
      key: "application",
      label: "Application",
      icon: AppWindow,
      cards: (
        <>
          <FormatsSection draft={draft} />
          <ApplicationSection draft={draft} desktop={desktop} />
        </>
      ),
    },
    // Help is nothing but links to the website, which a build may lack.
    ...(siteUrl() ? [{ key: "help", label: "Help", icon: LifeBuoy, cards: <HelpSection /> }] : []),
  ];
  const problem = invalidSectionsMessage(
    sections.filter((section) => section.invalid).map((section) => section.label),
  );

  return (
    <div ref={top} className="flex scroll-mt-6 flex-col gap-6 lg:flex-row lg:items-start">
      <nav
        aria-label="Settings sections"
        className="flex shrink-0 flex-wrap gap-1 lg:sticky lg:top-6 lg:w-44 lg:flex-col"
      >
        {sections.map(({ key, label, icon: Icon }) => (
          <button
            key={key}
            type="button"
            aria-current={key === current ? "page" : undefined}
            onClick={() => showSection(key)}
            className={clsx(
              "flex items-center gap-2.5 rounded-xl px-3 py-2.5 text-sm font-medium transition-colors",
              key === current
                ? "bg-korva-500/10 text-korva-400"
                : "text-gray-400 hover:bg-dark-800 hover:text-gray-200",
            )}
          >
            <Icon aria-hidden size={16} />
            {label}
          </button>
        ))}
      </nav>
      <div className="-mb-6 min-w-0 flex-1">
        {/* The margin keeps a control that takes the focus clear of the save bar. */}
        <div className="flex flex-col gap-6 [&_*]:scroll-mb-24">
          {sections.find(({ key }) => key === current)?.cards}
        </div>
        <div className="sticky bottom-0 flex items-center justify-end gap-4 bg-dark-950 py-4 text-sm text-amber-400">
          {draft.unsaved && <p>Unsaved changes</p>}
          {problem && <p role="status">{problem}</p>}
          <Button
            disabled={draft.saving || desktop.closeAction.saving || !draft.unsaved || problem !== null}
            onClick={draft.save}
          >
            {draft.saving ? "Saving..." : "Save Settings"}
          </Button>
        </div>
      </div>
    </div>
  );
}

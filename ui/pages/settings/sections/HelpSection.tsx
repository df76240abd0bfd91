import { ExternalLink } from "lucide-react";
import { openUrl, siteUrl } from "../../../api";
import { Button } from "../../../kit";
import { SettingRow, SettingsSection } from "../SettingRow";

const links = [
  {
    label: "Documentation",
    hint: "Guides for every feature, scanning, and connecting your agent",
    button: "Open the docs",
    path: "/docs/",
  },
  {
    label: "Contact support",
    hint: "Questions, feedback, or issues. Send a message",
    button: "Get in touch",
    path: "/contact/",
  },
];

export function HelpSection() {
  return (
    <SettingsSection
      title="Help & support"
      description="Guides for every feature live in the docs, and the contact form reaches the Korvalune team."
    >
      {links.map(({ label, hint, button, path }) => {
        const url = siteUrl(path);
        return (
          url && (
            <SettingRow key={path} label={label} hint={hint} align="end">
              <Button variant="secondary" onClick={() => openUrl(url)}>
                {button} <ExternalLink aria-hidden size={14} />
              </Button>
            </SettingRow>
          )
        );
      })}
    </SettingsSection>
  );
}

import clsx from "clsx";
import { ClipboardList, Clock, Sparkles, type LucideIcon } from "lucide-react";
import { Link, useLocation } from "react-router";
import instructionsPicture from "../../assets/instructions.svg";
import projectsPicture from "../../assets/projects.svg";
import settingsPicture from "../../assets/settings.svg";
import { StatusDot } from "../../kit";
import { useScanSelection } from "../../state";

/** A picture's address, or a line icon. */
type Icon = string | LucideIcon;

const entries: { label: string; path: string; icon: Icon }[] = [
  { label: "Projects", path: "/", icon: projectsPicture },
  { label: "Schedules", path: "/schedules", icon: Clock },
  { label: "Logs", path: "/logs", icon: ClipboardList },
  { label: "Instructions", path: "/instructions", icon: instructionsPicture },
  { label: "AI & MCP", path: "/aimcp", icon: Sparkles },
  { label: "Settings", path: "/settings", icon: settingsPicture },
];

function EntryIcon({ icon: Icon, active }: { icon: Icon; active: boolean }) {
  const tile = clsx(
    "flex h-8 w-8 items-center justify-center rounded-lg transition-colors",
    active ? "bg-korva-500/20 text-korva-400" : "bg-dark-800 text-gray-400 group-hover:bg-dark-700",
  );
  return (
    <span className={tile}>
      {typeof Icon === "string" ? (
        <img
          src={Icon}
          alt=""
          className={clsx(
            "h-[18px] w-[18px] transition-opacity group-hover:opacity-100",
            !active && "opacity-70",
          )}
        />
      ) : (
        <Icon aria-hidden size={18} />
      )}
    </span>
  );
}

export function Navigation() {
  const { pathname } = useLocation();
  const isScanning = useScanSelection(({ activeScanId }) => activeScanId !== null);
  const activePath = pathname.startsWith("/project") ? "/" : pathname;

  return (
    <nav aria-label="Main" className="mb-auto flex flex-col gap-0.5">
      {entries.map(({ label, path, icon }, index) => (
        <Link
          key={path}
          to={path}
          aria-current={path === activePath ? "page" : undefined}
          style={{ animationDelay: `${index * 50}ms` }}
          className={clsx(
            "group flex animate-fade-in-up items-center gap-3 rounded-xl border px-2.5 py-1.5 text-sm transition-colors",
            path === activePath
              ? "border-korva-500/20 bg-korva-500/10 font-medium text-korva-400 shadow-glow-sm"
              : "border-transparent text-gray-400 hover:bg-dark-800 hover:text-gray-200",
          )}
        >
          <EntryIcon icon={icon} active={path === activePath} />
          {label}
          {path === "/" && isScanning && <StatusDot pulsing className="ml-auto mr-1 text-amber-400" />}
        </Link>
      ))}
    </nav>
  );
}

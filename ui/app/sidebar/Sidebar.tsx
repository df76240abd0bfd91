import { useEffect, useState, type ReactNode } from "react";
import { Link } from "react-router";
import { ignoreFailure, invoke } from "../../api";
import wordmark from "../../assets/wordmark.svg";
import { SiteLink } from "../../kit";
import { DailyScanCounter } from "./DailyScanCounter";
import { Navigation } from "./Navigation";
import { LiveScanCard, QueueCard } from "./scanCards";

const footerLinkClass = "rounded transition-colors hover:text-korva-400";

function Footer() {
  const [version, setVersion] = useState("3.0.0");
  useEffect(() => void invoke("plugin:app|version").then(setVersion, ignoreFailure), []);
  return (
    <footer className="flex items-center gap-4 border-t border-dark-800 px-5 py-3 font-mono text-xs text-gray-400">
      <span className="mr-auto">v{version}</span>
      <SiteLink path="/docs/" className={footerLinkClass}>
        Docs
      </SiteLink>
      <SiteLink path="/" className={footerLinkClass}>
        Korvalune
      </SiteLink>
    </footer>
  );
}

/**
 * The toasts stand between the links and the scan cards, in the sidebar's own flow: a toast pushes what lies
 * below it down the sidebar, and covers nothing of the sidebar or of the page.
 */
export function Sidebar({ toasts }: { toasts?: ReactNode }) {
  return (
    <aside className="relative z-10 flex w-64 shrink-0 flex-col border-r border-dark-800 bg-dark-950">
      <div className="px-6 pb-3 pt-6">
        <Link to="/" className="block rounded-lg">
          <img src={wordmark} alt="Korvalune" className="w-full" />
        </Link>
        <p className="mt-2 flex items-center gap-2.5 font-mono text-xs uppercase tracking-widest text-korva-400/80">
          <span className="h-0.5 w-8 rounded-full bg-korva-500 shadow-glow-sm" />
          Local Rank Tracker
        </p>
      </div>
      <div className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-3">
        <Navigation />
        <div className="toast-slot">{toasts}</div>
        <DailyScanCounter />
        <LiveScanCard />
        <QueueCard />
      </div>
      <Footer />
    </aside>
  );
}

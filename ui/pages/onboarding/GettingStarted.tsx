import { useEffect, useState } from "react";
import { readFlag, setFlag, siteUrl, type Project, type StoreFlag } from "../../api";
import welcome from "../../assets/welcome.svg";
import { Button, SiteLink } from "../../kit";
import { Checklist } from "./Checklist";

const flagNames: StoreFlag[] = ["onboarding_dismissed", "onboarding_heatmap_viewed", "onboarding_celebrated"];
const cardClass = "mb-6 animate-fade-in-up rounded-2xl border border-dark-700 bg-dark-900";

/** The flags that are set, or null until they have been read. An unreadable store holds none. */
function useFlags() {
  const [flags, setFlags] = useState<StoreFlag[] | null>(null);
  useEffect(() => {
    Promise.all(flagNames.map(readFlag)).then(
      (values) => setFlags(flagNames.filter((_, index) => values[index])),
      () => setFlags([]),
    );
  }, []);

  function raise(flag: StoreFlag, failure: string) {
    setFlags((raised) => [...(raised ?? []), flag]);
    setFlag(flag).catch((error) => console.error(failure, error));
  }
  return { flags, raise };
}

/** One row beside the picture, so that the projects below it stay in sight on a small window. */
function Celebration({ onDone }: { onDone(): void }) {
  return (
    <div className="flex flex-wrap items-center gap-x-8 gap-y-4 px-6 py-5">
      <img src={welcome} alt="" className="w-56 shrink-0" />
      <div className="min-w-[16rem] flex-1 space-y-1.5">
        <h2 className="font-display text-xl font-bold text-white">You're all set</h2>
        <p className="text-sm text-gray-400">
          You created your first project, ran your first scan, and opened your heatmap. Korvalune is yours
          from here.
        </p>
        {siteUrl() && (
          <p className="flex flex-wrap items-center gap-x-3 text-sm text-gray-600">
            <SiteLink path="/contact/">Questions or feedback? Get in touch</SiteLink>
            <span aria-hidden>·</span>
            <SiteLink path="/docs/">Explore the docs</SiteLink>
          </p>
        )}
      </div>
      <Button onClick={onDone}>Done</Button>
    </div>
  );
}

/** A new user's first three steps, which tick themselves, and one celebration once they are done. */
export function GettingStarted({ projects }: { projects: Project[] }) {
  const { flags, raise } = useFlags();
  if (!flags || flags.includes("onboarding_dismissed") || flags.includes("onboarding_celebrated"))
    return null;

  const steps = [
    {
      title: "Create your first project",
      description: "Add a business and the keywords you want to track",
      done: projects.length > 0,
    },
    {
      title: "Run your first scan",
      description: "Local scans take a few minutes. API scans take seconds once connected",
      done: projects.some((project) => project.last_scan_ranks?.some((rank) => rank !== null)),
    },
    {
      title: "Open your heatmap",
      description: "See where the business ranks across the whole grid",
      done: flags.includes("onboarding_heatmap_viewed"),
    },
  ];

  return (
    <section className={cardClass}>
      {steps.every((step) => step.done) ? (
        <Celebration
          onDone={() => raise("onboarding_celebrated", "Failed to persist onboarding celebration:")}
        />
      ) : (
        <Checklist
          steps={steps}
          onDismiss={() => raise("onboarding_dismissed", "Failed to persist onboarding dismissal:")}
        />
      )}
    </section>
  );
}

import { Card, MascotIcon, PageBody, PageHeader } from "../../kit";

const steps = [
  { title: "Create Project", detail: "Go to Projects and click New Project." },
  {
    title: "Add Business Details",
    detail:
      "Choose whether this is a Client or a Prospect, then enter company name, keywords, and business address, and geocode.",
  },
  {
    title: "Explore the Project Dashboard",
    detail:
      "Every project has a home: stats, a keyword-grouped scan history with rank trends, deltas, and schedules, all in one place.",
  },
  {
    title: "Run Scans",
    detail:
      "Start a single keyword or Scan All. Local browser scans always work, and a DataForSEO key connected in Settings adds Live, Priority or budget Standard API scans.",
  },
  {
    title: "Review Results & Competitors",
    detail:
      "Open any scan for the ranking heatmap and the businesses listed at each point. The Top Competitors panel shows who else dominates the grid; click a competitor to see the map from their side.",
  },
  {
    title: "Connect Your AI Agent",
    detail:
      "Open AI & MCP and paste the setup prompt into your agent (Claude, Cursor, and others). It connects to Korvalune, loads its own skills, and builds your client and prospect reports.",
  },
  {
    title: "Automate & Export",
    detail:
      "Schedule recurring scans and export the map image, or use your connected AI agent for CSV and report exports. Optionally keep only the newest N scans per keyword (Settings) to stay tidy.",
  },
];

export function InstructionsPage() {
  return (
    <>
      <PageHeader title="Instructions" subtitle="Simple workflow to get scan results" />
      <PageBody>
        <Card variant="flat" className="overflow-hidden">
          <div className="border-b border-dark-700 bg-gradient-to-br from-korva-500/10 to-transparent px-8 py-7">
            <p className="text-xs font-semibold uppercase tracking-widest text-korva-400">Get Started</p>
            <h2 className="mt-2 font-display text-2xl font-bold text-white">Welcome to Korvalune!</h2>
            <p className="mt-1 text-sm text-gray-400">
              Follow these {steps.length} simple steps to analyze your Google Business Profile rankings across
              geographic locations.
            </p>
          </div>
          <ol className="flex flex-col gap-6 p-8">
            {steps.map(({ title, detail }, index) => (
              <li key={title} className="group flex gap-5">
                <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl border border-dark-700 bg-dark-800 font-mono font-bold text-korva-500 transition-colors group-hover:border-korva-500">
                  {index + 1}
                </span>
                <div>
                  <h3 className="font-display font-semibold leading-5 text-white transition-colors group-hover:text-korva-300">
                    {title}
                  </h3>
                  <p className="mt-1 text-sm leading-relaxed text-gray-400">{detail}</p>
                </div>
              </li>
            ))}
          </ol>
          <p className="flex items-center gap-3 border-t border-dark-700 px-8 py-4 text-sm text-gray-400">
            <MascotIcon size={16} className="shrink-0 text-korva-500" />
            Tip: Keep the same scan setup each run so trend comparisons stay consistent; competitor trends get
            sharper with every scan.
          </p>
        </Card>
      </PageBody>
    </>
  );
}

import clsx from "clsx";
import { Circle, CircleCheck, X } from "lucide-react";
import { useEffect, useState } from "react";
import { Link } from "react-router";
import { ignoreFailure, invoke, type McpTokenInfo } from "../../api";
import { Button, CardTitle, copyText, IconButton, linkClass, SiteLink } from "../../kit";

const firstTask =
  "This user is brand new to Korvalune: create their first project and run a single grid scan, then explain what the heatmap shows.";

function AgentHandOff() {
  const [prompt, setPrompt] = useState<string | null>(null);
  const [server, setServer] = useState<McpTokenInfo | null>(null);
  useEffect(() => {
    invoke("get_setup_prompt").then((answer) => setPrompt(answer.prompt), ignoreFailure);
    invoke("get_mcp_info").then(setServer, ignoreFailure);
  }, []);

  return (
    <div className="flex flex-wrap items-center gap-x-4 gap-y-2 border-t border-dark-700 pt-4 text-sm text-gray-400">
      Rather hand this to your AI agent?
      <Button
        size="sm"
        disabled={!prompt || !server?.token}
        onClick={() => copyText(`${prompt}\n\n${firstTask}`, "Agent setup prompt copied")}
      >
        Copy agent setup prompt
      </Button>
      {server?.token === null && (
        <Link
          to="/aimcp"
          className="rounded text-amber-400 underline underline-offset-2 hover:text-amber-300"
        >
          Generate a token first
        </Link>
      )}
      <SiteLink path="/docs/" className={clsx(linkClass, "ml-auto")}>
        Read the docs
      </SiteLink>
    </div>
  );
}

interface ChecklistProps {
  steps: { title: string; description: string; done: boolean }[];
  onDismiss(): void;
}

export function Checklist({ steps, onDismiss }: ChecklistProps) {
  return (
    <div className="flex flex-col gap-4 px-6 py-4">
      <div className="flex items-center justify-between">
        <CardTitle>Getting started</CardTitle>
        <IconButton label="Dismiss getting started" icon={X} className="-mr-2" onClick={onDismiss} />
      </div>
      <ol className="grid gap-x-6 gap-y-3 lg:grid-cols-3">
        {steps.map(({ title, description, done }) => (
          <li key={title} className="flex gap-3 text-sm">
            {done ? (
              <CircleCheck aria-hidden size={20} className="shrink-0 text-korva-400" />
            ) : (
              <Circle aria-hidden size={20} className="shrink-0 text-gray-600" />
            )}
            <span className="sr-only">{done ? "Done" : "Not done"}</span>
            <div>
              <p className={clsx("font-semibold", done ? "text-gray-400" : "text-white")}>{title}</p>
              <p className="mt-0.5 text-gray-400">{description}</p>
            </div>
          </li>
        ))}
      </ol>
      <AgentHandOff />
    </div>
  );
}

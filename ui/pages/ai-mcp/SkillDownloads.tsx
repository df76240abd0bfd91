import { Download } from "lucide-react";
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { ignoreFailure, invoke, type McpSkillInfo } from "../../api";
import { Button } from "../../kit";
import { Block, Disclosure } from "./blocks";

function offerDownload(fileName: string, markdown: string): void {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([markdown], { type: "text/markdown" }));
  link.download = fileName;
  link.click();
  URL.revokeObjectURL(link.href);
}

async function download({ id, kind, title }: McpSkillInfo): Promise<void> {
  try {
    if (kind === "operational")
      offerDownload("korvalune-mcp-SKILL.md", await invoke("get_mcp_skill_markdown"));
    else offerDownload(`korvalune-${id}.md`, await invoke("get_mcp_analyst_skill", { name: id }));
    toast.success(`${title} downloaded`);
  } catch (error) {
    console.error(`Failed to download ${title}:`, error);
    toast.error(`Failed to download ${title}`);
  }
}

function SkillGroup({ title, skills }: { title: string; skills: McpSkillInfo[] }) {
  if (skills.length === 0) return null;
  return (
    <Block title={title}>
      <ul className="divide-y divide-dark-800 rounded-xl border border-dark-700 bg-dark-950">
        {skills.map((skill) => (
          <li key={skill.id} className="flex items-center gap-4 px-4 py-2.5">
            <div className="min-w-0 flex-1">
              <p className="text-sm font-medium text-gray-100">{skill.title}</p>
              <p className="truncate text-xs text-gray-400">{skill.summary}</p>
            </div>
            <Button
              variant="secondary"
              size="sm"
              title={`Download ${skill.title}`}
              onClick={() => download(skill)}
            >
              <Download aria-hidden size={14} /> Download
            </Button>
          </li>
        ))}
      </ul>
    </Block>
  );
}

export function SkillDownloads() {
  const [skills, setSkills] = useState<McpSkillInfo[]>([]);
  useEffect(() => void invoke("list_mcp_skills").then(setSkills, ignoreFailure), []);
  if (skills.length === 0) return null;

  return (
    <Disclosure title="Skills (offline copies)">
      <p className="text-sm text-gray-400">
        Your agent loads these automatically via the setup prompt. These downloads are for offline or manual
        use.
      </p>
      <SkillGroup title="Core skill" skills={skills.filter((skill) => skill.kind === "operational")} />
      <SkillGroup title="Analyst skills" skills={skills.filter((skill) => skill.kind === "analyst")} />
    </Disclosure>
  );
}

import clsx from "clsx";
import { useState } from "react";
import { Card, linkClass, PageBody, PageHeader, SiteLink } from "../../kit";
import { adviceClass, Block, codeBoxClass, CopyableLine, CopyButton, tokenFirstAdvice } from "./blocks";
import { ManualConfig } from "./ManualConfig";
import { maskToken } from "./maskToken";
import { ServerHeading } from "./ServerHeading";
import { SkillDownloads } from "./SkillDownloads";
import { TokenBlock } from "./TokenBlock";
import { useMcpServer } from "./useMcpServer";

const defaultEndpoint = "http://127.0.0.1:1423/mcp";

export function AiMcpPage() {
  const { status, loading, clients, prompt, reload } = useMcpServer();
  const [tokenShown, setTokenShown] = useState(false);
  const token = status?.token ?? null;
  const display = (text: string) => (tokenShown ? text : maskToken(text, token));

  return (
    <>
      <PageHeader title="AI & MCP" subtitle="Agent integration, MCP server, and analyst skills" />
      <PageBody>
        <Card variant="flat" className="flex flex-col gap-6 p-6">
          <ServerHeading status={status} reload={reload} />
          <Block title="Endpoint">
            <CopyableLine
              shown={status?.endpoint ?? defaultEndpoint}
              text={status?.endpoint}
              name="Endpoint"
            />
          </Block>
          <TokenBlock
            token={token}
            loading={loading}
            shown={tokenShown}
            onShow={setTokenShown}
            reload={reload}
          />
          {prompt !== null && (
            <Block title="Connect your AI agent">
              <p className="text-sm text-gray-400">
                Paste this into your AI agent (Claude, Cursor, Hermes, etc.). It will connect Korvalune and
                load its skills itself.
              </p>
              <pre
                tabIndex={0}
                className={clsx(
                  codeBoxClass,
                  "max-h-72 min-h-32 overflow-y-auto whitespace-pre-wrap break-words",
                )}
              >
                {display(prompt)}
              </pre>
              <div className="mt-1 flex items-center gap-4">
                <CopyButton variant="primary" text={token && prompt} name="Prompt" label="Copy prompt" />
                <p className={clsx(adviceClass, "flex-1")}>
                  {token
                    ? "This prompt contains your auth token. If you share the conversation, rotate the token here first."
                    : tokenFirstAdvice("prompt")}
                </p>
                <SiteLink path="/docs/mcp/" className={clsx(linkClass, "shrink-0")}>
                  Read the MCP integration guide
                </SiteLink>
              </div>
            </Block>
          )}
          <div className="flex flex-col gap-3 empty:hidden">
            <ManualConfig clients={clients} token={token} display={display} />
            <SkillDownloads />
          </div>
        </Card>
      </PageBody>
    </>
  );
}

import clsx from "clsx";
import { useState } from "react";
import type { McpClientConfig } from "../../api";
import { Segmented } from "../../kit";
import {
  adviceClass,
  Block,
  codeBoxClass,
  CopyableLine,
  CopyButton,
  Disclosure,
  tokenFirstAdvice,
} from "./blocks";

const defaultClient = "claude-desktop";

interface ManualConfigProps {
  clients: McpClientConfig[];
  /** Every snippet carries it: without one, none can connect. */
  token: string | null;
  /** A text as it may be put on screen. */
  display(text: string): string;
}

export function ManualConfig({ clients, token, display }: ManualConfigProps) {
  const [chosenId, setChosenId] = useState(defaultClient);
  const client =
    clients.find(({ id }) => id === chosenId) ?? clients.find(({ id }) => id === defaultClient) ?? clients[0];
  if (!client) return null;

  const { config_path: path, snippet } = client;
  const mergeNote = <p className={adviceClass}>{client.merge_note}</p>;
  return (
    <Disclosure title="Manual config (advanced)">
      <div className="self-start">
        <Segmented
          label="MCP client"
          options={clients.map(({ id, name }) => ({ value: id, label: name }))}
          value={client.id}
          onChange={setChosenId}
        />
      </div>
      {path ? (
        <Block title="Config file location">
          <CopyableLine shown={path} text={path} name="Path" />
        </Block>
      ) : (
        mergeNote
      )}
      <Block title="Config to paste">
        <pre tabIndex={0} className={clsx(codeBoxClass, "overflow-x-auto")}>
          {display(snippet)}
        </pre>
        <div className="flex items-center gap-4">
          <CopyButton text={token && snippet} name="Config" label="Copy config" />
          {!token && <p className={adviceClass}>{tokenFirstAdvice("config")}</p>}
        </div>
        {path && mergeNote}
      </Block>
    </Disclosure>
  );
}

import clsx from "clsx";
import { useState } from "react";
import type { McpClientConfig } from "../../api";
import { Segmented } from "../../kit";
import { adviceClass, Block, codeBoxClass, CopyableLine, CopyButton, Disclosure } from "./blocks";

const defaultClient = "claude-desktop";

interface ManualConfigProps {
  clients: McpClientConfig[];
  /** A text as it may be put on screen. */
  display(text: string): string;
}

export function ManualConfig({ clients, display }: ManualConfigProps) {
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
        <CopyButton text={snippet} name="Config" label="Copy config" />
        {path && mergeNote}
      </Block>
    </Disclosure>
  );
}

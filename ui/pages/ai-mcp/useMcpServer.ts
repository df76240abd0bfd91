import { useEffect, useRef, useState } from "react";
import { ignoreFailure, invoke, type McpClientConfig, type McpTokenInfo } from "../../api";
import { useInterval } from "../../state";

const startupPollMs = 2000;
const startupPolls = 15;
const refreshMs = 10_000;

/** The server's status and the texts that carry its address and token, kept up to date while the page is shown. */
export function useMcpServer() {
  const [status, setStatus] = useState<McpTokenInfo | null>(null);
  const [loading, setLoading] = useState(true);
  const [clients, setClients] = useState<McpClientConfig[]>([]);
  const [prompt, setPrompt] = useState<string | null>(null);
  const [polls, setPolls] = useState(0);
  const textsPort = useRef<number | null>(null);

  const [load] = useState(() => ({
    status: () => invoke("get_mcp_info").then(setStatus),
    texts: () =>
      Promise.all([
        invoke("get_mcp_client_configs").then(setClients),
        invoke("get_setup_prompt").then((answer) => setPrompt(answer.prompt)),
      ]),
  }));

  useEffect(() => {
    load
      .status()
      .finally(() => setLoading(false))
      .catch(ignoreFailure);
    load.texts().catch(ignoreFailure);
  }, [load]);

  // Until the server has bound a port, the texts name the configured one, which may turn out to be taken.
  const boundPort = status?.running ? status.port : null;
  useEffect(() => {
    if (boundPort === null || boundPort === textsPort.current) return;
    load.texts().then(() => (textsPort.current = boundPort), ignoreFailure);
  }, [boundPort, load]);

  useInterval(
    () => {
      setPolls(polls + 1);
      load.status().catch(ignoreFailure);
    },
    boundPort === null && polls < startupPolls ? startupPollMs : null,
  );
  useInterval(() => void load.status().catch(ignoreFailure), refreshMs);

  return { status, loading, clients, prompt, reload: () => Promise.all([load.status(), load.texts()]) };
}

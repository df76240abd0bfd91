import clsx from "clsx";
import { RefreshCw } from "lucide-react";
import { toast } from "sonner";
import type { McpTokenInfo } from "../../api";
import { Badge, Button, CardTitle, StatusDot, useBusy } from "../../kit";

function StatusBadge({ status }: { status: McpTokenInfo }) {
  if (!status.running)
    return (
      <Badge variant="danger" title={status.last_error ?? undefined}>
        Not running
      </Badge>
    );
  if (!status.token) return <Badge variant="warning">No token set</Badge>;
  return (
    <Badge variant="success">
      <StatusDot pulsing /> Running on port {status.port}
    </Badge>
  );
}

export function ServerHeading({
  status,
  reload,
}: {
  status: McpTokenInfo | null;
  reload(): Promise<unknown>;
}) {
  const [refreshing, run] = useBusy();
  const refresh = () =>
    reload().catch((error) => {
      console.error("Manual MCP refresh failed:", error);
      toast.error("Refresh failed");
    });
  const down = status?.running === false;

  return (
    <div className="flex flex-col gap-1 text-sm">
      <div className="flex items-center gap-3">
        <div className="flex-1">
          <CardTitle>MCP Server</CardTitle>
        </div>
        {status && <StatusBadge status={status} />}
        <Button
          variant="secondary"
          size="sm"
          title="Re-check the server status and refresh the setup prompt and client configs"
          disabled={refreshing}
          onClick={() => run(refresh)}
        >
          <RefreshCw aria-hidden size={14} className={clsx(refreshing && "animate-spin")} />
          {refreshing ? "Refreshing..." : "Refresh"}
        </Button>
      </div>
      {down && status.last_error && <p className="text-red-400">{status.last_error}</p>}
      <p className="text-gray-400">Expose Korvalune to AI agents over a loopback MCP endpoint.</p>
      {down && (
        <p className="text-red-400">
          The MCP server is not running. Restart the app to start it again, then reopen this page.
        </p>
      )}
    </div>
  );
}

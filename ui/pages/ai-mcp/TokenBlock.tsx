import clsx from "clsx";
import { toast } from "sonner";
import { invoke } from "../../api";
import { Button, confirm, useBusy } from "../../kit";
import { Block, codeBoxClass, CopyButton } from "./blocks";
import { tokenMask } from "./maskToken";

const rotateQuestion = {
  title: "Rotate the auth token?",
  message: "Any client still using the old token will stop working until you update it.",
  confirmLabel: "Rotate token",
  danger: true,
};

interface TokenBlockProps {
  token: string | null;
  loading: boolean;
  shown: boolean;
  onShow(shown: boolean): void;
  reload(): Promise<unknown>;
}

export function TokenBlock({ token, loading, shown, onShow, reload }: TokenBlockProps) {
  const [rotating, run] = useBusy();

  async function makeToken() {
    try {
      await invoke("rotate_mcp_token");
      await reload();
      onShow(true);
      toast.success(token ? "Token rotated" : "Token generated");
    } catch (error) {
      console.error("Failed to rotate MCP token:", error);
      toast.error("Failed to generate token");
    }
  }

  return (
    <Block title="Auth token">
      {token ? (
        <>
          <div className="flex gap-2">
            <input
              readOnly
              aria-label="Auth token"
              value={shown ? token : tokenMask}
              className={clsx(codeBoxClass, "flex-1")}
            />
            <Button variant="secondary" onClick={() => onShow(!shown)}>
              {shown ? "Hide" : "Show"}
            </Button>
            <CopyButton text={token} name="Token" />
            <Button
              variant="danger"
              disabled={rotating}
              onClick={async () => (await confirm(rotateQuestion)) && run(makeToken)}
            >
              {rotating ? "Rotating..." : "Rotate"}
            </Button>
          </div>
          <p className="text-xs text-gray-400">
            Keep this token secret. Rotating it immediately invalidates any client still using the old one.
          </p>
        </>
      ) : (
        <Button className="self-start" disabled={loading || rotating} onClick={() => run(makeToken)}>
          {rotating ? "Generating..." : "Generate token"}
        </Button>
      )}
    </Block>
  );
}

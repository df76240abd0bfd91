import { useEffect, useState } from "react";
import { toast } from "sonner";
import {
  errorText,
  invoke,
  type DataforseoConfigInfo,
  type DataforseoTestResult,
  type SpendSummary,
} from "../../api";
import { useLatest, useWindowFocus } from "../../state";

const balanceOf = (result: DataforseoTestResult) => (result.ok ? result.balance : null);

/** The credentials, their test and the spend. None of it is part of the settings record, and all acts at once. */
export function useDataForSeoAccount() {
  const [config, setConfig] = useState<DataforseoConfigInfo | null>(null);
  const [login, setLogin] = useState("");
  const [password, setPassword] = useState("");
  const [status, setStatus] = useState<"idle" | "saving" | "testing">("idle");
  const [testResult, setTestResult] = useState<DataforseoTestResult | null>(null);
  const [spend, setSpend] = useState<SpendSummary | null>(null);
  const [balance, setBalance] = useState<number | null>(null);
  const [refreshing, setRefreshing] = useState(false);
  const hasPassword = config?.has_password ?? false;
  const savedLogin = config?.login ?? "";

  /** Resolves to whether a password is saved. */
  async function loadConfig(): Promise<boolean> {
    try {
      const loaded = await invoke("get_dataforseo_config");
      setConfig(loaded);
      // The user may be back from copying the password elsewhere: a login typed before that stays.
      setLogin((typed) => (typed.trim() === savedLogin ? (loaded.login ?? "") : typed));
      return loaded.has_password;
    } catch (error) {
      console.error("Failed to load DataForSEO config:", error);
      return false;
    }
  }

  function loadSpend(): Promise<void> {
    return invoke("get_spend_summary").then(setSpend, (error) =>
      console.error("Failed to load API spend:", error),
    );
  }

  async function refreshSpend(canAskBalance: boolean) {
    setRefreshing(true);
    await loadSpend();
    setBalance(canAskBalance ? await invoke("test_dataforseo").then(balanceOf, () => null) : null);
    setRefreshing(false);
  }

  const refreshAll = useLatest(() => void loadConfig().then(refreshSpend));
  useEffect(() => refreshAll.current(), [refreshAll]);
  useWindowFocus(() => refreshAll.current());

  function showFailure(error: unknown, fallback: string) {
    setTestResult({ ok: false, message: errorText(error, fallback), balance: null });
  }

  async function saveCredentials(): Promise<boolean> {
    try {
      await invoke("set_dataforseo_credentials", { login: login.trim(), password: password.trim() });
    } catch (error) {
      showFailure(error, "Failed to save credentials");
      return false;
    }
    toast.success("Credentials saved");
    setPassword("");
    setTestResult(null);
    await Promise.all([loadConfig(), loadSpend()]);
    return true;
  }

  async function test() {
    try {
      const result = await invoke("test_dataforseo");
      setTestResult(result);
      setBalance(balanceOf(result));
    } catch (error) {
      showFailure(error, "Connection test failed");
    }
  }

  async function saveAndTest() {
    const changed = password.trim() !== "" || login.trim() !== savedLogin;
    setStatus(changed ? "saving" : "testing");
    if (!changed || (await saveCredentials())) await test();
    setStatus("idle");
  }

  return {
    hasPassword,
    login,
    setLogin,
    password,
    setPassword,
    status,
    testResult,
    saveAndTest,
    spend,
    balance,
    refreshing,
    refreshSpend: () => refreshSpend(hasPassword),
  };
}

export type DataForSeoAccount = ReturnType<typeof useDataForSeoAccount>;

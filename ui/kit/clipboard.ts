import { toast } from "sonner";

const plainFailure = { log: "Clipboard write failed:", toast: "Failed to copy" };

/** Copies a text and tells the user how that went. */
export async function copyText(text: string, success: string, failure = plainFailure): Promise<void> {
  if (!text) return;
  try {
    await navigator.clipboard.writeText(text);
    toast.success(success);
  } catch (error) {
    console.error(failure.log, error);
    toast.error(failure.toast);
  }
}

import clsx from "clsx";
import { ChevronRight, Copy } from "lucide-react";
import type { ReactNode } from "react";
import { Button, copyText } from "../../kit";

export const codeBoxClass =
  "min-w-0 rounded-xl border border-dark-700 bg-dark-950 px-4 py-2.5 font-code text-[13px] leading-5 text-gray-200";
export const adviceClass = "text-xs leading-relaxed text-amber-400";

/** Beside a copy button that stays disabled while there is no token. */
export function tokenFirstAdvice(what: "prompt" | "config"): string {
  return `Generate a token first; this ${what} needs a real one to connect.`;
}

export function Block({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold text-gray-200">{title}</h3>
      {children}
    </section>
  );
}

export function Disclosure({ title, children }: { title: string; children: ReactNode }) {
  return (
    <details className="group rounded-xl border border-dark-700">
      <summary className="flex cursor-pointer items-center gap-2 rounded-xl px-4 py-3 text-sm font-semibold text-gray-300 hover:text-white">
        <ChevronRight aria-hidden size={16} className="transition-transform group-open:rotate-90" />
        {title}
      </summary>
      <div className="flex flex-col gap-4 border-t border-dark-700 p-4">{children}</div>
    </details>
  );
}

interface CopyButtonProps {
  /** Without a text the button is disabled. */
  text: string | null | undefined;
  /** What the toast calls the text. */
  name: string;
  label?: string;
  variant?: "primary" | "secondary";
}

export function CopyButton({ text, name, label = "Copy", variant = "secondary" }: CopyButtonProps) {
  return (
    <Button
      variant={variant}
      className="w-fit"
      disabled={!text}
      onClick={() => copyText(text ?? "", `${name} copied`)}
    >
      <Copy aria-hidden size={14} /> {label}
    </Button>
  );
}

/** One line of code beside the button that copies it. */
export function CopyableLine({ shown, ...copy }: CopyButtonProps & { shown: string }) {
  return (
    <div className="flex items-start gap-2">
      <code className={clsx(codeBoxClass, "flex-1 break-all")}>{shown}</code>
      <CopyButton {...copy} />
    </div>
  );
}

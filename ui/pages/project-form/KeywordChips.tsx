import clsx from "clsx";
import { X } from "lucide-react";
import { useRef, useState, type ClipboardEvent, type KeyboardEvent } from "react";
import { keywordSeparator, mergeKeywords, splitKeywords } from "./keywords";

interface KeywordChipsProps {
  id: string;
  keywords: string[];
  onChange(keywords: string[]): void;
  isInvalid: boolean;
  placeholder: string;
}

export function KeywordChips({ id, keywords, onChange, isInvalid, placeholder }: KeywordChipsProps) {
  const [typed, setTyped] = useState("");
  const field = useRef<HTMLInputElement>(null);

  function commit(text: string) {
    const merged = mergeKeywords(keywords, splitKeywords(text));
    setTyped("");
    if (merged.length > keywords.length) onChange(merged);
  }

  function onKeyDown(event: KeyboardEvent) {
    if (event.nativeEvent.isComposing) return;
    if (event.key === "Enter" && typed.trim()) {
      event.preventDefault();
      commit(typed);
    } else if (event.key === "Backspace" && typed === "" && keywords.length > 0) {
      onChange(keywords.slice(0, -1));
    }
  }

  function onPaste(event: ClipboardEvent) {
    const pasted = event.clipboardData.getData("text");
    if (!keywordSeparator.test(pasted)) return;
    event.preventDefault();
    commit(typed + pasted);
  }

  return (
    <div
      onClick={() => field.current?.focus()}
      className={clsx(
        "flex min-h-[46px] cursor-text flex-wrap items-center gap-1.5 rounded-xl border bg-dark-950 px-2.5 py-2 transition-colors focus-within:ring-1",
        isInvalid
          ? "border-rank-bad ring-rank-bad/20"
          : "border-dark-700 ring-korva-500 focus-within:border-korva-500",
      )}
    >
      {keywords.map((keyword) => (
        <span
          key={keyword}
          className="flex max-w-xs items-center gap-1 rounded-lg border border-korva-500/20 bg-korva-500/10 py-0.5 pl-2.5 pr-1 text-sm text-korva-400"
        >
          <span className="truncate">{keyword}</span>
          <button
            type="button"
            aria-label={`Remove keyword ${keyword}`}
            title="Remove"
            className="rounded p-0.5 hover:bg-korva-500/20"
            onClick={() => onChange(keywords.filter((other) => other !== keyword))}
          >
            <X aria-hidden size={14} />
          </button>
        </span>
      ))}
      <input
        ref={field}
        id={id}
        aria-invalid={isInvalid}
        value={typed}
        placeholder={keywords.length === 0 ? placeholder : "Add another"}
        className="min-w-[8rem] flex-1 bg-transparent px-1.5 text-sm text-gray-100 !ring-0 !ring-offset-0 placeholder:text-gray-500"
        onChange={({ target }) =>
          target.value.includes(",") ? commit(target.value) : setTyped(target.value)
        }
        onKeyDown={onKeyDown}
        onPaste={onPaste}
        onBlur={() => commit(typed)}
      />
    </div>
  );
}

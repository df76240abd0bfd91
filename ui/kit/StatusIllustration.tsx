import clsx from "clsx";
import logo from "../assets/logo.svg";
import search from "../assets/search.svg";
import welcome from "../assets/welcome.svg";

const sizes = { sm: "h-16 w-16", md: "h-24 w-24", lg: "h-32 w-32" };
const plainTile = "border border-dark-700 shadow-surface";

const tiles = {
  empty: { halo: "bg-korva-500/5", tile: plainTile, picture: search, fit: "w-3/5 opacity-80" },
  loading: {
    halo: "animate-pulse bg-korva-500/10",
    tile: plainTile,
    picture: logo,
    fit: "w-full animate-pulse",
  },
  success: {
    halo: "animate-bounce-spring bg-korva-500/20",
    tile: "border-2 border-korva-500/20 shadow-glow-sm",
    picture: logo,
    fit: "w-full",
  },
};

interface StatusIllustrationProps {
  state: keyof typeof tiles | "thinking";
  size?: keyof typeof sizes;
  message?: string;
  className?: string;
}

export function StatusIllustration({ state, size = "md", message, className }: StatusIllustrationProps) {
  return (
    <div className={clsx("flex flex-col items-center gap-4", className)}>
      {state === "thinking" ? (
        <img src={welcome} alt="" className="w-72" />
      ) : (
        <div className={clsx("relative", sizes[size])}>
          <div className={clsx("absolute -inset-2 rounded-full blur-xl", tiles[state].halo)} />
          <div
            className={clsx(
              "relative flex h-full items-center justify-center overflow-hidden rounded-3xl bg-dark-800",
              tiles[state].tile,
            )}
          >
            <img src={tiles[state].picture} alt="" className={tiles[state].fit} />
          </div>
        </div>
      )}
      {message && <p className="max-w-sm text-center font-medium">{message}</p>}
    </div>
  );
}

import type { Config } from "tailwindcss";

const gridLine = "#1E2330";

/** The design tokens. The neutral and signal palettes (gray, amber, red, ...) are Tailwind's own. */
export default {
  content: ["./ui/**/*.{ts,tsx}"],
  // The variables that shadows, rings, transforms and filters build on are set only on the elements that use them,
  // not on every element: on every element, each needs a style of its own, which doubles the work of styling a
  // long list of cards.
  experimental: { optimizeUniversalDefaults: true },
  theme: {
    extend: {
      colors: {
        dark: { 600: "#2A3042", 700: gridLine, 800: "#151921", 900: "#0B0E14", 950: "#05070A" },
        korva: { 300: "#4DFFB4", 400: "#00FF94", 500: "#00D67E" },
        rank: { top3: "#00FF94", bad: "#FF3333" },
        accent: { blue: "#2D7FF9" },
      },
      fontFamily: {
        sans: ["Inter", "system-ui", "sans-serif"],
        display: ['"Plus Jakarta Sans"', "system-ui", "sans-serif"],
        mono: ["Outfit", "monospace"],
        // Fixed-pitch, for text whose indentation matters.
        code: ["ui-monospace", "Menlo", '"DejaVu Sans Mono"', "monospace"],
      },
      boxShadow: {
        "glow-sm": "0 0 10px rgba(0, 255, 148, 0.2)",
        "glow-md": "0 0 20px rgba(0, 255, 148, 0.3)",
        surface: "0 4px 12px rgba(0, 0, 0, 0.2)",
        panel: "0 8px 32px rgba(0, 0, 0, 0.4)",
      },
      // One gradient that repeats by itself for each direction, across the whole box: the same lines drawn as tiles
      // of one line each cost the rasteriser a draw per tile, and so a full window's worth at every repaint.
      // "bg-grid" sets the spacing (index.css); without it there is one line at the left and one at the top.
      backgroundImage: {
        "grid-pattern": ["right", "bottom"]
          .map(
            (side) =>
              `repeating-linear-gradient(to ${side}, ${gridLine} 0 1px, transparent 1px var(--grid-spacing, 100%))`,
          )
          .join(", "),
      },
      keyframes: {
        "bounce-spring": {
          "0%": { transform: "scale(0)" },
          "70%": { transform: "scale(1.1)" },
          "100%": { transform: "scale(1)" },
        },
        "fade-in-up": {
          from: { opacity: "0", transform: "translateY(10px)" },
          to: { opacity: "1", transform: "none" },
        },
      },
      animation: {
        "bounce-spring": "bounce-spring 0.5s cubic-bezier(0.34, 1.56, 0.64, 1)",
        "fade-in-up": "fade-in-up 0.5s ease-out backwards",
      },
    },
  },
} satisfies Config;

import react from "@vitejs/plugin-react";
import autoprefixer from "autoprefixer";
import tailwindcss from "tailwindcss";
import { defineConfig } from "vite";
import theme from "./ui/styles/theme";

export default defineConfig({
  root: "ui",
  plugins: [react()],
  css: {
    postcss: { plugins: [tailwindcss(theme), autoprefixer({ overrideBrowserslist: ["chrome 102"] })] },
  },
  server: { port: 1422, strictPort: true },
  build: {
    // The oldest web view that the program runs in.
    target: "chrome102",
    outDir: "../build/ui",
    emptyOutDir: true,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
  },
});

import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    projects: [
      {
        esbuild: { jsx: "automatic" },
        test: {
          name: "ui",
          include: ["ui/**/*.test.{ts,tsx}"],
          environment: "jsdom",
          setupFiles: ["ui/testing/setup.ts"],
          testTimeout: 30_000,
        },
      },
    ],
  },
});

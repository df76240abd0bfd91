import { defineConfig } from "vitest/config";

// For whatever runs the real program. The time limits only end a test that hangs.
const realProgram = {
  globalSetup: ["tests/e2e/support/require-isolation.ts"],
  testTimeout: 240_000,
  hookTimeout: 120_000,
  expect: { poll: { timeout: 60_000 } },
};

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
      { test: { ...realProgram, name: "e2e", include: ["tests/e2e/**/*.test.ts"] } },
      { test: { ...realProgram, name: "faults", include: ["tests/faults/*.test.ts"], testTimeout: 900_000 } },
      { test: { ...realProgram, name: "bench", include: ["bench/*_bench.ts"], testTimeout: 900_000 } },
    ],
  },
});

import reactHooks from "eslint-plugin-react-hooks";
import typescript from "typescript-eslint";

// Each folder of ui/ may import only from the folders listed before it.
const layers = ["api", "styles", "state", "kit", "map", "pages", "app"];

const importDirection = layers.slice(0, -1).map((layer, index) => ({
  files: [`ui/${layer}/**`],
  rules: {
    "no-restricted-imports": [
      "error",
      {
        patterns: layers.slice(index + 1).map((higher) => ({
          regex: `^(\\.\\./)+${higher}(/|$)`,
          message: `ui/${layer} must not depend on ui/${higher}.`,
        })),
      },
    ],
  },
}));

export default typescript.config(
  { ignores: ["build", "src", "templates", "shell"] },
  typescript.configs.recommended,
  {
    files: ["ui/**/*.{ts,tsx}"],
    languageOptions: { parserOptions: { projectService: true, tsconfigRootDir: process.cwd() } },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "@typescript-eslint/no-floating-promises": "error",
      "@typescript-eslint/await-thenable": "error",
      eqeqeq: ["error", "smart"],
    },
  },
  {
    files: ["ui/**"],
    ignores: ["ui/api/**", "ui/testing/**"],
    rules: {
      "no-restricted-properties": [
        "error",
        { property: "__bridge", message: "Reach the back end through ui/api." },
      ],
    },
  },
  importDirection,
);

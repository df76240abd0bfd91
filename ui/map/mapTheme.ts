/** The land colour of each basemap flavour, which a map shows wherever it has no tile. */
const earthColors = {
  light: "#e2dfda",
  dark: "#1f1f1f",
  white: "#ffffff",
  grayscale: "#cccccc",
  black: "#141414",
};

export type Flavor = keyof typeof earthColors;

/** The flavour that a stored map theme is drawn in: "dark" for anything that the renderer does not know. */
export function flavorOf(theme: string | null | undefined): Flavor {
  const name = theme?.trim() ?? "";
  return Object.hasOwn(earthColors, name) ? (name as Flavor) : "dark";
}

export function mapThemeEarthColor(flavor: Flavor): string {
  return earthColors[flavor];
}

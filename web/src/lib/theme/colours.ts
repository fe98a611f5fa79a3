/** A theme property as it is in force now, trimmed; drawings that use it redraw on a theme change. */
export function themeColour(name: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

/** A translucent colour from one of the theme's "r, g, b" properties (those ending in -rgb). */
export function themeRgba(name: string, alpha: number): string {
  return `rgba(${themeColour(name)}, ${alpha})`;
}

import { themeStore } from './themeStore.svelte';

/**
 * A theme property as it is in force now, trimmed. It reads the page's theme, so a drawing or a
 * derived value that uses it is redone when the theme changes.
 */
export function themeColour(name: string): string {
  void themeStore.resolved;
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

/** A translucent colour from one of the theme's "r, g, b" properties (those ending in -rgb). */
export function themeRgba(name: string, alpha: number): string {
  return `rgba(${themeColour(name)}, ${alpha})`;
}

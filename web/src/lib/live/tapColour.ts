import { TAPS } from '../counts';
import { themeColour } from '../theme/colours';

const channels = (name: string) => themeColour(name).split(',').map(Number);

/**
 * The colour of item i of n as "r, g, b": from the theme's --heat-pos for the first to --heat-neg
 * for the last. With four taps, tap A has the accent colour and tap D the second accent.
 */
export function tapColour(i: number, n = TAPS): string {
  const p = channels('--heat-pos');
  const q = channels('--heat-neg');
  const f = n > 1 ? i / (n - 1) : 0;
  return p.map((c, k) => Math.round(c + (q[k] - c) * f)).join(', ');
}

/**
 * Tap t's colour as a CSS colour. It follows the theme, as tapColour reads the theme's
 * properties.
 */
export const tapCss = (t: number): string => `rgb(${tapColour(t)})`;

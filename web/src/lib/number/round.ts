/**
 * Rounds to the nearest whole number, halves away from zero: -12.5 gives -13 where Math.round
 * gives -12. Never gives -0, so a rounded value prints and serialises as 0.
 */
export function round(value: number): number {
  return Math.sign(value) * Math.round(Math.abs(value)) + 0;
}

/** Rounds to the given number of decimals, halves away from zero. */
export function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return round(value * scale) / scale;
}

/** Rounds to the given number of significant digits, halves away from zero. */
export function roundSignificant(value: number, digits: number): number {
  if (value === 0 || !Number.isFinite(value)) return value;
  const decimals = digits - 1 - Math.floor(Math.log10(Math.abs(value)));
  return decimals >= 0 ? roundTo(value, decimals) : round(value / 10 ** -decimals) * 10 ** -decimals;
}

export function clamp(value: number, low: number, high: number): number {
  return Math.min(high, Math.max(low, value));
}

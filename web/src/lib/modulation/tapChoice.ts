/** A tap as the value of a choice in a list of taps: "source:tap". */
export const tapChoice = (from: number, tap: number): string => `${from}:${tap}`;

/** The tap a choice's value names. */
export function parseTapChoice(value: string): { from: number; tap: number } {
  const [from, tap] = value.split(':').map(Number);
  return { from, tap };
}

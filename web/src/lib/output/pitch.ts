const noteNames = ['C', 'C♯', 'D', 'E♭', 'E', 'F', 'F♯', 'G', 'A♭', 'A', 'B♭', 'B'];

/** The MIDI note nearest a pitch in volts (0 V is middle C, C4). */
export function noteName(volts: number): string {
  const n = Math.max(0, Math.min(127, Math.round(60 + 12 * volts)));
  return `${noteNames[n % 12]}${Math.floor(n / 12) - 1}`;
}

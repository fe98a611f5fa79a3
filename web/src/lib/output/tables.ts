/** Hold lengths of a sampled output, in beats. */
export const holdLengths: readonly { label: string; beats: number }[] = [
  { label: '1/32', beats: 0.125 },
  { label: '1/16', beats: 0.25 },
  { label: '1/8 triplet', beats: 1 / 3 },
  { label: '1/8', beats: 0.5 },
  { label: '1/4', beats: 1 },
  { label: '1/2', beats: 2 },
  { label: '1 bar', beats: 4 },
  { label: '2 bars', beats: 8 },
];

/** Pulses per quarter note of a clock output. */
export const clockRates: readonly { label: string; ppqn: number }[] = [
  { label: '24 ppqn', ppqn: 24 },
  { label: '48 ppqn', ppqn: 48 },
  { label: '4 ppqn (sixteenths)', ppqn: 4 },
  { label: '2 ppqn (eighths)', ppqn: 2 },
  { label: '1 ppqn (quarters)', ppqn: 1 },
  { label: 'Half notes', ppqn: 0.5 },
  { label: 'Bars (4/4)', ppqn: 0.25 },
];

export type VoltRange = readonly [number, number];

/** The pitch spans of a note output, in volts (0 V is C4). */
export const noteRanges: readonly { label: string; volts: VoltRange }[] = [
  { label: 'C4 to C5 (1 octave)', volts: [0, 1] },
  { label: 'C3 to C5 (2 octaves)', volts: [-1, 1] },
  { label: 'C2 to C6 (4 octaves)', volts: [-2, 2] },
  { label: 'C1 to C7 (6 octaves)', volts: [-3, 3] },
];

export const voltRanges: readonly { label: string; volts: VoltRange }[] = [
  { label: '±5 V', volts: [-5, 5] },
  { label: '±10 V', volts: [-10, 10] },
  { label: '0 to 5 V', volts: [0, 5] },
  { label: '0 to 8 V', volts: [0, 8] },
  { label: '0 to 10 V', volts: [0, 10] },
  { label: '±2.5 V', volts: [-2.5, 2.5] },
];

export const noteNames = ['C', 'C♯', 'D', 'E♭', 'E', 'F', 'F♯', 'G', 'A♭', 'A', 'B♭', 'B'] as const;

export type ScaleId =
  | 'chromatic'
  | 'major'
  | 'minor'
  | 'harmonicMinor'
  | 'dorian'
  | 'phrygian'
  | 'lydian'
  | 'mixolydian'
  | 'pentatonicMajor'
  | 'pentatonicMinor'
  | 'blues'
  | 'wholeTone'
  | 'scala';

const chromatic = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11];

/** The named scales in list order, with their steps in semitones above the root. */
export const scaleTable: readonly { id: ScaleId; label: string; steps: readonly number[] }[] = [
  { id: 'chromatic', label: 'Chromatic', steps: chromatic },
  { id: 'major', label: 'Major', steps: [0, 2, 4, 5, 7, 9, 11] },
  { id: 'minor', label: 'Minor', steps: [0, 2, 3, 5, 7, 8, 10] },
  { id: 'harmonicMinor', label: 'Harmonic minor', steps: [0, 2, 3, 5, 7, 8, 11] },
  { id: 'dorian', label: 'Dorian', steps: [0, 2, 3, 5, 7, 9, 10] },
  { id: 'phrygian', label: 'Phrygian', steps: [0, 1, 3, 5, 7, 8, 10] },
  { id: 'lydian', label: 'Lydian', steps: [0, 2, 4, 6, 7, 9, 11] },
  { id: 'mixolydian', label: 'Mixolydian', steps: [0, 2, 4, 5, 7, 9, 10] },
  { id: 'pentatonicMajor', label: 'Pentatonic major', steps: [0, 2, 4, 7, 9] },
  { id: 'pentatonicMinor', label: 'Pentatonic minor', steps: [0, 3, 5, 7, 10] },
  { id: 'blues', label: 'Blues', steps: [0, 3, 5, 6, 7, 10] },
  { id: 'wholeTone', label: 'Whole tone', steps: [0, 2, 4, 6, 8, 10] },
];

/** The steps of a scale; a Scala scale without a usable tuning is chromatic. */
export function scaleSteps(scale: string): readonly number[] {
  return scaleTable.find((entry) => entry.id === scale)?.steps ?? chromatic;
}

import { clamp, round } from '../number/round';
import type { Quantize, Tuning } from '../patch/types';
import { noteNames, scaleSteps } from './tables';

// Pitch is in volts at 1 V per octave; 0 V is C4 (MIDI note 60).

/** One octave (or Scala period) of a scale: note positions in volts above the root, from 0. */
export interface ScaleNotes {
  notes: number[];
  period: number;
}

const positive = (value: number, period: number) => ((value % period) + period) % period;

/** The MIDI note nearest to a pitch, named with its octave: C4 for 0 V, A♭2 for -1.333 V. */
export function noteName(volts: number): string {
  const n = clamp(round(60 + 12 * volts), 0, 127);
  return `${noteNames[n % 12]}${Math.floor(n / 12) - 1}`;
}

/** The name of the nearest semitone, without the octave. */
export function pitchClass(volts: number): string {
  return noteNames[positive(round(12 * volts), 12)];
}

/**
 * The notes of a Scala tuning: the root, then every distinct step of the first 128 that lies
 * inside the period (the last step). None when the last step does not rise above the root.
 */
export function scalaNotes(tuning: Tuning): ScaleNotes | null {
  const last = tuning.cents[tuning.cents.length - 1];
  if (!(last > 0)) return null;
  const period = last / 1200;
  const inside = tuning.cents
    .slice(0, 128)
    .map((cents) => cents / 1200)
    .filter((note) => note > 0 && note < period);
  return { notes: [0, ...[...new Set(inside)].sort((a, b) => a - b)], period };
}

/** The notes a quantiser allows in one octave, or in one period of its Scala tuning. */
export function scaleNotes(quantize: Quantize): ScaleNotes {
  const tuned = quantize.scale === 'scala' && quantize.tuning ? scalaNotes(quantize.tuning) : null;
  return tuned ?? { notes: scaleSteps(quantize.scale).map((step) => step / 12), period: 1 };
}

/**
 * The nearest allowed pitch to v. The next root above starts as the best candidate and a note
 * replaces it only when strictly nearer, so a tie goes to the upper root, then to the earlier note.
 */
export function snapToScale(v: number, root: number, notes: number[], period: number): number {
  if (notes.length === 0 || !(period > 0)) return v;
  const x = v - root;
  const octave = Math.floor(x / period);
  const r = x - octave * period;
  let best = period;
  for (const note of notes) {
    if (Math.abs(note - r) < Math.abs(best - r)) best = note;
  }
  return root + octave * period + best;
}

export function quantizeVolts(v: number, quantize: Quantize): number {
  const { notes, period } = scaleNotes(quantize);
  return snapToScale(v, (quantize.root ?? 0) / 12, notes, period);
}

/**
 * Which note of the scale a pitch is nearest to, counted from 0 (the root); the root above, when
 * nearer, counts as the root.
 */
export function nearestDegree(v: number, quantize: Quantize): number {
  const { notes, period } = scaleNotes(quantize);
  const r = positive(v - (quantize.root ?? 0) / 12, period);
  let k = 0;
  notes.forEach((note, i) => {
    if (Math.abs(note - r) < Math.abs(notes[k] - r)) k = i;
  });
  return period - r < Math.abs(notes[k] - r) ? 0 : k;
}

/** Which note of the scale a pitch plays, as "3 of 7". */
export function scaleDegree(v: number, quantize: Quantize): string {
  return `${nearestDegree(v, quantize) + 1} of ${scaleNotes(quantize).notes.length}`;
}

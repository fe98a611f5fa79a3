import { nearestNoteLength } from '../catalogue/rates';
import { noteLengths } from '../catalogue/tables';
import { round, roundSignificant, roundTo } from '../number/round';
import type { Rate } from '../patch/types';

// The source sliders run from 0 to 1 (Length over the note lengths); these map a slider position
// to the value it stands for and back, and write values as the editor shows them.

const SLOWEST_HZ = 0.01;
const SPEED_SPAN = 4000; // 0.01 Hz to 40 Hz

/** Where a free rate sits on the logarithmic Speed slider. */
export function speedPosition(hz: number): number {
  return Math.log(Math.max(SLOWEST_HZ, hz) / SLOWEST_HZ) / Math.log(SPEED_SPAN);
}

/** The rate at a Speed position, to three significant digits: 0.632 Hz at 0.5. */
export function speedAt(position: number): number {
  return roundSignificant(SLOWEST_HZ * SPEED_SPAN ** position, 3);
}

/** Where a smoothing time sits on the square-law Smooth slider, which reaches 2 s. */
export function smoothPosition(seconds: number): number {
  return Math.sqrt(seconds / 2);
}

export function smoothAt(position: number): number {
  return roundTo(2 * position * position, 3);
}

export function smoothText(seconds: number): string {
  return seconds < 1 ? `${round(seconds * 1000)} ms` : `${seconds.toFixed(2)} s`;
}

export const degreesText = (phase: number) => `${round(phase * 360)}°`;

/** A rate switched between Free and Clocked, keeping its speed as near as the tempo allows. */
export function switchedRate(rate: Rate, mode: Rate['mode'], tempo: number): Rate {
  if (rate.mode === mode) return rate;
  const beatsPerSecond = tempo / 60;
  return rate.mode === 'free'
    ? { mode: 'sync', beats: noteLengths[nearestNoteLength(beatsPerSecond / rate.hz)].beats }
    : { mode: 'free', hz: beatsPerSecond / rate.beats };
}

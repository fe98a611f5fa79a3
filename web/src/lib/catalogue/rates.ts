import { noteLengths } from './tables';

/** A free rate as the page writes it: two decimals below 1 Hz, one from 1 Hz up. */
export function hzText(hz: number): string {
  return `${hz.toFixed(hz < 1 ? 2 : 1)} Hz`;
}

/** The note length nearest to a number of beats by ratio; a tie goes to the longer one. */
export function nearestNoteLength(beats: number): number {
  let best = 0;
  noteLengths.forEach((length, i) => {
    if (Math.abs(Math.log(beats / length.beats)) < Math.abs(Math.log(beats / noteLengths[best].beats))) {
      best = i;
    }
  });
  return best;
}

import { FRAME_VALUES } from '../counts';

/** Values each history keeps; index length - 1 is the newest. */
export const HISTORY_LENGTH = 1000;

/**
 * Shifts the newest frames of one column of a trace into a history, in place: the oldest values
 * drop off the start. Of more frames than the history holds, only the newest are kept.
 */
export function appendTrace(
  history: Float32Array,
  trace: ArrayLike<number | null>,
  frames: number,
  column: number,
): void {
  const k = Math.min(frames, history.length);
  history.copyWithin(0, k);
  const start = history.length - k;
  for (let a = 0; a < k; a++) {
    history[start + a] = trace[(frames - k + a) * FRAME_VALUES + column] ?? 0;
  }
}

import { expect, test } from 'vitest';
import { FRAME_VALUES } from '../counts';
import { appendTrace } from './trace';

/** A trace of whole frames in which column c of frame f holds f + c / 1000. */
const traceOf = (frames: number, extra = 0) =>
  Array.from({ length: frames * FRAME_VALUES + extra }, (_, i) =>
    Math.floor(i / FRAME_VALUES) + (i % FRAME_VALUES) / 1000,
  );

test('shifts the newest frames of a column in at the end', () => {
  const history = new Float32Array([9, 8, 7, 6, 5]);
  appendTrace(history, traceOf(2), 2, 3);
  expect([...history]).toEqual([7, 6, 5, Math.fround(0.003), Math.fround(1.003)]);
});

test('of more frames than the history holds only the newest are kept', () => {
  const history = new Float32Array(4);
  appendTrace(history, traceOf(6), 6, 0);
  expect([...history]).toEqual([2, 3, 4, 5]);
});

test('values the plug-in could not write as numbers count as 0', () => {
  const history = new Float32Array(2).fill(5);
  appendTrace(history, [null, ...traceOf(1).slice(1)], 1, 0);
  expect([...history]).toEqual([5, 0]);
});

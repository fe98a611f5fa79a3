import { describe, expect, test } from 'vitest';
import { noteLengths } from '../catalogue/tables';
import { hzText, nearestNoteLength } from '../catalogue/rates';
import {
  degreesText,
  smoothAt,
  smoothPosition,
  smoothText,
  speedAt,
  speedPosition,
  switchedRate,
} from './scales';

describe('the Speed slider', () => {
  test.each([
    [0, 0.01],
    [0.5, 0.632],
    [1, 40],
    [0.25, 0.0795],
  ])('at %d gives %d Hz', (position, hz) => {
    expect(speedAt(position)).toBe(hz);
  });

  test.each([
    [0.005, 0],
    [0.01, 0],
    [40, 1],
  ])('shows %d Hz at %d', (hz, position) => {
    expect(speedPosition(hz)).toBeCloseTo(position, 12);
  });

  test.each([
    [0.632, '0.63 Hz'],
    [0.999, '1.00 Hz'],
    [1, '1.0 Hz'],
    [12.5, '12.5 Hz'],
  ])('%d Hz reads %s', (hz, text) => {
    expect(hzText(hz)).toBe(text);
  });
});

describe('the Smooth slider', () => {
  test.each([
    [0.5, 0.5, '500 ms'],
    [1, 2, '2.00 s'],
    [0, 0, '0 ms'],
    [0.1, 0.02, '20 ms'],
    [0.75, 1.125, '1.13 s'],
  ])('at %d gives %d s and reads %s', (position, seconds, text) => {
    expect(smoothAt(position)).toBe(seconds);
    expect(smoothText(seconds)).toBe(text);
    expect(smoothPosition(seconds)).toBeCloseTo(position, 12);
  });
});

test.each([
  [0.25, '90°'],
  [0.9999, '360°'],
  [0.00138, '0°'],
  [0.00139, '1°'],
])('a phase of %d reads %s', (phase, text) => {
  expect(degreesText(phase)).toBe(text);
});

describe('switching the rate', () => {
  test.each([
    [2, 120, 1, '1/4'],
    [0.37, 120, 4, '1 bar'],
    [0.5, 90, 4, '1 bar'],
  ])('%d Hz at tempo %d becomes %d beats (%s)', (hz, tempo, beats, label) => {
    const clocked = switchedRate({ mode: 'free', hz }, 'sync', tempo);
    expect(clocked).toEqual({ mode: 'sync', beats });
    expect(noteLengths[nearestNoteLength(beats)].label).toBe(label);
  });

  test('1 beat at tempo 120 becomes 2 Hz, and a rate already in the mode stays', () => {
    expect(switchedRate({ mode: 'sync', beats: 1 }, 'free', 120)).toEqual({ mode: 'free', hz: 2 });
    const free = { mode: 'free', hz: 3 } as const;
    expect(switchedRate(free, 'free', 120)).toBe(free);
  });

  test.each([
    [3, '1 bar'],
    [2.8, '1/2'],
    [0.7, '1/4T'],
    [Math.sqrt(32 * 16), '8 bars'],
  ])('%d beats are nearest to %s (a tie goes to the longer)', (beats, label) => {
    expect(noteLengths[nearestNoteLength(beats)].label).toBe(label);
  });
});

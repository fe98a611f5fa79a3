import { describe, expect, test } from 'vitest';
import type { Quantize } from '../patch/types';
import {
  noteName,
  pitchClass,
  quantizeVolts,
  scalaNotes,
  scaleDegree,
  scaleNotes,
  snapToScale,
} from './pitch';

const major: Quantize = { scale: 'major', root: 0 };
const majorNotes = scaleNotes(major).notes;

describe('note names', () => {
  test.each([
    [0, 'C4'],
    [-1.333, 'A♭2'],
    [1 / 12, 'C♯4'],
    [-1 / 12, 'B3'],
    [1, 'C5'],
    [-6, 'C-1'],
    [10, 'G9'],
  ])('%d V is %s', (volts, name) => {
    expect(noteName(volts)).toBe(name);
  });

  test.each([
    [0, 'C'],
    [-1 / 12, 'B'],
    [-1.333, 'A♭'],
    [3 / 12 + 2, 'E♭'],
    [-25 / 12, 'B'],
  ])('%d V has the pitch class %s', (volts, name) => {
    expect(pitchClass(volts)).toBe(name);
  });
});

describe('snapping to a scale', () => {
  test.each([
    ['half a semitone above the root goes down to it', 0.04, 0],
    ['just below the upper root goes up to it', 0.96, 1],
    ['a pitch between C and D goes to the lower note', 1 / 12, 0],
    ['below the root snaps within the octave under it', -0.04, 0],
    ['F♯ lies between F and G and takes F', 6 / 12, 5 / 12],
    ['two octaves up', 2 + 4.2 / 12, 2 + 4 / 12],
  ])('%s', (_, v, expected) => {
    expect(snapToScale(v, 0, majorNotes, 1)).toBeCloseTo(expected, 12);
  });

  test('a tie with the upper root goes to the root', () => {
    expect(snapToScale(0.75, 0, [0, 0.5], 1)).toBe(1);
  });

  test('no notes or no period leaves the pitch as it is', () => {
    expect(snapToScale(0.3, 0, [], 1)).toBe(0.3);
    expect(snapToScale(0.3, 0, [0, 0.5], 0)).toBe(0.3);
  });

  test('a quantiser snaps around its root', () => {
    // D major has C♯ and B round C.
    expect(quantizeVolts(0.04, { scale: 'major', root: 2 })).toBeCloseTo(1 / 12, 12);
    expect(quantizeVolts(-0.04, { scale: 'major', root: 2 })).toBeCloseTo(-1 / 12, 12);
    expect(quantizeVolts(0.04, major)).toBe(0);
  });
});

describe('Scala tunings', () => {
  test('the notes are the distinct steps inside the period, ascending, after the root', () => {
    const tuned = scalaNotes({ name: 'odd', cents: [700, 300, 300, 1200, 1500] });
    expect(tuned?.period).toBe(1.25);
    expect(tuned?.notes).toEqual([0, 0.25, 700 / 1200, 1]);
  });

  test('only the first 128 steps count', () => {
    const cents = [...Array.from({ length: 130 }, (_, k) => k + 1), 1200];
    expect(scalaNotes({ cents })?.notes).toHaveLength(129);
  });

  test.each([[[100, 200, 0]], [[-5]], [[]]])('a tuning ending in %j has no notes', (cents) => {
    expect(scalaNotes({ name: 'flat', cents })).toBeNull();
  });

  test.each([
    ['no tuning', { scale: 'scala' } as Quantize],
    ['a tuning without notes', { scale: 'scala', tuning: { name: 'x', cents: [0] } } as Quantize],
  ])('a Scala scale with %s is chromatic', (_, quantize) => {
    const { notes, period } = scaleNotes(quantize);
    expect(period).toBe(1);
    expect(notes.map((note) => note * 12)).toEqual([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]);
  });

  test('a Scala scale with a tuning uses its notes', () => {
    expect(scaleNotes({ scale: 'scala', tuning: { cents: [600, 1200] } })).toEqual({
      notes: [0, 0.5],
      period: 1,
    });
  });
});

describe('scale degrees', () => {
  test.each([
    [4 / 12, '3 of 7'],
    [0.98, '1 of 7'],
    [-1 + 7 / 12, '5 of 7'],
    [11 / 12, '7 of 7'],
  ])('%d V in C major is note %s', (volts, degree) => {
    expect(scaleDegree(volts, major)).toBe(degree);
  });

  test('counts from the root and in a Scala period', () => {
    expect(scaleDegree(2 / 12, { scale: 'major', root: 2 })).toBe('1 of 7');
    expect(scaleDegree(0.9, { scale: 'scala', tuning: { cents: [500, 1000, 1500] } })).toBe('3 of 3');
  });
});

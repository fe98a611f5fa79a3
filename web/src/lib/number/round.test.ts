import { describe, expect, test } from 'vitest';
import { clamp, round, roundSignificant, roundTo } from './round';

describe('round', () => {
  test.each([
    [2.5, 3],
    [-12.5, -13],
    [-0.4, 0],
    [0.49, 0],
    [-2.51, -3],
    [7, 7],
  ])('%d rounds to %d, halves away from zero', (value, expected) => {
    expect(Object.is(round(value), expected)).toBe(true);
  });

  test.each([
    [0.254, 2, 0.25],
    [-0.125, 2, -0.13],
    [0.125, 2, 0.13],
    [0.5, 3, 0.5],
    [0.2456, 3, 0.246],
  ])('%d to %d decimals is %d', (value, decimals, expected) => {
    expect(roundTo(value, decimals)).toBe(expected);
  });

  test.each([
    [0.6324555, 0.632],
    [39.9999, 40],
    [1234.5, 1230],
    [0.0100001, 0.01],
    [0, 0],
  ])('%d to three significant digits is %d', (value, expected) => {
    expect(roundSignificant(value, 3)).toBe(expected);
  });

  test('clamp limits to the range', () => {
    expect([clamp(-2, -1, 1), clamp(0.3, -1, 1), clamp(5, 0, 1)]).toEqual([-1, 0.3, 1]);
  });
});

import { afterEach, expect, test } from 'vitest';
import { tapColour, tapCss } from './tapColour';

afterEach(() => document.documentElement.removeAttribute('style'));

test('in the midnight theme the taps run from the accent to the second accent', () => {
  const root = document.documentElement.style;
  root.setProperty('--heat-pos', '94, 240, 192');
  root.setProperty('--heat-neg', '255, 180, 84');
  expect([0, 1, 2, 3].map((t) => tapColour(t))).toEqual([
    '94, 240, 192',
    '148, 220, 156',
    '201, 200, 120',
    '255, 180, 84',
  ]);
  expect(tapColour(0, 1)).toBe('94, 240, 192');
  expect(tapColour(1, 3)).toBe('175, 210, 138');
});

test('a tap’s CSS colour is its theme colour as rgb()', () => {
  document.documentElement.style.setProperty('--heat-pos', '94, 240, 192');
  document.documentElement.style.setProperty('--heat-neg', '255, 180, 84');
  expect(tapCss(3)).toBe('rgb(255, 180, 84)');
});

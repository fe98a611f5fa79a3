import { expect, test } from 'vitest';
import { parseTapChoice, tapChoice } from './tapChoice';

test.each([
  [0, 0],
  [15, 3],
])('the choice of source %d tap %d reads back as that tap', (from, tap) => {
  expect(parseTapChoice(tapChoice(from, tap))).toEqual({ from, tap });
});

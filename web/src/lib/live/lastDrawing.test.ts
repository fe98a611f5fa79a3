import { expect, test } from 'vitest';
import { LastDrawing } from './lastDrawing';

const palette = { accent: '#fff' };
const look = [300, 104, 1, palette, false];
const history = Float32Array.from([0, 0.5, -0.25]);

test.each([
  ['the same look and values', look, [Float32Array.from(history)], false],
  ['the same values in a plain list', look, [[0, 0.5, -0.25]], false],
  ['another width', [200, 104, 1, palette, false], [history], true],
  ['another device pixel ratio', [300, 104, 2, palette, false], [history], true],
  ['an equal but new palette (the theme changed)', [300, 104, 1, { ...palette }, false], [history], true],
  ['another setting', [300, 104, 1, palette, true], [history], true],
  ['one value changed', look, [Float32Array.from([0, 0.5, -0.5])], true],
  ['a value that is not a number', look, [Float32Array.from([0, NaN, -0.25])], true],
  ['a shorter history', look, [Float32Array.from([0, 0.5])], true],
  ['a second history', look, [history, history], true],
])('after a drawing, %s differs: %s', (_, nextLook, nextHistories, expected) => {
  const last = new LastDrawing();
  expect(last.differs(look, [history])).toBe(true);
  expect(last.differs(nextLook, nextHistories)).toBe(expected);
  // What differed is the last drawing now (a value that is not a number never equals itself).
  expect(last.differs(nextLook, nextHistories)).toBe(Number.isNaN(nextHistories[0][1]));
});

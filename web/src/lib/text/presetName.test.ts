import { expect, test } from 'vitest';
import { presetNameKey, trimPresetName } from './presetName';

test.each([
  ['  Bass  ', 'Bass'],
  ['\u00a0\u2003Pad\u3000', 'Pad'],
  ['\u0085Lead\u2028', 'Lead'],
  ['\t\n Two words \r', 'Two words'],
  ['\ufeffKeep', '\ufeffKeep'],
  ['   ', ''],
])('%j trims to %j', (name, trimmed) => {
  expect(trimPresetName(name)).toBe(trimmed);
});

test.each([
  [' Bass ', 'bass', true],
  ['ΟΔΟΣ', 'οδος', true],
  ['Straße', 'STRASSE', false],
  ['Bass', 'Bass 2', false],
])('%j and %j are the same preset file: %s', (a, b, same) => {
  expect(presetNameKey(a) === presetNameKey(b)).toBe(same);
});

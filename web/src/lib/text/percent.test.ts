import { expect, test } from 'vitest';
import { percentText } from './percent';

test.each([
  [0.25, '25%'],
  [1.15, '115%'],
  [-0.125, '-13%'],
  [-0.004, '0%'],
  [0, '0%'],
])('%d reads %s', (value, text) => {
  expect(percentText(value)).toBe(text);
});

import { expect, test } from 'vitest';
import { enteredNumber } from './numberEntry';

function field(type: string, typed: string) {
  const input = document.createElement('input');
  input.type = type;
  input.value = typed;
  return input;
}

test.each([
  ['number', '12', 12],
  ['number', '-0.5', -0.5],
  ['text', ' 7 ', 7],
  ['text', '1e2', 100],
])('a %s field holding %o gives %s', (type, typed, value) => {
  const input = field(type, typed);
  expect(enteredNumber(input, 3)).toBe(value);
  expect(input.value).toBe(typed);
});

test.each([
  ['an empty number field', 'number', ''],
  ['a number field holding letters', 'number', 'abc'],
  ['a text field of spaces', 'text', '  '],
  ['a text field holding words', 'text', 'twelve'],
  ['a number too large for a double', 'text', '1e400'],
])('%s gives no number and shows the current value again', (_, type, typed) => {
  const input = field(type, typed);
  expect(enteredNumber(input, 64)).toBeNull();
  expect(input.value).toBe('64');
});

import { expect, test } from 'vitest';
import { canonicalJson } from './canonicalJson';

test('the same patch gives the same text whatever the order of its keys, at every depth', () => {
  const written = { sources: [{ shape: { kind: 'field', motion: 'rain' }, a: 0.5 }], tempo: 120 };
  const readBack = { tempo: 120, sources: [{ a: 0.5, shape: { motion: 'rain', kind: 'field' } }] };
  expect(JSON.stringify(written)).not.toBe(JSON.stringify(readBack));
  expect(canonicalJson(written)).toBe(canonicalJson(readBack));
  expect(canonicalJson(readBack)).toBe('{"sources":[{"a":0.5,"shape":{"kind":"field","motion":"rain"}}],"tempo":120}');
});

test('a changed value, or an array in another order, still differs', () => {
  expect(canonicalJson({ a: [1, 2] })).not.toBe(canonicalJson({ a: [2, 1] }));
  expect(canonicalJson({ a: 1, b: null })).not.toBe(canonicalJson({ b: null, a: 2 }));
});

import { describe, expect, test } from 'vitest';
import { defaultOutput, emptyPatch, sineTable, starterPatch } from './records';

describe('starterPatch', () => {
  const patch = starterPatch();

  test('has two sources on, driving CC 16 and 17 on channel 1, at tempo 120', () => {
    expect(patch.sources.map((s) => s.enabled).filter(Boolean)).toHaveLength(2);
    expect([patch.sources[0].enabled, patch.sources[1].enabled]).toEqual([true, true]);
    expect(patch.outputs.filter((o) => o.enabled).map((o) => [o.cc, o.channel])).toEqual([
      [16, 0],
      [17, 0],
    ]);
    expect(patch.tempo).toBe(120);
  });

  test('starts the eight starter shapes at rates growing by a quarter hertz; slots 8-15 are off sines', () => {
    expect(patch.sources.map((s) => s.shape.kind)).toEqual([
      'sine', 'triangle', 'saw', 'square', 'smoothRandom', 'sampleHold', 'morph', 'field',
      ...Array(8).fill('sine'),
    ]);
    expect(patch.sources.map((s) => (s.rate.mode === 'free' ? s.rate.hz : 0))).toEqual(
      Array.from({ length: 16 }, (_, j) => (j + 1) * 0.25),
    );
    expect(patch.sources[7].shape).toEqual({ kind: 'field' });
    expect(patch.sources.slice(2).every((s) => !s.enabled)).toBe(true);
  });

  test('routes tap A of each starter source to the output of the same number', () => {
    expect(patch.routes).toEqual(
      Array.from({ length: 8 }, (_, j) => ({ from: j, tap: 0, to: 'output', index: j, amount: 1 })),
    );
    expect(patch.outputs.map((o) => o.cc)).toEqual(Array.from({ length: 64 }, (_, i) => 16 + i));
  });

  test('takes each shape’s start values for its two controls', () => {
    const controls = patch.sources.slice(0, 8).map((s) => [s.a, s.b]);
    expect(controls).toEqual([
      [0.5, 0], [0.5, 0.5], [0.5, 0], [0.5, 0], [1, 1], [1, 0], [0, 0.5], [0.5, 0.3],
    ]);
  });
});

test('emptyPatch switches everything off and keeps the starter routes', () => {
  const patch = emptyPatch();
  expect(patch.sources.some((s) => s.enabled) || patch.outputs.some((o) => o.enabled)).toBe(false);
  expect(patch.routes).toEqual(starterPatch().routes);
});

test('a default output has no hold', () => {
  expect('hold' in defaultOutput(3)).toBe(false);
  expect(defaultOutput(3)).toMatchObject({ enabled: false, cc: 19, quantize: null, volts: [-5, 5] });
});

test('sineTable is one cycle of a sine in 64 points', () => {
  const table = sineTable();
  expect(table).toHaveLength(64);
  expect([table[0], table[16], table[48]]).toEqual([0, 1, -1]);
  expect(table[32]).toBeCloseTo(0, 12);
});

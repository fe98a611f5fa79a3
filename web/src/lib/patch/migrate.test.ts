import { describe, expect, test } from 'vitest';
import { migratePatch, unreadablePatch } from './migrate';
import { defaultOutput } from './records';

/** A small stored patch: the given sources and outputs, no routes unless given. */
const stored = (fields: Record<string, unknown>) => ({
  sources: [{ shape: { kind: 'sine' }, rate: { mode: 'free', hz: 1 } }],
  routes: [],
  outputs: [],
  ...fields,
});
const source = (fields: Record<string, unknown>) => ({
  shape: { kind: 'sine' },
  rate: { mode: 'free', hz: 1 },
  ...fields,
});

describe('migratePatch, sources', () => {
  test.each([
    ['sawDown', { shape: { kind: 'sawDown' }, depth: 0.8 }, 0.8],
    ['sawUp', { shape: { kind: 'sawUp' }, depth: 0.8 }, 0.8],
    ['sawDown without a depth', { shape: { kind: 'sawDown' } }, 1],
  ])('%s becomes a plain Saw and keeps its depth, as the plug-in reads it', (_, fields, depth) => {
    const [migrated] = migratePatch(stored({ sources: [source(fields)] })).sources;
    expect(migrated.shape).toEqual({ kind: 'saw' });
    expect(migrated.depth).toBe(depth);
  });

  test('the older chaos form names its system in the shape kind; other keys of an old saw are dropped', () => {
    const patch = migratePatch(
      stored({
        sources: [
          source({ shape: { kind: 'chaos', system: 'lorenz', speed: 2 } }),
          source({ shape: { kind: 'sawUp', curve: 3 } }),
        ],
      }),
    );
    expect(patch.sources[0].shape).toEqual({ kind: 'lorenz' });
    expect([patch.sources[0].a, patch.sources[0].b]).toEqual([0.5, 0]);
    expect(patch.sources[1].shape).toEqual({ kind: 'saw' });
  });

  test('a skew becomes control a; missing controls take the plug-in reader’s values, whatever the shape', () => {
    const patch = migratePatch(
      stored({
        sources: [
          source({ skew: 0.3 }),
          source({ shape: { kind: 'wander' } }),
          source({ a: 0.9, skew: 0.1, b: 0.2, spread: 0.5, bits: 4 }),
          source({ shape: { kind: 'field', motion: 'rain' } }),
        ],
      }),
    );
    const [skewed, wander, complete, rain] = patch.sources;
    expect(skewed).toMatchObject({ a: 0.3, b: 0, spread: 1, bits: 0 });
    expect('skew' in skewed || 'skew' in complete).toBe(false);
    expect(wander).toMatchObject({ a: 0.5, b: 0 });
    expect(complete).toMatchObject({ a: 0.9, b: 0.2, spread: 0.5, bits: 4 });
    expect(rain).toMatchObject({ a: 0.5, b: 0 });
  });

  test('a shape’s own keys take the reader’s defaults, and a motion named by a one-key object its name', () => {
    const patch = migratePatch(
      stored({
        sources: [
          source({ shape: { kind: 'field' } }),
          source({ shape: { kind: 'cvIn' } }),
          source({ shape: { kind: 'field', motion: { wave: null } } }),
          source({ shape: { kind: 'field', motion: { cells: {} } } }),
        ],
      }),
    );
    expect(patch.sources.slice(0, 4).map((s) => s.shape)).toEqual([
      { kind: 'field', motion: 'drift' },
      { kind: 'cvIn', channel: 0 },
      { kind: 'field', motion: 'wave' },
      { kind: 'field', motion: 'cells' },
    ]);
  });

  test('a source given only its shape and rate takes the plug-in reader’s defaults for the rest', () => {
    const [given] = migratePatch(stored({})).sources;
    expect(given).toEqual({
      shape: { kind: 'sine' },
      rate: { mode: 'free', hz: 1 },
      enabled: true,
      phase: 0,
      a: 0.5,
      b: 0,
      spread: 1,
      depth: 1,
      offset: 0,
      unipolar: false,
      smooth: 0,
      rough: 0,
      bits: 0,
    });
    const [kept] = migratePatch(stored({ sources: [source({ enabled: false, depth: -0.5, smooth: 0.2 })] })).sources;
    expect(kept).toMatchObject({ enabled: false, depth: -0.5, smooth: 0.2, phase: 0 });
  });

  test('fills up to 16 sources with off sines whose rate grows with the slot, and cuts longer lists', () => {
    const short = migratePatch(stored({ sources: [source({}), source({}), source({})] }));
    expect(short.sources).toHaveLength(16);
    expect(short.sources.slice(3).every((s) => !s.enabled && s.shape.kind === 'sine')).toBe(true);
    expect(short.sources.slice(3).map((s) => (s.rate.mode === 'free' ? s.rate.hz : 0))).toEqual(
      Array.from({ length: 13 }, (_, k) => 1 + k * 0.25),
    );
    const long = migratePatch(stored({ sources: Array.from({ length: 20 }, () => source({})) }));
    expect(long.sources).toHaveLength(16);
  });
});

describe('migratePatch, routes, outputs and tempo', () => {
  test('gives every route a tap, moves skew routes to control a and names targets and parameters', () => {
    const patch = migratePatch(
      stored({
        routes: [
          { from: 0, to: 'source', index: 0, param: 'skew', amount: 0.5 },
          { from: 0, to: 1, index: 40, amount: 1 },
          { from: 0, to: 0, index: 0, param: { depth: {} }, amount: 1 },
          { from: 0, to: 'source', index: 0, param: { rough: null }, amount: 1 },
        ],
      }),
    );
    expect(patch.routes).toEqual([
      { from: 0, tap: 0, to: 'source', index: 0, param: 'a', amount: 0.5 },
      { from: 0, tap: 0, to: 'output', index: 40, amount: 1 },
      { from: 0, tap: 0, to: 'source', index: 0, param: 'depth', amount: 1 },
      { from: 0, tap: 0, to: 'source', index: 0, param: 'rough', amount: 1 },
    ]);
  });

  test('keeps only the routes the engine keeps: between slots and taps that exist', () => {
    const route = (fields: Record<string, unknown>) => ({ from: 0, tap: 0, amount: 1, ...fields });
    const kept = [
      route({ from: 15, tap: 3, to: 'output', index: 63 }),
      route({ to: 'source', index: 15, param: 'depth' }),
    ];
    const patch = migratePatch(
      stored({
        routes: [
          route({ from: 16, to: 'output', index: 0 }),
          kept[0],
          route({ to: 'output', index: 64 }),
          route({ tap: 4, to: 'output', index: 0 }),
          route({ to: 'source', index: 16, param: 'depth' }),
          kept[1],
        ],
      }),
    );
    expect(patch.routes).toEqual(kept);
  });

  test('makes 64 outputs: each given output keeps its keys and plays as the plug-in read it, the rest are off', () => {
    const outputs = [
      { cc: 20 },
      { cc: 99, enabled: false, dest: { kind: 'midiNote' }, hold: 0.5 },
      ...Array.from({ length: 8 }, (_, k) => ({ cc: 100 + k })),
    ];
    const patch = migratePatch(stored({ outputs }));
    expect(patch.outputs).toHaveLength(64);
    // The plug-in's reading of an output given only as a cc, every key written out.
    expect(patch.outputs[0]).toEqual({
      enabled: true,
      channel: 0,
      cc: 20,
      fine: false,
      message: 'cc',
      bipolar: true,
      offset: 0,
      dest: { kind: 'midi' },
      signal: { kind: 'routed' },
      volts: [-5, 5],
      threshold: 0.5,
      gateVolts: 5,
      quantize: null,
    });
    expect(patch.outputs[1]).toMatchObject(outputs[1]);
    expect(patch.outputs[9]).toMatchObject({ enabled: true, cc: 107 });
    expect(patch.outputs[10]).toEqual(defaultOutput(10));
    expect(patch.outputs[10]).toMatchObject({ enabled: false, cc: 26 });
  });

  test.each([
    [140.6, 140.6],
    [12.4, 20],
    [120.6, 120.6],
    [0, 20],
    [0.3, 20],
    [-5, 20],
    [999, 999],
    [1200, 999],
    [1e39, 999],
    [undefined, 120],
    ['fast', 120],
  ])('tempo %s plays as %s, as the engine holds it', (tempo, expected) => {
    expect(migratePatch(stored({ tempo })).tempo).toBe(expected);
  });

  test('an output’s message and scale named by one-key objects take their names; a quantiser gains its keys', () => {
    const patch = migratePatch(
      stored({
        outputs: [{ cc: 1, message: { bend: null }, quantize: { scale: { minor: null } } }],
      }),
    );
    expect(patch.outputs[0]).toMatchObject({
      message: 'bend',
      quantize: { scale: 'minor', root: 0, tuning: null },
    });
  });
});

describe('migratePatch refuses what the page cannot read by its keys', () => {
  const sine = source({ shape: { kind: 'sawDown' }, depth: 0.5 });
  test.each([
    ['nothing', null],
    ['a number', 42],
    ['a patch in the array form', [[sine], [], [], 120]],
    ['a patch without sources', { routes: [], outputs: [] }],
    ['a patch without outputs', { sources: [sine], routes: [] }],
    ['routes that are not a list', stored({ routes: null })],
    ['a source in the array form', stored({ sources: [sine, [true, ['sine'], ['free', 1]]] })],
    ['a shape in the array form', stored({ sources: [sine, source({ shape: ['sine'] })] })],
    ['a rate in the array form', stored({ sources: [sine, source({ rate: ['free', 2] })] })],
    ['a route that is not an object', stored({ routes: [[0, 0, 'output', 0, 1]] })],
    ['an output in the array form', stored({ outputs: [[true, 0, 20]] })],
    ['a destination in the array form', stored({ outputs: [{ cc: 1, dest: ['midi'] }] })],
    ['a quantiser in the array form', stored({ outputs: [{ cc: 1, quantize: ['major'] }] })],
  ])('%s, with a clear error and nothing changed', (_, value) => {
    const before = JSON.stringify(value);
    expect(() => migratePatch(value)).toThrow(new Error(unreadablePatch));
    expect(JSON.stringify(value)).toBe(before);
  });

  test('accepts a patch without routes, as the plug-in does, and without a quantiser', () => {
    const patch = migratePatch({ sources: [source({})], outputs: [{ cc: 3, quantize: null }] });
    expect(patch.routes).toEqual([]);
    expect(patch.outputs[0].quantize).toBeNull();
  });
});

import { describe, expect, test } from 'vitest';
import { starterPatch } from '../patch/records';
import type { Patch } from '../patch/types';
import { cellAmount, newModulation, otherTapsShown, setCellAmount, sourceRoutes } from './modulationRoutes';

const patchWith = (routes: Patch['routes']): Patch => ({ ...starterPatch(), routes });
const cell = { from: 1, tap: 2, slot: 3, param: 'depth' } as const;

describe('grid cells', () => {
  test('read the amount of their route, or 0', () => {
    const patch = patchWith([
      { from: 1, tap: 2, to: 'source', index: 3, param: 'rate', amount: 0.9 },
      { from: 1, tap: 2, to: 'output', index: 3, amount: 0.8 },
      { from: 1, tap: 2, to: 'source', index: 3, param: 'depth', amount: -0.4 },
    ]);
    expect(cellAmount(patch, cell)).toBe(-0.4);
    expect(cellAmount(patch, { ...cell, tap: 1 })).toBe(0);
  });

  test('setting an empty cell adds a route; setting it again changes it; 0 takes it away', () => {
    const patch = patchWith([{ from: 0, tap: 0, to: 'output', index: 0, amount: 1 }]);
    setCellAmount(patch, cell, 0.3);
    expect(patch.routes.at(-1)).toEqual({ from: 1, tap: 2, to: 'source', index: 3, param: 'depth', amount: 0.3 });
    setCellAmount(patch, cell, -0.5);
    expect(sourceRoutes(patch).map((route) => route.amount)).toEqual([-0.5]);
    setCellAmount(patch, cell, 0);
    expect(patch.routes).toEqual([{ from: 0, tap: 0, to: 'output', index: 0, amount: 1 }]);
  });

  test('setting an empty cell to 0 adds nothing', () => {
    const patch = patchWith([]);
    setCellAmount(patch, cell, 0);
    expect(patch.routes).toEqual([]);
  });
});

describe('new modulations', () => {
  test.each([
    [[0], { from: 0, index: 0 }],
    [[0, 3, 5], { from: 0, index: 3 }],
    [[3, 7], { from: 3, index: 7 }],
  ])('with %o listed it goes from %o', (listed, ends) => {
    expect(newModulation(listed)).toEqual({ ...ends, tap: 0, to: 'source', param: 'rate', amount: 0.25 });
  });
});

describe('a slot’s other taps in the grid', () => {
  test.each([
    ['asked for', [], [2], true],
    ['not asked for, with no route from them', [{ from: 2, tap: 0, to: 'source', index: 1, param: 'rate', amount: 1 }], [], false],
    ['moving a source from tap C', [{ from: 2, tap: 2, to: 'source', index: 1, param: 'rate', amount: 1 }], [], true],
    ['sending tap C to an output only', [{ from: 2, tap: 2, to: 'output', index: 1, amount: 1 }], [], false],
  ] as [string, Patch['routes'], number[], boolean][])('show when %s: %s', (_, routes, asked, shown) => {
    expect(otherTapsShown(patchWith(routes), 2, new Set(asked))).toBe(shown);
  });
});

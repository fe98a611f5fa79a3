import { describe, expect, test } from 'vitest';
import { starterPatch } from '../patch/records';
import type { Patch } from '../patch/types';
import { fedOutputsText, pickerPlacement, routesToOutputs, toggleTapOutput } from './tapRoutes';

function patchWith(routes: Patch['routes']): Patch {
  return { ...starterPatch(), routes };
}

describe('what a tap feeds', () => {
  test.each([
    [[], '—'],
    [[0], 'Out 1'],
    [[0, 2], '1, 3'],
    [[2, 0], '3, 1'],
    [[4, 4], 'Out 5'],
    [[0, 1, 2, 3], '4 outs'],
  ])('outputs %o read %s', (slots, text) => {
    expect(fedOutputsText(slots)).toBe(text);
  });

  test('only routes from that tap to outputs count, in patch order', () => {
    const patch = patchWith([
      { from: 1, tap: 2, to: 'output', index: 5, amount: 1 },
      { from: 1, tap: 2, to: 'source', index: 0, param: 'rate', amount: 1 },
      { from: 1, tap: 1, to: 'output', index: 6, amount: 1 },
      { from: 0, tap: 2, to: 'output', index: 7, amount: 1 },
      { from: 1, tap: 2, to: 'output', index: 3, amount: 0.5 },
    ]);
    expect(routesToOutputs(patch, 1, 2).map((route) => route.index)).toEqual([5, 3]);
  });
});

describe('toggling an output', () => {
  test('an unrouted output that is off gets the tap at amount 1 and is switched on', () => {
    const patch = patchWith([]);
    toggleTapOutput(patch, 2, 1, 9);
    expect(patch.routes).toEqual([{ from: 2, tap: 1, to: 'output', index: 9, amount: 1 }]);
    expect(patch.outputs[9].enabled).toBe(true);
  });

  test('a routed output loses only the first of its routes from the tap, and stays on', () => {
    const patch = patchWith([
      { from: 2, tap: 1, to: 'source', index: 9, param: 'rate', amount: 1 },
      { from: 2, tap: 1, to: 'output', index: 9, amount: 0.5 },
      { from: 2, tap: 1, to: 'output', index: 9, amount: 1 },
    ]);
    patch.outputs[9].enabled = true;
    toggleTapOutput(patch, 2, 1, 9);
    expect(patch.routes.map((route) => route.amount)).toEqual([1, 1]);
    expect(patch.routes[1].to).toBe('output');
    expect(patch.outputs[9].enabled).toBe(true);
  });
});

describe('placing the menu', () => {
  const window = { width: 1180, height: 760 };
  test.each([
    ['under a button high up', { left: 300, top: 100, bottom: 124 }, 8, { left: 300, top: 128 }],
    ['over a button near the bottom edge', { left: 300, top: 600, bottom: 624 }, 8, { left: 300, top: 600 - 304 - 4 }],
    ['under when it just fits (to 8 px above the edge)', { left: 300, top: 424, bottom: 448 }, 8, { left: 300, top: 452 }],
    ['over when it passes by a pixel', { left: 300, top: 425, bottom: 449 }, 8, { left: 300, top: 425 - 304 - 4 }],
    ['against the right edge', { left: 1100, top: 100, bottom: 124 }, 2, { left: 980, top: 128 }],
  ])('%s', (_, button, outputs, place) => {
    expect(pickerPlacement(button, window, outputs)).toEqual({ ...place, maxHeight: 744 });
  });

  test('a long list over a low button is as high as the window allows, and starts inside it', () => {
    const place = pickerPlacement({ left: 10, top: 500, bottom: 520 }, { width: 900, height: 560 }, 64);
    expect(place).toEqual({ left: 10, top: 8, maxHeight: 544 });
  });
});

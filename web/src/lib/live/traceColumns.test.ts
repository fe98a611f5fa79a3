import { describe, expect, test } from 'vitest';
import { traceColumns } from './traceColumns';

describe('traceColumns', () => {
  test.each([
    ['an empty history', [], 0.1, []],
    ['points at least four to a column apart', [3, 1, 2], 0.25, [0, 1, 2]],
    // Ten points a column: first, lowest, highest and last of each, in their order.
    ['a falling then rising column', [5, 4, 3, 2, 1, 0, 1, 2, 3, 9], 0.1, [0, 5, 9]],
    ['a column whose highest comes before its lowest', [0, 7, 1, -3, 2, 2, 2, 2, 2, 1], 0.1, [0, 1, 3, 9]],
    [
      'two columns, each kept apart',
      [0, 1, -1, 0, 0, 5, -5, 0],
      0.25,
      [0, 1, 2, 3, 4, 5, 6, 7],
    ],
    ['two columns of eight', [0, 1, 2, 3, 4, 5, 6, 9, 9, 8, 1, 7, 7, 7, 2, 3], 0.125, [0, 7, 8, 10, 15]],
  ])('%s keeps %j', (_, values, step, kept) => {
    expect(traceColumns(values, step, 1)).toEqual(kept);
  });

  test('the line still reaches every column’s lowest and highest value', () => {
    const values = Array.from({ length: 1000 }, (_, i) => Math.sin(i * 0.37) * Math.cos(i * 0.011));
    const step = 64 / 999;
    const kept = traceColumns(values, step, 1);
    expect(kept.length).toBeLessThan(64 * 4 + 1);
    for (let column = 0; column < 64; column++) {
      const inColumn = (i: number) => Math.floor(i * step) === column;
      const all = values.filter((_, i) => inColumn(i));
      const drawn = kept.filter(inColumn).map((i) => values[i]);
      expect([Math.min(...drawn), Math.max(...drawn)]).toEqual([Math.min(...all), Math.max(...all)]);
    }
  });
});

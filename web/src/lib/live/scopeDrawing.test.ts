import { describe, expect, test } from 'vitest';
import { recordingContext } from '../../test/recordingContext';
import { drawScope, historiesOf, scopeRange, type ScopeSettings } from './scopeDrawing';

const settings = (fields: Partial<ScopeSettings>): ScopeSettings => ({
  data: [],
  bipolar: true,
  grid: false,
  bold: false,
  dim: false,
  fixed: false,
  ...fields,
});

const palette = {
  line: 'line',
  lineStrong: 'strong',
  textFaint: 'faint',
  accent: 'accent',
  trace: '1, 2, 3',
  tap: (i: number, n: number) => `tap ${i} of ${n}`,
};

const steady = (v: number, length = 5) => new Array<number>(length).fill(v);

describe('scopeRange', () => {
  test.each([
    ['a bipolar scope of small values', [-1, 1], settings({ data: [steady(0.3)] })],
    ['a unipolar scope of small values', [0, 1], settings({ data: [steady(0.3)], bipolar: false })],
    ['values up to 1.7', [-1, 2], settings({ data: [steady(-0.2), [0, 1.7]] })],
    ['values far out', [-4, 4], settings({ data: [[9, -12]] })],
    ['a faint trace underneath', [-1.5, 1], settings({ data: [steady(0)], under: [-1.2] })],
    ['a fixed unipolar scope', [0, 1], settings({ data: [[9, -3]], bipolar: false, fixed: true })],
  ])('%s spans %j', (_, range, scope) => {
    expect(scopeRange(scope)).toEqual(range);
  });
});

describe('drawScope', () => {
  test('draws four histories D, C, B and then A on top, A bold in the first tap colour', () => {
    const { ctx, strokes } = recordingContext();
    const data = [steady(0.1), steady(0.2), steady(0.3), steady(0.4)];
    drawScope(ctx, 200, 100, settings({ data, bold: true }), palette);
    expect(strokes.map((s) => [s.colour, s.width])).toEqual([
      ['rgba(tap 3 of 4, 0.85)', 1.1],
      ['rgba(tap 2 of 4, 0.85)', 1.1],
      ['rgba(tap 1 of 4, 0.85)', 1.1],
      ['rgba(tap 0 of 4, 1)', 2],
    ]);
  });

  test('spreads a history over the width and draws a value beyond the range at its edge', () => {
    const { ctx, strokes } = recordingContext();
    drawScope(ctx, 200, 100, settings({ data: [[9, -4, 1.5]], bold: true }), palette);
    // The range stops at ±4; a bold margin of 8 px leaves 84 px for its 8 units.
    expect(strokes[0].points).toEqual([[0, 8], [100, 92], [200, 34.25]]);
    expect([strokes[0].colour, strokes[0].width]).toEqual(['accent', 2]);
  });

  test('a history denser than the device pixels is drawn with at most four points a column', () => {
    const history = Array.from({ length: 1000 }, (_, i) => Math.sin(i / 7));
    const pointsAt = (ratio: number) => {
      const { ctx, strokes } = recordingContext();
      drawScope(ctx, 64, 24, settings({ data: [history] }), palette, ratio);
      return strokes[0].points;
    };
    expect(pointsAt(1).length).toBeLessThanOrEqual(64 * 4);
    expect(pointsAt(2).length).toBeGreaterThan(pointsAt(1).length);
    expect(pointsAt(2).length).toBeLessThanOrEqual(128 * 4);
    // Its ends stay where they were.
    expect([pointsAt(1)[0], pointsAt(1).at(-1)![0]]).toEqual([[0, 12], 64]);
  });

  test('a dim scope draws in the trace colour, and a faint history underneath', () => {
    const { ctx, strokes } = recordingContext();
    drawScope(ctx, 100, 40, settings({ data: [steady(0)], under: steady(0.5), dim: true }), palette);
    expect(strokes.map((s) => [s.colour, s.width])).toEqual([
      ['rgba(1, 2, 3, 0.45)', 1],
      ['rgba(1, 2, 3, 0.45)', 1.25],
    ]);
  });

  test('the grid marks quarters, every half step, ±1 dashed, 0 in the trace colour, and labels its lines', () => {
    const { ctx, strokes, texts } = recordingContext();
    drawScope(ctx, 200, 100, settings({ data: [[1.7]], grid: true }), palette);
    // Range -1 to 2; a margin of 3 px leaves 94 px for its 3 units: y(v) = 3 + (2 - v) · 94 / 3.
    const lines = strokes.slice(0, -1);
    expect(lines.filter((s) => s.colour === 'line').map((s) => s.points[0])).toEqual([
      [50.5, 0], [100.5, 0], [150.5, 0], // quarters of the width
      [0, 81.5], [0, 50.5], [0, 18.5], [0, 3.5], // -0.5, 0.5, 1.5 and 2
    ]);
    expect(lines.filter((s) => s.dashed).map((s) => [s.colour, s.points[0][1]])).toEqual([
      ['strong', 34.5],
      ['strong', 97.5],
    ]);
    const zero = lines.filter((s) => s.colour === 'rgba(1, 2, 3, 0.5)');
    expect(zero.map((s) => s.points[0][1])).toEqual([65.5]);
    // Kept 7 px from the edges, then 7 px below a positive value's line and above the others.
    const labels = texts.map((t) => [t.text, t.x, Math.round(t.y * 100) / 100]);
    expect(labels).toEqual([
      ['−1', 4, 86],
      ['+2', 4, 14],
      ['0', 4, 58.67],
      ['+1', 4, 41.33],
    ]);
  });

  test('a unipolar grid has no line at −1 and no −1 label', () => {
    const { ctx, strokes, texts } = recordingContext();
    drawScope(ctx, 100, 100, settings({ data: [[0.5]], grid: true, bipolar: false }), palette);
    expect(strokes.filter((s) => s.dashed)).toHaveLength(1);
    expect(texts.map((t) => t.text)).toEqual(['0', '+1']);
  });
});

test.each([
  ['a list of numbers', [0.1, 0.2], 1],
  ['a float history', new Float32Array(3), 1],
  ['a list of histories', [new Float32Array(3), [0.5]], 2],
])('%s is drawn as %s histories', (_, data, count) => {
  expect(historiesOf(data)).toHaveLength(count);
});

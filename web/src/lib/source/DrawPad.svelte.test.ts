import { fireEvent, screen } from '@testing-library/svelte';
import { tick } from 'svelte';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { mountBound } from '../../test/mountBound';
import { standInObservers } from '../../test/observers';
import { recordingContext } from '../../test/recordingContext';
import { drawTable, padPoint, strokeTo } from './drawPad';
import DrawPad from './DrawPad.svelte';

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const LEFT = 20;
const TOP = 50;
const zeros = (n: number) => new Array<number>(n).fill(0);

/** A 640 × 120 pad on a table; for 64 values, index k lies at x = LEFT + 10k. */
function pad(table: number[]) {
  const box = $state({ value: table });
  const changes = vi.fn();
  mountBound(DrawPad, 'table', box, { onchange: changes });
  const canvas = screen.getByLabelText('Draw the shape: drag across to set each point');
  vi.spyOn(canvas, 'getBoundingClientRect').mockReturnValue(new DOMRect(LEFT, TOP, 640, 120));
  return { box, changes, canvas };
}
const at = (index: number, value: number) => ({
  clientX: LEFT + index * 10,
  clientY: TOP + ((1 - value) / 2) * 120,
  button: 0,
});

describe('strokes', () => {
  test('a fast stroke from index 10 to 20 fills every index between on a straight line', async () => {
    const { box, changes, canvas } = pad(zeros(64));
    await fireEvent.pointerDown(canvas, at(10, -0.5));
    await fireEvent.pointerMove(canvas, at(20, 0.5));
    const table = box.value;
    for (let k = 10; k <= 20; k++) expect(table[k], `index ${k}`).toBeCloseTo(-0.5 + (k - 10) / 10, 10);
    expect([table[9], table[21]]).toEqual([0, 0]);
    expect(changes).not.toHaveBeenCalled();
    await fireEvent.pointerUp(canvas);
    expect(changes).toHaveBeenCalledTimes(1);
  });

  test('a stroke going left fills backwards from where it was', async () => {
    const { box, canvas } = pad(zeros(64));
    await fireEvent.pointerDown(canvas, at(30, 1));
    await fireEvent.pointerMove(canvas, at(26, 0));
    expect(box.value.slice(26, 31)).toEqual([0, 0.25, 0.5, 0.75, 1]);
  });

  test('the right edge writes the last index and the edges of the pad clamp the value', async () => {
    const { box, canvas } = pad(zeros(64));
    await fireEvent.pointerDown(canvas, { clientX: LEFT + 640, clientY: TOP - 30, button: 0 });
    expect(box.value[63]).toBe(1);
    await fireEvent.pointerMove(canvas, { clientX: LEFT + 700, clientY: TOP + 500 });
    expect(box.value[63]).toBe(-1);
  });

  test('each point replaces the table, so whoever holds it sees the change', async () => {
    const original = zeros(64);
    const { box, canvas } = pad(original);
    await fireEvent.pointerDown(canvas, at(5, 0.5));
    expect(box.value).not.toBe(original);
    expect(original[5]).toBe(0);
  });

  test('a cancelled stroke ends it like a release, and moves after the end draw nothing', async () => {
    const { box, changes, canvas } = pad(zeros(64));
    await fireEvent.pointerDown(canvas, at(1, 0.5));
    await fireEvent.pointerCancel(canvas);
    await fireEvent.pointerMove(canvas, at(40, 1));
    expect(box.value[40]).toBe(0);
    expect(changes).toHaveBeenCalledTimes(1);
  });

  test('an empty table ignores strokes', async () => {
    const { box, changes, canvas } = pad([]);
    await fireEvent.pointerDown(canvas, at(3, 1));
    await fireEvent.pointerMove(canvas, at(6, 1));
    await fireEvent.pointerUp(canvas);
    expect(box.value).toEqual([]);
    expect(changes).not.toHaveBeenCalled();
  });
});

describe('drawing', () => {
  const palette = { line: 'line', accent: 'accent', area: 'area' };

  test('the curve runs through every value and repeats the first at the right edge', () => {
    const { ctx, strokes, fills } = recordingContext();
    drawTable(ctx, 400, 120, [1, 0, -1, 0], palette);
    const [middle, curve] = strokes;
    expect(middle).toMatchObject({ colour: 'line', points: [[0, 60], [400, 60]] });
    expect(curve).toMatchObject({ colour: 'accent', width: 2 });
    expect(curve.points).toEqual([[0, 4], [100, 60], [200, 116], [300, 60], [400, 4]]);
    expect(fills).toEqual([{ colour: 'area', points: [[0, 60], ...curve.points, [400, 60]] }]);
  });

  test('an empty table draws the middle line only', () => {
    const { ctx, strokes, fills } = recordingContext();
    drawTable(ctx, 400, 120, [], palette);
    expect(strokes).toHaveLength(1);
    expect(fills).toEqual([]);
  });

  test('the pad draws once it has a size and redraws when its table changes', async () => {
    const observers = standInObservers();
    const { ctx } = recordingContext();
    const getContext = vi
      .spyOn(HTMLCanvasElement.prototype, 'getContext')
      .mockReturnValue(ctx as unknown as ReturnType<HTMLCanvasElement['getContext']>);
    const { box } = pad(zeros(8));
    await tick();
    expect(getContext).not.toHaveBeenCalled();
    observers.resize(0, 640, 120);
    await tick();
    expect(getContext).toHaveBeenCalledTimes(1);
    box.value = [...zeros(7), 1];
    await tick();
    expect(getContext).toHaveBeenCalledTimes(2);
  });
});

test('a point maps the pointer to the nearest index and to the height as a value', () => {
  const box = new DOMRect(0, 0, 100, 50);
  expect(padPoint(50, 25, box, 10)).toEqual({ index: 5, value: 0 });
  expect(padPoint(-5, 0, box, 10)).toEqual({ index: 0, value: 1 });
  expect(padPoint(96, 50, box, 10)).toEqual({ index: 9, value: -1 });
  expect(strokeTo([0, 0, 0], { index: 1, value: 0.5 }, { index: 1, value: 0.5 })).toEqual([0, 0.5, 0]);
});

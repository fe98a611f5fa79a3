import { render } from '@testing-library/svelte';
import { tick } from 'svelte';
import { afterEach, expect, test, vi } from 'vitest';
import { standInObservers } from '../../test/observers';
import { recordingContext } from '../../test/recordingContext';
import { themeStore } from '../theme/themeStore.svelte';
import { liveValues, tapHistory } from './liveValues.svelte';
import RestartFlash from './RestartFlash.svelte';
import Scope from './Scope.svelte';

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

function recordedScope() {
  const observers = standInObservers();
  const { ctx, strokes } = recordingContext();
  const getContext = vi
    .spyOn(HTMLCanvasElement.prototype, 'getContext')
    .mockReturnValue(ctx as unknown as ReturnType<HTMLCanvasElement['getContext']>);
  const { container } = render(Scope, { data: tapHistory[0] });
  const canvas = container.querySelector('canvas')!;
  return { observers, strokes, getContext, canvas };
}

// Trace frames in which every tap and output holds v.
const traceFrames = (v: number, frames = 1) => new Array<number>(128 * frames).fill(v);

test('a scope draws once it has a size, after every poll that changes its picture, and when the theme or its size changes', async () => {
  const { observers, strokes, getContext, canvas } = recordedScope();
  await tick();
  expect(getContext).not.toHaveBeenCalled();
  observers.resize(0, 300, 104);
  await tick();
  expect(getContext).toHaveBeenCalledTimes(1);
  expect([canvas.width, canvas.height]).toEqual([300, 104]);
  expect(strokes.map((s) => s.points.length)).toEqual([4, 4, 4, 4].map(() => 1000));

  // A whole history of one value: the scope shows a still source.
  liveValues.apply({ sources: [0.5], trace: traceFrames(0.5, 1000) });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(2);

  // Nothing it draws changes: a reply without trace frames, or frames that leave a still
  // history as it was.
  liveValues.apply({ sources: [0.25], trace: [] });
  await tick();
  liveValues.apply({ sources: [0.5], trace: traceFrames(0.5) });
  await tick();
  liveValues.apply({ sources: [0.5], trace: traceFrames(0.5, 3) });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(2);

  liveValues.apply({ sources: [0.5], trace: traceFrames(0.25) });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(3);

  themeStore.set('paper');
  await tick();
  expect(getContext).toHaveBeenCalledTimes(4);

  observers.resize(0, 200, 104);
  await tick();
  expect(getContext).toHaveBeenCalledTimes(5);
  expect(canvas.width).toBe(200);
});

test('a scope out of view is not drawn, and is drawn with the newest values when it comes back', async () => {
  const { observers, getContext } = recordedScope();
  observers.resize(0, 300, 104);
  await tick();
  observers.view(0, false);
  liveValues.apply({ sources: [0.25], trace: traceFrames(0.25) });
  liveValues.apply({ sources: [0.5], trace: traceFrames(-0.5) });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(1);
  observers.view(0, true);
  await tick();
  expect(getContext).toHaveBeenCalledTimes(2);
});

test('the restart flash shows nothing before the first press and starts anew on every press', async () => {
  const { container } = render(RestartFlash);
  const flash = () => container.querySelector('.flash');
  expect(liveValues.restarts).toBe(0);
  expect(flash()).toBeNull();
  liveValues.countRestart();
  await tick();
  const first = flash();
  expect(first).not.toBeNull();
  liveValues.countRestart();
  await tick();
  expect(flash()).not.toBeNull();
  expect(flash()).not.toBe(first);
});

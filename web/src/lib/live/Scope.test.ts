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

test('a scope draws once it has a size, after every applied poll and when the theme changes', async () => {
  const { observers, strokes, getContext, canvas } = recordedScope();
  await tick();
  expect(getContext).not.toHaveBeenCalled();
  observers.resize(0, 300, 104);
  await tick();
  expect(getContext).toHaveBeenCalledTimes(1);
  expect([canvas.width, canvas.height]).toEqual([300, 104]);
  expect(strokes.map((s) => s.points.length)).toEqual([4, 4, 4, 4].map(() => 1000));

  liveValues.apply({ sources: [0.5], trace: [] });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(2);

  themeStore.set('paper');
  await tick();
  expect(getContext).toHaveBeenCalledTimes(3);
});

test('a scope out of view is not drawn, and is drawn with the newest values when it comes back', async () => {
  const { observers, getContext } = recordedScope();
  observers.resize(0, 300, 104);
  await tick();
  observers.view(0, false);
  liveValues.apply({ sources: [0.25], trace: [] });
  liveValues.apply({ sources: [0.5], trace: [] });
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

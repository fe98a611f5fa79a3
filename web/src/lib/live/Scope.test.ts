import { render } from '@testing-library/svelte';
import { tick } from 'svelte';
import { afterEach, expect, test, vi } from 'vitest';
import { recordingContext } from '../../test/recordingContext';
import { themeStore } from '../theme/themeStore.svelte';
import { liveValues, tapHistory } from './liveValues.svelte';
import RestartFlash from './RestartFlash.svelte';
import Scope from './Scope.svelte';

afterEach(() => vi.restoreAllMocks());

test('a scope draws when it appears, after every applied poll and when the theme changes', async () => {
  const { ctx, strokes } = recordingContext();
  const getContext = vi
    .spyOn(HTMLCanvasElement.prototype, 'getContext')
    .mockReturnValue(ctx as unknown as ReturnType<HTMLCanvasElement['getContext']>);
  render(Scope, { data: tapHistory[0] });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(1);
  expect(strokes.map((s) => s.points.length)).toEqual([4, 4, 4, 4].map(() => 1000));

  liveValues.apply({ sources: [0.5], trace: [] });
  await tick();
  expect(getContext).toHaveBeenCalledTimes(2);

  themeStore.set('paper');
  await tick();
  expect(getContext).toHaveBeenCalledTimes(3);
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

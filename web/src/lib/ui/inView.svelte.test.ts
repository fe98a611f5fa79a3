import { flushSync } from 'svelte';
import { afterEach, expect, test, vi } from 'vitest';
import { standInObservers } from '../../test/observers';
import { InView } from './inView.svelte';

afterEach(() => vi.unstubAllGlobals());

test('a value is followed while its element is in view, and waits out of view', () => {
  const observers = standInObservers();
  let value = $state(1);
  const view = new InView();
  const shown: number[] = [];
  const stop = $effect.root(() => {
    view.attach(document.createElement('div'));
    $effect(() => {
      shown.push(view.follow(() => value));
    });
  });
  flushSync();
  value = 2;
  flushSync();
  observers.view(0, false);
  flushSync();
  value = 3;
  flushSync();
  value = 4;
  flushSync();
  observers.view(0, true);
  flushSync();
  expect(shown).toEqual([1, 2, 2, 4]);
  stop();
});

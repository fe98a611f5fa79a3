import { describe, expect, test } from 'vitest';
import { darkQuery } from '../../test/darkQuery';
import { memoryStorage, refusingStorage } from '../../test/memoryStorage';
import { quietStorage, type KeyStore } from '../storage';
import { THEME_KEY, ThemeStore } from './themeStore.svelte';

function themes(stored: string | null, query: MediaQueryList | null, storage?: KeyStore) {
  const root = document.createElement('html');
  const memory = memoryStorage(stored === null ? {} : { [THEME_KEY]: stored });
  const store = new ThemeStore({ storage: storage ?? memory.store, darkQuery: query, root });
  store.apply();
  return { store, root, saved: memory.data };
}

describe('themeStore', () => {
  test('following a light system gives Daylight, and a switch to dark gives Midnight at once', () => {
    const system = darkQuery(false);
    const { root } = themes('system', system.query);
    expect(root.dataset.theme).toBe('daylight');
    system.change(true);
    expect(root.dataset.theme).toBe('midnight');
  });

  test.each([
    ['a known theme', 'amber', 'amber'],
    ['an unknown id', 'neon', 'midnight'],
    ['nothing stored', null, 'midnight'],
  ])('with %s stored the page shows %s', (_, stored, resolved) => {
    expect(themes(stored, darkQuery(false).query).root.dataset.theme).toBe(resolved);
  });

  test('without the media query the system counts as dark', () => {
    expect(themes('system', null).root.dataset.theme).toBe('midnight');
  });

  test('refusing storage gives Midnight, and choosing still applies', () => {
    const { store, root } = themes(null, null, quietStorage(() => refusingStorage));
    expect(root.dataset.theme).toBe('midnight');
    store.set('paper');
    expect(root.dataset.theme).toBe('paper');
  });

  test('set applies the choice and stores it', () => {
    const { store, root, saved } = themes('graphite', darkQuery(false).query);
    store.set('system');
    expect([store.choice, root.dataset.theme, saved.get(THEME_KEY)]).toEqual(['system', 'daylight', 'system']);
  });
});

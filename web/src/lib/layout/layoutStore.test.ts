import { describe, expect, test } from 'vitest';
import { memoryStorage, refusingStorage } from '../../test/memoryStorage';
import { quietStorage } from '../storage';
import { createLayoutStore, LAYOUT_KEY, layoutDefaults, tidyLayout, widthLimits } from './layoutStore.svelte';

const open = (stored?: unknown) => {
  const storage = memoryStorage(
    stored === undefined ? {} : { [LAYOUT_KEY]: typeof stored === 'string' ? stored : JSON.stringify(stored) },
  );
  return { store: createLayoutStore(LAYOUT_KEY, layoutDefaults, widthLimits, storage.store), storage };
};

describe('the layout store', () => {
  test.each([
    ['nothing stored', undefined],
    ['text that does not parse', '{"leftWidth": 3'],
    ['a value that is not an object', '[300, 400]'],
    ['widths that are not numbers', { leftWidth: 'wide', rightWidth: null }],
  ])('with %s it opens with the defaults', (_, stored) => {
    expect(open(stored).store.layout).toEqual(layoutDefaults);
  });

  test('storage that refuses reads and writes leaves the defaults and saves nothing', () => {
    const store = createLayoutStore(LAYOUT_KEY, layoutDefaults, widthLimits, quietStorage(() => refusingStorage));
    expect(store.layout).toEqual(layoutDefaults);
    store.layout.leftOpen = false;
    expect(() => store.save()).not.toThrow();
  });

  test.each([
    [100, 600, 200, 520],
    [500, 100, 420, 320],
    [300, 400, 300, 400],
  ])('stored widths %d and %d open as %d and %d', (left, right, leftWidth, rightWidth) => {
    const { layout } = open({ leftWidth: left, rightWidth: right }).store;
    expect([layout.leftWidth, layout.rightWidth]).toEqual([leftWidth, rightWidth]);
  });

  test('the other keys are taken as stored, over the defaults', () => {
    const { layout } = open({ share: 0.95, bottom: 'modulation', rightOpen: false }).store;
    expect(layout).toEqual({ ...layoutDefaults, share: 0.95, bottom: 'modulation', rightOpen: false });
  });

  test('save writes the whole layout under its key', () => {
    const { store, storage } = open({ leftWidth: 100 });
    store.layout.share = 0.7;
    store.save();
    expect(JSON.parse(storage.data.get(LAYOUT_KEY)!)).toEqual({ ...layoutDefaults, leftWidth: 200, share: 0.7 });
  });
});

describe('tidying an older layout', () => {
  test.each([
    [{ share: 0.64, tab: 'output' }, { share: 0.5, tab: 'source', bottom: 'routing' }],
    [{ share: 0.65, tab: 'routing' }, { share: 0.65, tab: 'source', bottom: 'modulation' }],
    [{ share: 0.4, tab: 'source', bottom: 'modulation' }, { share: 0.4, tab: 'source', bottom: 'modulation' }],
  ])('%o becomes %o, and is not saved', (stored, tidied) => {
    const { store, storage } = open(stored);
    tidyLayout(store.layout);
    expect(store.layout).toMatchObject(tidied);
    expect(storage.writes.get(LAYOUT_KEY)).toBeUndefined();
  });
});

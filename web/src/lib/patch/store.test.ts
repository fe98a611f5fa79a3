import { describe, expect, test } from 'vitest';
import { memoryStorage, refusingStorage } from '../../test/memoryStorage';
import { quietStorage, type KeyStore } from '../storage';
import { starterPatch } from './records';
import { AUTOSAVE_KEY, PatchStore } from './store.svelte';

/** A store on its own storage, with a clock the test moves by hand (starting at 0 ms). */
function storeAt(storage: KeyStore = memoryStorage().store) {
  const clock = { now: 0 };
  const store = new PatchStore({ storage, now: () => clock.now });
  /** Sets the tempo at the given time and commits. */
  const edit = (at: number, tempo: number) => {
    clock.now = at;
    store.patch.tempo = tempo;
    store.commitPatch();
  };
  /** How many steps undo can go back, undoing all the way (the store ends at the base). */
  const undoDepth = () => {
    let steps = 0;
    while (store.canUndo) {
      store.undo();
      steps++;
    }
    return steps;
  };
  return { store, clock, edit, undoDepth };
}

describe('start-up', () => {
  const saved = (value: unknown) => memoryStorage({ [AUTOSAVE_KEY]: JSON.stringify(value) }).store;
  const threeSources = { ...starterPatch(), sources: starterPatch().sources.slice(0, 3), tempo: 90 };

  test('takes the autosaved patch, migrated, with an undo history of one snapshot', () => {
    const { store } = storeAt(saved(threeSources));
    expect(store.patch.sources).toHaveLength(16);
    expect(store.patch.tempo).toBe(90);
    expect([store.canUndo, store.canRedo]).toEqual([false, false]);
  });

  test.each([
    ['no autosave', memoryStorage().store],
    ['an autosave that does not parse', memoryStorage({ [AUTOSAVE_KEY]: '{"sources": [' }).store],
    ['an autosave without routes', saved({ ...threeSources, routes: undefined })],
    ['an autosave with no sources', saved({ ...threeSources, sources: [] })],
    ['an autosave in the array form', saved({ ...threeSources, sources: [[true, ['sine']]] })],
    ['storage that refuses', quietStorage(() => refusingStorage)],
  ])('starts with the starter patch given %s', (_, storage) => {
    expect(JSON.stringify(storeAt(storage).store.patch)).toBe(JSON.stringify(starterPatch()));
  });
});

describe('undo history', () => {
  test('commits less than 600 ms apart merge into one snapshot; the base is never merged into', () => {
    const { store, edit } = storeAt();
    edit(1000, 100);
    edit(1200, 101);
    edit(1400, 102);
    store.undo();
    expect(store.patch.tempo).toBe(120);
    expect(store.canUndo).toBe(false);
    store.redo();
    expect(store.patch.tempo).toBe(102);
  });

  test('an unchanged commit rewrites the autosave but adds no snapshot and keeps the merge window', () => {
    const storage = memoryStorage();
    const { store, edit, clock, undoDepth } = storeAt(storage.store);
    edit(1000, 100);
    clock.now = 1500;
    store.commitPatch();
    expect(storage.writes.get(AUTOSAVE_KEY)).toBe(2);
    edit(1700, 101); // 700 ms after the last real commit: a snapshot of its own
    expect(undoDepth()).toBe(2);
  });

  test('keeps the newest 200 snapshots', () => {
    const { edit, undoDepth, store } = storeAt();
    for (let k = 1; k <= 250; k++) edit(k * 700, 20 + k);
    expect(undoDepth()).toBe(199);
    expect(store.patch.tempo).toBe(20 + 51);
  });

  test('an edit after undo drops the redo tail and is never merged into the snapshot undo returned to', () => {
    const { store, edit, undoDepth } = storeAt();
    edit(100, 100);
    edit(800, 101);
    edit(1500, 102);
    store.undo();
    expect(store.canRedo).toBe(true);
    edit(1600, 150);
    expect(store.canRedo).toBe(false);
    store.undo();
    expect(store.patch.tempo).toBe(101);
    store.redo();
    expect(store.patch.tempo).toBe(150);
    expect(undoDepth()).toBe(3);
  });

  test('undo and redo write the snapshot they go to into the autosave', () => {
    const storage = memoryStorage();
    const { store, edit } = storeAt(storage.store);
    edit(1000, 100);
    store.undo();
    expect(JSON.parse(storage.data.get(AUTOSAVE_KEY)!).tempo).toBe(120);
    store.redo();
    expect(JSON.parse(storage.data.get(AUTOSAVE_KEY)!).tempo).toBe(100);
  });

  test('resetHistory keeps only the current patch', () => {
    const { store, edit } = storeAt();
    edit(1000, 100);
    edit(2000, 110);
    store.undo();
    store.resetHistory();
    expect([store.canUndo, store.canRedo, store.patch.tempo]).toEqual([false, false, 100]);
  });

  test('commits go on when storage refuses to save', () => {
    const { store, edit } = storeAt(quietStorage(() => refusingStorage));
    edit(1000, 100);
    store.undo();
    expect(store.patch.tempo).toBe(120);
  });
});

test('change makes the edit and commits it', () => {
  const storage = memoryStorage();
  const { store } = storeAt(storage.store);
  store.change(() => (store.patch.tempo = 90));
  expect(JSON.parse(storage.store.getItem(AUTOSAVE_KEY)!).tempo).toBe(90);
  store.undo();
  expect(store.patch.tempo).toBe(120);
});

test('replace puts every top-level key of the given patch onto the store', () => {
  const { store } = storeAt();
  store.replace({ ...starterPatch(), tempo: 77, comment: 'kept' });
  expect([store.patch.tempo, store.patch.comment]).toEqual([77, 'kept']);
});

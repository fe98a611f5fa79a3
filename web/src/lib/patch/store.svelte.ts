import { pageStorage, type KeyStore } from '../storage';
import { UndoHistory } from './history.svelte';
import { migratePatch } from './migrate';
import { starterPatch } from './records';
import { slotEdits } from './slots';
import type { Patch } from './types';

/** Local-storage key of the autosaved patch. */
export const AUTOSAVE_KEY = 'korvane.zentrel.patch';

/** The autosaved patch when it looks like one and can be migrated, else the starter patch. */
function startingPatch(storage: KeyStore): Patch {
  try {
    const saved = JSON.parse(storage.getItem(AUTOSAVE_KEY) ?? 'null');
    if (
      Array.isArray(saved?.sources) &&
      saved.sources.length > 0 &&
      Array.isArray(saved.outputs) &&
      Array.isArray(saved.routes)
    ) {
      return migratePatch(saved);
    }
  } catch {
    // An autosave that does not parse or migrate is left behind: the page starts afresh.
  }
  return starterPatch();
}

export interface PatchStoreOptions {
  storage: KeyStore;
  /** A monotonic clock in milliseconds. */
  now: () => number;
}

/**
 * The one patch the page edits, observable field by field, with its autosave and undo history.
 * Views edit fields in place; a finished edit calls `commitPatch`.
 */
export function createPatchStore({ storage, now }: PatchStoreOptions) {
  const patch: Patch = $state(startingPatch(storage));
  const text = () => JSON.stringify(patch);
  const history = new UndoHistory(now, text());

  /** Puts the given patch's top-level keys onto the store; the caller commits. */
  const replace = (next: Record<string, unknown>) => {
    Object.assign(patch, next);
  };

  const commitPatch = () => {
    const snapshot = text();
    storage.setItem(AUTOSAVE_KEY, snapshot);
    history.record(snapshot);
  };

  const goTo = (snapshot: string | null) => {
    if (snapshot === null) return;
    replace(JSON.parse(snapshot));
    storage.setItem(AUTOSAVE_KEY, snapshot);
  };

  return {
    patch,
    history,
    replace,
    commitPatch,
    undo: () => goTo(history.step(-1)),
    redo: () => goTo(history.step(1)),
    resetHistory: () => history.reset(text()),
    ...slotEdits(patch, commitPatch),
  };
}

export const patchStore = createPatchStore({
  storage: pageStorage,
  now: () => performance.now(),
});

export const patchState = patchStore.patch;
export const {
  commitPatch,
  undo,
  redo,
  resetHistory,
  replace: replacePatch,
  shownSources,
  addSource,
  removeSource,
  shownOutputs,
  addOutput,
  removeOutput,
  resetSource,
  chooseShape,
  chooseMotion,
} = patchStore;

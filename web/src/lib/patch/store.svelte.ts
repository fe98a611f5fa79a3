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
 * Views write fields of `patch` in place; a finished edit calls `commitPatch`. The actions are
 * bound to the store, so they can be handed on as they are.
 */
export class PatchStore {
  readonly #patch: Patch;
  readonly #history: UndoHistory;
  readonly #storage: KeyStore;

  constructor({ storage, now }: PatchStoreOptions) {
    this.#storage = storage;
    this.#patch = $state(startingPatch(storage));
    this.#history = new UndoHistory(now, this.#text());
  }

  /** The patch itself: a deep observable object whose fields the views change in place. */
  get patch(): Patch {
    return this.#patch;
  }

  get canUndo(): boolean {
    return this.#history.canUndo;
  }

  get canRedo(): boolean {
    return this.#history.canRedo;
  }

  /** Autosaves the patch and records it in the undo history (a burst of commits merges). */
  commitPatch = (): void => {
    const snapshot = this.#text();
    this.#storage.setItem(AUTOSAVE_KEY, snapshot);
    this.#history.record(snapshot);
  };

  /** Makes an edit to the patch and commits it. */
  change = (edit: () => void): void => {
    edit();
    this.commitPatch();
  };

  /** Puts the given patch's top-level keys onto the store; the caller commits. */
  replace = (next: Record<string, unknown>): void => {
    Object.assign(this.#patch, next);
  };

  undo = (): void => this.#goTo(this.#history.step(-1));

  redo = (): void => this.#goTo(this.#history.step(1));

  /** Forgets every snapshot but the patch as it is now. */
  resetHistory = (): void => this.#history.reset(this.#text());

  #text(): string {
    return JSON.stringify(this.#patch);
  }

  #goTo(snapshot: string | null): void {
    if (snapshot === null) return;
    this.replace(JSON.parse(snapshot));
    this.#storage.setItem(AUTOSAVE_KEY, snapshot);
  }
}

/** The page's patch store; components use the names below. */
export const patchStore = new PatchStore({ storage: pageStorage, now: () => performance.now() });

export const patchState = patchStore.patch;
export const { commitPatch, undo, redo, resetHistory, replace: replacePatch } = patchStore;
export const {
  shownSources,
  addSource,
  removeSource,
  shownOutputs,
  addOutput,
  removeOutput,
  resetSource,
  chooseShape,
  chooseMotion,
} = slotEdits(patchStore);

import { starterPatch } from '../lib/patch/records';
import { patchStore } from '../lib/patch/store.svelte';
import type { Patch } from '../lib/patch/types';

/** Puts the starter patch, changed by `edit`, into the page's store with a fresh undo history. */
export function freshPatch(edit: (patch: Patch) => void = () => {}): Patch {
  const patch = starterPatch();
  edit(patch);
  patchStore.replace(patch);
  patchStore.resetHistory();
  return patchStore.patch;
}

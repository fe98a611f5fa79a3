import type { PluginCall } from '../lib/bridge/pluginBridge';
import { migratePatch } from '../lib/patch/migrate';
import type { PatchStore } from '../lib/patch/store.svelte';
import { PresetLibrary } from '../lib/presets/presetLibrary.svelte';
import type { KeyStore } from '../lib/storage';

/** A preset library over the store, wired as the page wires its own. */
export function pageLibrary(call: PluginCall, storage: KeyStore, store: PatchStore) {
  return new PresetLibrary({
    storageKey: 'korvane.zentrel',
    snapshot: () => JSON.stringify(store.patch),
    apply: (patch) => {
      store.replace(patch as Record<string, unknown>);
      store.commitPatch();
    },
    migrate: migratePatch,
    storage,
    call,
  });
}

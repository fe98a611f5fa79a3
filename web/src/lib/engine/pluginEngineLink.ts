import type { PluginCall, PluginListener } from '../bridge/pluginBridge';
import type { LiveReply } from '../live/liveValues.svelte';
import { migratePatch } from '../patch/migrate';
import { starterPatch } from '../patch/records';
import type { PatchStore } from '../patch/store.svelte';
import type { Patch } from '../patch/types';
import { logFailure } from '../failures';

/** What the page asks of the engine it drives. */
export interface EngineLink {
  /** Sends the whole patch; the engine plays it from its next block. */
  setPatch(patch: Patch): void;
  /** Every source back to the start of its cycle. */
  restart(): void;
  /** The live values since the previous poll. */
  poll(): Promise<LiveReply>;
}

export interface PluginLinkDeps {
  call: PluginCall;
  onEvent: (listener: PluginListener) => void;
  store: PatchStore;
}

/**
 * Puts the plug-in's patch (or the starter patch when it has none) into the store as the only
 * entry of the undo history.
 */
async function initFromPlugin({ call, store }: Pick<PluginLinkDeps, 'call' | 'store'>) {
  const reply = await call('plugin_init');
  // The plug-in has no CV channels (cvChannels is always 0), so the page sets up no CV ports.
  const patch = reply.patch != null ? migratePatch(reply.patch) : starterPatch();
  store.replace(patch);
  store.commitPatch();
  store.resetHistory();
}

/**
 * The link to the engine inside the plug-in, made once the plug-in's patch is in the store. From
 * then on every state load by the host (the `loaded` event) replaces the page's patch and its
 * undo history with the host's.
 */
export async function connectPluginEngine(deps: PluginLinkDeps): Promise<EngineLink> {
  await initFromPlugin(deps);
  deps.onEvent((message) => {
    if (message.type === 'loaded') {
      initFromPlugin(deps).catch(logFailure('Couldn’t take the patch the host loaded'));
    }
  });
  const { call } = deps;
  return {
    setPatch(patch) {
      call('set_patch', { patch: JSON.stringify(patch) }).catch(() => {
        // The plug-in keeps playing its previous patch and the page keeps its own: the next
        // change sends the whole patch again.
      });
    },
    restart() {
      call('restart').catch(logFailure('Couldn’t restart the engine'));
    },
    poll: () => call('live_values'),
  };
}

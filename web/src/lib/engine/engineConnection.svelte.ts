import { callPlugin, onPluginEvent } from '../bridge/pluginBridge';
import { logFailure } from '../failures';
import { startLivePolling } from '../live/livePolling';
import { liveValues, type LiveValues } from '../live/liveValues.svelte';
import { patchStore, type PatchStore } from '../patch/store.svelte';
import type { Patch } from '../patch/types';
import { connectPluginEngine, type EngineLink, type PluginLinkDeps } from './pluginEngineLink';

export interface EngineConnectionDeps extends PluginLinkDeps {
  live: LiveValues;
}

/** The page's one engine link, from its start for as long as the page lives. */
export class EngineConnection {
  #link: EngineLink | null = null;
  readonly #deps: EngineConnectionDeps;

  constructor(deps: EngineConnectionDeps) {
    this.#deps = deps;
  }

  /**
   * Takes the plug-in's patch into the store, sends it back once as the patch the page plays,
   * then polls the live values about once per display frame, one poll at a time. Returns the
   * function to call when the page goes: it stops the polling and sends nothing more.
   */
  start = (): (() => void) => {
    const { store, live } = this.#deps;
    let stopPolling: (() => void) | undefined;
    let stopped = false;
    connectPluginEngine(this.#deps).then((link) => {
      if (stopped) return;
      this.#link = link;
      link.setPatch($state.snapshot(store.patch));
      stopPolling = startLivePolling(link.poll, live);
    }, logFailure('Couldn’t take the plugin’s patch'));
    return () => {
      stopped = true;
      stopPolling?.();
      this.#link = null;
    };
  };

  /** Sends the patch to the engine; nothing is sent before the link has started. */
  setPatch = (patch: Patch): void => this.#link?.setPatch(patch);

  /** Restarts the engine and counts the press, which flashes the scope. */
  restart = (): void => {
    this.#link?.restart();
    this.#deps.live.countRestart();
  };
}

const engineConnection = new EngineConnection({
  call: callPlugin,
  onEvent: onPluginEvent,
  store: patchStore,
  live: liveValues,
});

export const { start: startEngineLink, setPatch: setEnginePatch, restart: restartEngine } =
  engineConnection;

import { installPluginBridge, PluginBridge, type PluginCall } from '../lib/bridge/pluginBridge';
import type { Answer, Call } from './presetPlugin';

export { presetPlugin, type Answer, type Call } from './presetPlugin';

type Given = Exclude<Answer, 'hold'>;

/** The plug-in's reply to call id carrying the given answer. */
const replyTo = (id: number, given: Given) =>
  'error' in given
    ? { type: 'reply', id, ok: false, error: given.error }
    : { type: 'reply', id, ok: true, value: given.value };

/**
 * A bridge whose calls go to the given answers; replies come back asynchronously, as they do
 * from the plug-in, and calls the answers hold wait for `reply`.
 */
export function standInBridge(answer: (cmd: string, args: Record<string, unknown>) => Answer) {
  const calls: Call[] = [];
  const held: Call[] = [];
  const bridge: PluginBridge = new PluginBridge((text) => {
    const call: Call = JSON.parse(text);
    calls.push(call);
    const given = answer(call.cmd, call.args);
    if (given === 'hold') held.push(call);
    else queueMicrotask(() => deliver(call.id, given));
  });
  const deliver = (id: number, given: Given) => bridge.receive(replyTo(id, given));
  return {
    call: bridge.call.bind(bridge) as PluginCall,
    onEvent: bridge.onEvent.bind(bridge),
    calls,
    /** The commands called so far, in order. */
    commands: () => calls.map((call) => call.cmd),
    /** Answers the oldest held call. */
    reply: (given: Given) => deliver(held.shift()!.id, given),
    /** The plug-in pushes an event, such as a host state load. */
    push: (event: Record<string, unknown>) => bridge.receive(event),
  };
}

/**
 * Gives the page a channel to the plug-in stand-in, as the web view does, and installs the page's
 * end of it. The stand-in answers every call just after the call returns. Returns every call.
 */
export function connectPage(answer: (cmd: string, args: Record<string, unknown>) => Answer) {
  const posted: Call[] = [];
  window.ipc = {
    postMessage(text) {
      const call: Call = JSON.parse(text);
      posted.push(call);
      const given = answer(call.cmd, call.args);
      if (given === 'hold') return;
      queueMicrotask(() => window.__kvPlugin!.receive(replyTo(call.id, given)));
    },
  };
  installPluginBridge();
  return posted;
}

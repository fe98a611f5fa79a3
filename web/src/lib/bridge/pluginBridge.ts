import type { CallArgs, CommandName, ReplyOf } from './commands';
import { inPlugin } from './host';

type Settle = { resolve(value: unknown): void; reject(error: Error): void };

/**
 * The refusal of a call whose arguments hold half of a UTF-16 surrogate pair: JSON text can
 * carry it only as an escape the plug-in's reader refuses, and a message the plug-in can't read
 * gets no answer at all, so the call would wait for ever.
 */
export const unreadableTextError =
  'The text holds a broken character (half of a surrogate pair) that the plugin can’t read: type it again';

const loneSurrogate = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;

/** The JSON text of a message, or null when it holds text the plug-in can't read. */
function readableJson(message: unknown): string | null {
  let readable = true;
  const text = JSON.stringify(message, (key: string, value: unknown) => {
    if (loneSurrogate.test(key) || (typeof value === 'string' && loneSurrogate.test(value))) readable = false;
    return value;
  });
  return readable ? text : null;
}
export type PluginListener = (message: Record<string, unknown>) => void;
/** A typed call to the plug-in: `callPlugin`, or a test's own bridge. */
export type PluginCall = <C extends CommandName>(cmd: C, ...args: CallArgs<C>) => Promise<ReplyOf<C>>;

/**
 * The page's end of the message channel to the plug-in: numbered calls, their replies matched by
 * id in any order, and the events the plug-in pushes without an id.
 */
export class PluginBridge {
  #nextId = 1;
  readonly #pending = new Map<number, Settle>();
  readonly #listeners: PluginListener[] = [];
  readonly #post: (text: string) => void;

  constructor(post: (text: string) => void) {
    this.#post = post;
  }

  /**
   * Sends a command; the promise settles with the reply (there is no time-out). A call the
   * plug-in couldn't read is refused at once and sends nothing.
   */
  call<C extends CommandName>(cmd: C, ...[args = {}]: CallArgs<C>): Promise<ReplyOf<C>> {
    const id = this.#nextId;
    const text = readableJson({ type: 'invoke', id, cmd, args });
    if (text === null) return Promise.reject(new Error(unreadableTextError));
    this.#nextId++;
    return new Promise<ReplyOf<C>>((resolve, reject) => {
      // The command map states what each command answers; the plug-in is trusted to keep to it.
      this.#pending.set(id, { resolve: resolve as Settle['resolve'], reject });
      this.#post(text);
    });
  }

  /** Listeners are kept for the page's lifetime and called in registration order. */
  onEvent(listener: PluginListener): void {
    this.#listeners.push(listener);
  }

  receive(message: unknown): void {
    if (typeof message !== 'object' || message === null || Array.isArray(message)) return;
    const fields = message as Record<string, unknown>;
    if (fields.type !== 'reply') {
      for (const listener of this.#listeners) listener(fields);
      return;
    }
    const settle = typeof fields.id === 'number' ? this.#pending.get(fields.id) : undefined;
    if (!settle) return;
    this.#pending.delete(fields.id as number);
    if (fields.ok === true) settle.resolve(fields.value);
    else settle.reject(new Error(fields.error == null ? 'The plugin refused' : String(fields.error)));
  }
}

// Without the web view's channel nothing is posted and a call never settles.
const pageBridge = new PluginBridge((text) => window.ipc?.postMessage(text));

/** Gives the plug-in its way into the page; only inside the plug-in, before any call is made. */
export function installPluginBridge(): void {
  if (inPlugin) window.__kvPlugin = { receive: (message) => pageBridge.receive(message) };
}

export function callPlugin<C extends CommandName>(cmd: C, ...args: CallArgs<C>): Promise<ReplyOf<C>> {
  return pageBridge.call(cmd, ...args);
}

export function onPluginEvent(listener: PluginListener): void {
  pageBridge.onEvent(listener);
}

/** Asks the plug-in to open an outside address; it refuses any address outside its own site. */
export async function openLink(address: string): Promise<void> {
  await callPlugin('open_url', { url: address });
}

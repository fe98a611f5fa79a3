import { describe, expect, expectTypeOf, test, vi } from 'vitest';
import type { LiveValuesReply, PluginInitReply } from './commands';
import { PluginBridge, unreadableTextError } from './pluginBridge';

function bridgeWithLog() {
  const posted: Record<string, unknown>[] = [];
  const bridge = new PluginBridge((text) => posted.push(JSON.parse(text)));
  return { bridge, posted };
}

const reply = (id: number, fields: Record<string, unknown>) => ({ type: 'reply', id, ...fields });

describe('PluginBridge', () => {
  test('numbers calls from 1 across all commands and posts them as invoke messages', () => {
    const { bridge, posted } = bridgeWithLog();
    void bridge.call('plugin_init');
    void bridge.call('set_patch', { patch: '{}' });
    void bridge.call('live_values');
    expect(posted).toEqual([
      { type: 'invoke', id: 1, cmd: 'plugin_init', args: {} },
      { type: 'invoke', id: 2, cmd: 'set_patch', args: { patch: '{}' } },
      { type: 'invoke', id: 3, cmd: 'live_values', args: {} },
    ]);
  });

  test('matches replies to calls by id, in any order', async () => {
    const { bridge } = bridgeWithLog();
    const first = bridge.call('presets_list');
    const second = bridge.call('live_values');
    bridge.receive(reply(2, { ok: true, value: { frame: 'two' } }));
    bridge.receive(reply(1, { ok: true, value: ['Bass'] }));
    await expect(first).resolves.toEqual(['Bass']);
    await expect(second).resolves.toEqual({ frame: 'two' });
  });

  test.each([
    ['the error text', { ok: false, error: 'There’s a problem' }, 'There’s a problem'],
    ['no error', { ok: false }, 'The plugin refused'],
    ['a null error', { ok: false, error: null }, 'The plugin refused'],
  ])('a refusal with %s rejects the call', async (_, fields, message) => {
    const { bridge } = bridgeWithLog();
    const call = bridge.call('preset_write', { name: 'x', patch: '{}' });
    bridge.receive(reply(1, fields));
    await expect(call).rejects.toThrow(new Error(message));
  });

  test.each([
    ['a lone leading half', 'Bass \uD83C'],
    ['a lone trailing half', '\uDFB8 Lead'],
    ['two halves in the wrong order', '\uDFB8\uD83C'],
  ])('refuses at once, and sends nothing, when an argument holds %s', async (_, name) => {
    const { bridge, posted } = bridgeWithLog();
    await expect(bridge.call('preset_write', { name, patch: '{}' })).rejects.toThrow(
      new Error(unreadableTextError),
    );
    await expect(bridge.call('preset_rename', { from: 'Bass', to: name })).rejects.toThrow(
      new Error(unreadableTextError),
    );
    expect(posted).toEqual([]);
    // The next call that can be sent takes the first id.
    void bridge.call('preset_write', { name: 'Bass \uD83C\uDFB8', patch: '{"a":"\\uD83C"}' });
    expect(posted).toEqual([
      { type: 'invoke', id: 1, cmd: 'preset_write', args: { name: 'Bass \uD83C\uDFB8', patch: '{"a":"\\uD83C"}' } },
    ]);
  });

  test('drops replies for ids that are not pending', async () => {
    const { bridge } = bridgeWithLog();
    const call = bridge.call('live_values');
    bridge.receive(reply(1, { ok: true, value: 'first' }));
    bridge.receive(reply(1, { ok: false, error: 'late' }));
    bridge.receive(reply(7, { ok: true, value: 'unknown' }));
    await expect(call).resolves.toBe('first');
  });

  test('hands events to every listener in registration order and ignores what it cannot use', () => {
    const { bridge } = bridgeWithLog();
    const heard: string[] = [];
    bridge.onEvent((message) => heard.push(`first ${message.type}`));
    bridge.onEvent((message) => heard.push(`second ${message.type}`));
    for (const junk of [null, 'loaded', 3, ['loaded']]) bridge.receive(junk);
    bridge.receive({ type: 'loaded' });
    expect(heard).toEqual(['first loaded', 'second loaded']);
  });
});

// Checked by the type checker (npm run check): each call's arguments and reply come from the map.
test('a call takes its arguments from the command map and gives its reply type', () => {
  const { bridge } = bridgeWithLog();
  expectTypeOf(bridge.call('live_values')).resolves.toEqualTypeOf<LiveValuesReply>();
  expectTypeOf(bridge.call('plugin_init', {})).resolves.toEqualTypeOf<PluginInitReply>();
  expectTypeOf(bridge.call('presets_list')).resolves.toEqualTypeOf<string[]>();
  expectTypeOf(bridge.call('preset_read', { name: 'Bass' })).resolves.toEqualTypeOf<string>();
  // @ts-expect-error: a command that is not in the map
  void bridge.call('update_check');
  // @ts-expect-error: rename needs its target name
  void bridge.call('preset_rename', { from: 'a' });
  // @ts-expect-error: zoom needs its scale
  void bridge.call('zoom');
});

describe('the page bridge', () => {
  async function loadPage(flag: unknown) {
    vi.resetModules();
    delete window.__kvPlugin;
    window.__KORVANE_PLUGIN__ = flag;
    const posted: string[] = [];
    window.ipc = { postMessage: (text) => posted.push(text) };
    const page = await import('./pluginBridge');
    page.installPluginBridge();
    return { page, posted };
  }

  test('inside the plug-in, calls go out through window.ipc and replies come back through __kvPlugin', async () => {
    const { page, posted } = await loadPage(true);
    const events: unknown[] = [];
    page.onPluginEvent((message) => events.push(message));
    const link = page.openLink('https://example.org/help');
    expect(JSON.parse(posted[0])).toEqual({
      type: 'invoke',
      id: 1,
      cmd: 'open_url',
      args: { url: 'https://example.org/help' },
    });
    window.__kvPlugin!.receive({ type: 'loaded' });
    window.__kvPlugin!.receive({ type: 'reply', id: 1, ok: false, error: 'The plugin only opens x.' });
    await expect(link).rejects.toThrow('The plugin only opens x.');
    expect(events).toEqual([{ type: 'loaded' }]);
  });

  test.each([undefined, 'true', 1])('with the flag %s the page is not in the plug-in', async (flag) => {
    await loadPage(flag);
    const host = await import('./host');
    expect(host.inPlugin).toBe(false);
    expect(window.__kvPlugin).toBeUndefined();
  });
});

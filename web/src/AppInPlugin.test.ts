import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { afterEach, expect, test, vi } from 'vitest';
import App from './App.svelte';
import { installPluginBridge } from './lib/bridge/pluginBridge';
import { liveValues } from './lib/live/liveValues.svelte';
import { starterPatch } from './lib/patch/records';
import { manualAnimationFrames } from './test/animationFrames';
import { connectPage, presetPlugin } from './test/pluginStandIn';

vi.mock('./lib/bridge/host', () => ({ inPlugin: true }));

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete window.ipc;
  delete window.__kvPlugin;
});

test('inside the plug-in the page takes its patch, sends it once, polls while shown and stops when it goes', async () => {
  const plugin = presetPlugin({ Bass: JSON.stringify({ ...starterPatch(), tempo: 90 }) }, starterPatch());
  const posted = connectPage(plugin.answer);
  const frames = manualAnimationFrames();
  const { unmount } = render(App);
  await vi.waitFor(() => expect(frames.pending).toBe(1));
  frames.run();
  expect(posted.map((call) => [call.id, call.cmd])).toEqual([
    [1, 'plugin_init'],
    [2, 'presets_list'],
    [3, 'set_patch'],
    [4, 'live_values'],
  ]);
  await vi.waitFor(() => expect(frames.pending).toBe(1));

  // A loaded preset reaches the plug-in, once the unsaved patch may be discarded.
  await fireEvent.click(await screen.findByRole('button', { name: 'Bass' }));
  const ask = screen.getByRole('dialog', { name: 'Load “Bass”?' });
  expect(ask.textContent).toContain('This discards this unsaved patch. Save first if you want to keep it.');
  await fireEvent.click(within(ask).getByRole('button', { name: 'Load' }));
  await vi.waitFor(() => expect(plugin.state.patch).toMatchObject({ tempo: 90 }));
  expect(posted.filter((call) => call.cmd === 'set_patch')).toHaveLength(2);

  unmount();
  expect(frames.pending).toBe(0);
});

test('Restart asks the plug-in to restart and counts the press; a refusal reaches the console', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const plugin = presetPlugin({}, starterPatch());
  const posted = connectPage(plugin.answer);
  manualAnimationFrames();
  render(App);
  await vi.waitFor(() => expect(posted.some((call) => call.cmd === 'set_patch')).toBe(true));
  plugin.fail('restart', 'No engine');
  const before = liveValues.restarts;
  await fireEvent.click(screen.getByRole('button', { name: 'Restart' }));
  expect([posted.at(-1)?.cmd, liveValues.restarts]).toEqual(['restart', before + 1]);
  await vi.waitFor(() =>
    expect(log).toHaveBeenCalledWith('Couldn’t restart the engine', new Error('No engine')),
  );
});

test('inside the plug-in the bottom bar says where tempo comes from and where the MIDI goes', () => {
  window.ipc = { postMessage: () => {} };
  installPluginBridge();
  manualAnimationFrames();
  render(App);
  expect(screen.getByText('Tempo and position from the host').title).toBe(
    'Clocked sources follow the host\'s tempo, and its song position while it plays',
  );
  expect(screen.getByText('Sending to the host').title).toBe(
    'The CCs go out of the plugin\'s MIDI output: route it in the host',
  );
});

test.each([
  ['Help', 'https://korvane.app/zentrel/help/'],
  ['About Korvane Zentrel', 'https://korvane.app/'],
])('%s opens its link through the plug-in; a refusal shows nothing', async (item, url) => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const posted: { id: number; cmd: string; args: unknown }[] = [];
  window.ipc = { postMessage: (text) => posted.push(JSON.parse(text)) };
  installPluginBridge();
  manualAnimationFrames();
  render(App);
  await fireEvent.click(screen.getByRole('button', { name: 'Help and about' }));
  await fireEvent.click(screen.getByRole('menuitem', { name: new RegExp(`^${item}`) }));
  const call = posted.find((message) => message.cmd === 'open_url')!;
  expect(call.args).toEqual({ url });
  window.__kvPlugin!.receive({ type: 'reply', id: call.id, ok: false, error: 'The plugin only opens links under its site.' });
  await new Promise((resolve) => setTimeout(resolve));
  expect(log).not.toHaveBeenCalled();
  expect(screen.queryByRole('menu')).toBeNull();
  expect(screen.queryByRole('dialog')).toBeNull();
});

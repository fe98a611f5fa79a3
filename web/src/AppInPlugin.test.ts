import { fireEvent, render, screen } from '@testing-library/svelte';
import { afterEach, expect, test, vi } from 'vitest';
import App from './App.svelte';
import { installPluginBridge } from './lib/bridge/pluginBridge';
import { liveValues } from './lib/live/liveValues.svelte';
import { manualAnimationFrames } from './test/animationFrames';

vi.mock('./lib/bridge/host', () => ({ inPlugin: true }));

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete window.ipc;
  delete window.__kvPlugin;
});

test('inside the plug-in the page polls for live values while it is shown, and stops when it goes', async () => {
  const posted: { id: number; cmd: string }[] = [];
  window.ipc = { postMessage: (text) => posted.push(JSON.parse(text)) };
  installPluginBridge();
  const frames = manualAnimationFrames();
  const { unmount } = render(App);
  frames.run();
  expect(posted).toMatchObject([{ id: 1, cmd: 'live_values' }]);
  window.__kvPlugin!.receive({ type: 'reply', id: 1, ok: true, value: { sources: [0.5] } });
  await vi.waitFor(() => expect(frames.pending).toBe(1));
  expect(liveValues.taps[0][0]).toBe(0.5);
  unmount();
  expect(frames.pending).toBe(0);
});

test('Restart asks the plug-in to restart, and a refusal reaches the console', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const posted: { id: number; cmd: string }[] = [];
  window.ipc = { postMessage: (text) => posted.push(JSON.parse(text)) };
  installPluginBridge();
  manualAnimationFrames();
  render(App);
  await fireEvent.click(screen.getByRole('button', { name: 'Restart' }));
  const restart = posted.find((call) => call.cmd === 'restart')!;
  window.__kvPlugin!.receive({ type: 'reply', id: restart.id, ok: false, error: 'No engine' });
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

import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import App from './App.svelte';
import { installPluginBridge } from './lib/bridge/pluginBridge';
import { starterPatch } from './lib/patch/records';
import { commitPatch, patchState } from './lib/patch/store.svelte';
import { presetLibrary } from './lib/presets/presetLibrary.svelte';
import { manualAnimationFrames } from './test/animationFrames';
import { presetPlugin, type Call } from './test/pluginStandIn';

vi.mock('./lib/bridge/host', () => ({ inPlugin: true }));

beforeEach(() => presetLibrary.detachPreset());

afterEach(() => {
  delete window.ipc;
  delete window.__kvPlugin;
  localStorage.clear();
});

/** The page inside a plug-in whose preset folder holds Bass (tempo 90) and Lead (tempo 140). */
async function openInPlugin() {
  const plugin = presetPlugin(
    {
      Bass: JSON.stringify({ ...starterPatch(), tempo: 90 }),
      Lead: JSON.stringify({ ...starterPatch(), tempo: 140 }),
    },
    starterPatch(),
  );
  const posted: Call[] = [];
  window.ipc = {
    postMessage(text) {
      const call: Call = JSON.parse(text);
      posted.push(call);
      const given = plugin.answer(call.cmd, call.args);
      if (given === 'hold') return;
      queueMicrotask(() =>
        window.__kvPlugin!.receive(
          'error' in given
            ? { type: 'reply', id: call.id, ok: false, error: given.error }
            : { type: 'reply', id: call.id, ok: true, value: given.value },
        ),
      );
    },
  };
  installPluginBridge();
  manualAnimationFrames();
  render(App);
  await screen.findByRole('button', { name: 'Lead' });
  return { plugin, posted };
}

async function loadAnswering(name: string, dialogTitle: string | null) {
  await fireEvent.click(screen.getByRole('button', { name }));
  if (dialogTitle !== null) {
    const ask = screen.getByRole('dialog', { name: dialogTitle });
    await fireEvent.click(within(ask).getByRole('button', { name: 'Load' }));
  } else {
    expect(screen.queryByRole('dialog')).toBeNull();
  }
}

test('loading a preset asks only when the patch would be lost, naming the preset it was', async () => {
  await openInPlugin();
  await loadAnswering('Bass', 'Load “Bass”?');
  await vi.waitFor(() => expect(patchState.tempo).toBe(90));

  // Unchanged, the loaded preset gives way at once.
  await loadAnswering('Lead', null);
  await vi.waitFor(() => expect(patchState.tempo).toBe(140));

  patchState.sources[0].depth = 0.5;
  commitPatch();
  await fireEvent.click(screen.getByRole('button', { name: 'Bass' }));
  const ask = screen.getByRole('dialog', { name: 'Load “Bass”?' });
  expect(within(ask).getByText('This discards your changes to “Lead”. Save first if you want to keep it.')).toBeTruthy();
  await fireEvent.click(within(ask).getByRole('button', { name: 'Cancel' }));
  expect(patchState.tempo).toBe(140);
});

test('Save writes over the loaded preset; after a new patch it asks for a name', async () => {
  const { plugin, posted } = await openInPlugin();
  await loadAnswering('Lead', 'Load “Lead”?');
  const save = await screen.findByRole('button', { name: 'Save' });
  await vi.waitFor(() => expect(save.title).toBe('Save changes to “Lead”'));
  patchState.tempo = 150;
  commitPatch();
  await fireEvent.click(save);
  await vi.waitFor(() => expect(JSON.parse(plugin.state.folder.get('Lead')!).tempo).toBe(150));
  expect(posted.filter((call) => call.cmd === 'preset_write').map((call) => call.args.name)).toEqual(['Lead']);

  // Saved, a new patch goes ahead without asking, and is no longer the preset.
  await fireEvent.click(screen.getByRole('button', { name: 'New' }));
  await fireEvent.click(screen.getByRole('menuitem', { name: /Empty patch/ }));
  expect(screen.queryByRole('dialog')).toBeNull();
  expect(patchState.sources.every((source) => !source.enabled)).toBe(true);
  expect(save.title).toBe('Save as a preset');
  await fireEvent.click(save);
  const dialog = screen.getByRole('dialog', { name: 'Save preset' });
  expect((within(dialog).getByRole('textbox') as HTMLInputElement).value).toBe('');
});

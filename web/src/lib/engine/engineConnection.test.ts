import { expect, test, vi } from 'vitest';
import { manualAnimationFramesPerTest } from '../../test/animationFrames';
import { memoryStorage } from '../../test/memoryStorage';
import { presetPlugin, standInBridge, type Answer } from '../../test/pluginStandIn';
import { LiveValues } from '../live/liveValues.svelte';
import { starterPatch } from '../patch/records';
import { PatchStore } from '../patch/store.svelte';
import { EngineConnection } from './engineConnection.svelte';

const frames = manualAnimationFramesPerTest();

/** A page's engine link against a plug-in that answers with `answer`. */
function connect(answer: (cmd: string, args: Record<string, unknown>) => Answer) {
  const plugin = standInBridge(answer);
  // Commits a second apart: each is its own undo step.
  let clock = 0;
  const store = new PatchStore({ storage: memoryStorage().store, now: () => (clock += 1000) });
  const live = new LiveValues();
  const engine = new EngineConnection({ ...plugin, store, live });
  return { plugin, store, live, engine };
}

/** A patch as a person or an older page writes it: outputs give only what differs. */
const handWritten = {
  sources: [{ shape: { kind: 'triangle' }, rate: { mode: 'sync', beats: 2 } }],
  outputs: [{ cc: 20 }, { cc: 21, channel: 3 }],
  routes: [{ from: 0, to: 'output', index: 0, amount: 1 }],
  tempo: 98,
};

test('starts with plugin_init, then sends the patch it took exactly once, then polls', async () => {
  const { plugin, store, engine } = connect(presetPlugin({}, handWritten).answer);
  engine.start();
  expect(plugin.commands()).toEqual(['plugin_init']);
  await vi.waitFor(() => expect(plugin.commands()).toEqual(['plugin_init', 'set_patch']));
  frames.run();
  expect(plugin.commands()).toEqual(['plugin_init', 'set_patch', 'live_values']);

  const sent = JSON.parse(plugin.calls[1].args.patch as string);
  expect(sent).toEqual(JSON.parse(JSON.stringify(store.patch)));
  expect([sent.sources.length, sent.outputs.length, sent.tempo]).toEqual([16, 64, 98]);
  // What the plug-in played stays as it was: its outputs were on, and still are.
  expect(sent.outputs.slice(0, 3).map((o: { enabled: boolean; cc: number }) => [o.enabled, o.cc])).toEqual([
    [true, 20],
    [true, 21],
    [false, 18],
  ]);
  expect([store.canUndo, store.canRedo]).toEqual([false, false]);
});

test('a plug-in without a patch gets the starter patch, with an undo history of one entry', async () => {
  const { plugin, store, engine } = connect(presetPlugin().answer);
  store.patch.tempo = 77;
  store.commitPatch();
  engine.start();
  await vi.waitFor(() => expect(plugin.commands()).toContain('set_patch'));
  expect(JSON.parse(plugin.calls[1].args.patch as string)).toEqual(starterPatch());
  expect([store.canUndo, store.canRedo]).toEqual([false, false]);
});

test('a patch in array forms, which the page does not read, is never sent back: the plug-in keeps playing it', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const arrays = { sources: [[true, ['saw'], ['free', 2]]], outputs: [[true, 0, 20]] };
  const { plugin, store, engine } = connect(presetPlugin({}, arrays).answer);
  engine.start();
  await vi.waitFor(() => expect(log).toHaveBeenCalledWith('Couldn’t take the plugin’s patch', expect.any(Error)));
  engine.setPatch(store.patch);
  expect([plugin.commands(), frames.pending]).toEqual([['plugin_init'], 0]);
});

test('a host state load replaces the patch being edited and clears undo and redo', async () => {
  const plugin = presetPlugin({}, handWritten);
  const { plugin: bridge, store, engine } = connect(plugin.answer);
  engine.start();
  await vi.waitFor(() => expect(bridge.commands()).toContain('set_patch'));
  store.patch.tempo = 140;
  store.commitPatch();
  store.patch.tempo = 150;
  store.commitPatch();
  store.undo();
  expect([store.canUndo, store.canRedo]).toEqual([true, true]);

  plugin.state.patch = { ...handWritten, tempo: 60 };
  bridge.push({ type: 'loaded' });
  expect(bridge.commands().at(-1)).toBe('plugin_init');
  await vi.waitFor(() => expect(store.patch.tempo).toBe(60));
  expect([store.canUndo, store.canRedo]).toEqual([false, false]);
  // Other events are not loads.
  bridge.push({ type: 'something' });
  expect(bridge.commands().filter((cmd) => cmd === 'plugin_init')).toHaveLength(2);
});

test('never has two polls out: the next frame is asked for only after the reply', async () => {
  const plugin = presetPlugin();
  const { plugin: bridge, live, engine } = connect((cmd, args) =>
    cmd === 'live_values' ? 'hold' : plugin.answer(cmd, args),
  );
  engine.start();
  await vi.waitFor(() => expect(frames.pending).toBe(1));
  frames.run();
  expect(frames.pending).toBe(0);
  await new Promise((resolve) => setTimeout(resolve, 10));
  expect(bridge.commands().filter((cmd) => cmd === 'live_values')).toHaveLength(1);

  bridge.reply({ value: { sources: [0.25], outputs: [], trace: [] } });
  await vi.waitFor(() => expect(frames.pending).toBe(1));
  expect(live.taps[0][0]).toBe(0.25);
  frames.run();
  expect(bridge.commands().filter((cmd) => cmd === 'live_values')).toHaveLength(2);
});

test.each([
  ['before the plug-in answered', false, ['plugin_init']],
  ['once started', true, ['plugin_init', 'set_patch']],
])('stopping %s: no patch is sent after it, nothing polls', async (_, started, sent) => {
  const { plugin, engine } = connect(presetPlugin().answer);
  const stop = engine.start();
  if (started) await vi.waitFor(() => expect(frames.pending).toBe(1));
  stop();
  await new Promise((resolve) => setTimeout(resolve, 10));
  engine.setPatch(starterPatch());
  expect([plugin.commands(), frames.pending]).toEqual([sent, 0]);
});

test('sends patches once started; a refused patch is left to the next change, and nothing is logged', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const plugin = presetPlugin();
  const { plugin: bridge, store, engine } = connect(plugin.answer);
  engine.setPatch(starterPatch());
  expect(bridge.commands()).toEqual([]);
  engine.start();
  await vi.waitFor(() => expect(bridge.commands()).toContain('set_patch'));

  plugin.fail('set_patch', "That isn't a patch Zentrel can read");
  store.patch.tempo = 91;
  engine.setPatch(store.patch);
  await new Promise((resolve) => setTimeout(resolve, 10));
  expect([store.patch.tempo, log.mock.calls]).toEqual([91, []]);
  expect(plugin.state.patch).toMatchObject({ tempo: 120 });
});

test('Restart sends restart and counts the press; a refusal reaches the console', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const plugin = presetPlugin();
  const { plugin: bridge, live, engine } = connect(plugin.answer);
  engine.start();
  await vi.waitFor(() => expect(bridge.commands()).toContain('set_patch'));
  plugin.fail('restart', 'No engine');
  engine.restart();
  expect([bridge.commands().at(-1), live.restarts]).toEqual(['restart', 1]);
  await vi.waitFor(() => expect(log).toHaveBeenCalledWith('Couldn’t restart the engine', new Error('No engine')));
});

import { describe, expect, test } from 'vitest';
import { memoryStorage } from '../../test/memoryStorage';
import { emptyPatch, fillerSource, sineTable, starterPatch } from './records';
import { slotEdits } from './slots';
import { PatchStore } from './store.svelte';
import type { Patch } from './types';

/** The slot edits of a store holding the patch, with an empty undo history. */
function slotsOf(patch: Patch) {
  let clock = 0;
  const patchStore = new PatchStore({ storage: memoryStorage().store, now: () => (clock += 1000) });
  patchStore.replace(patch);
  patchStore.resetHistory();
  const undoable = () => patchStore.canUndo;
  return { slots: slotEdits(patchStore), patch: patchStore.patch, undoable };
}

const routeToSource = (from: number, index: number) =>
  ({ from, tap: 0, to: 'source', index, param: 'depth', amount: 1 }) as const;

describe('source slots', () => {
  test('lists slot 0, the slots that are on, and the slots a route starts at or goes to', () => {
    const { slots, patch } = slotsOf(starterPatch());
    expect(slots.shownSources()).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
    patch.routes = [routeToSource(1, 12)];
    patch.sources[9].enabled = true;
    expect(slots.shownSources()).toEqual([0, 1, 9, 12]);
  });

  test('the empty patch keeps slots 0-7 listed through its routes', () => {
    expect(slotsOf(emptyPatch()).slots.shownSources()).toEqual([0, 1, 2, 3, 4, 5, 6, 7]);
  });

  test('addSource switches on the first slot not listed as a sine, or gives none when all are', () => {
    const { slots, patch, undoable } = slotsOf(starterPatch());
    expect(slots.addSource()).toBe(8);
    expect(patch.sources[8]).toEqual({ ...fillerSource(8), enabled: true });
    expect(undoable()).toBe(true);
    for (const source of patch.sources) source.enabled = true;
    expect(slots.addSource()).toBeNull();
  });

  test('removeSource makes the slot an off sine and removes the routes from and to it', () => {
    const { slots, patch } = slotsOf(starterPatch());
    patch.sources[3].depth = 0.2;
    patch.routes.push(routeToSource(1, 3), routeToSource(2, 5));
    slots.removeSource(3);
    expect(patch.sources[3]).toEqual(fillerSource(3));
    expect(patch.routes.map((r) => [r.from, r.to, r.index])).toEqual([
      [0, 'output', 0], [1, 'output', 1], [2, 'output', 2], [4, 'output', 4],
      [5, 'output', 5], [6, 'output', 6], [7, 'output', 7], [2, 'source', 5],
    ]);
    slots.removeSource(0);
    expect(slots.shownSources()[0]).toBe(0);
  });

  test('resetSource restores the controls of the current shape and motion, keeping shape, rate and routes', () => {
    const { slots, patch } = slotsOf(starterPatch());
    patch.sources[7].shape = { kind: 'field', motion: 'cells' };
    Object.assign(patch.sources[7], { a: 0.9, b: 0.9, spread: 0.2, phase: 0.5, depth: -1, offset: 0.3 });
    Object.assign(patch.sources[7], { unipolar: true, smooth: 1, rough: 0.4, bits: 3 });
    slots.resetSource(7);
    expect(patch.sources[7]).toMatchObject({
      shape: { kind: 'field', motion: 'cells' },
      rate: { mode: 'free', hz: 2 },
      a: 0.5,
      b: 0.3,
      spread: 1,
      phase: 0,
      depth: 1,
      offset: 0,
      unipolar: false,
      smooth: 0,
      rough: 0,
      bits: 0,
    });
    expect(patch.routes).toHaveLength(8);
  });
});

describe('choosing shapes and motions', () => {
  test.each([
    ['drawn', { kind: 'drawn', table: sineTable() }, [0.5, 0]],
    ['cvIn', { kind: 'cvIn', channel: 0 }, [0.3, 0.5]],
    ['field', { kind: 'field' }, [0.5, 0.3]],
    ['lorenz', { kind: 'lorenz' }, [0.6, 0.5]],
  ] as const)('choosing %s sets the shape and its start values', (kind, shape, [a, b]) => {
    const { slots, patch, undoable } = slotsOf(starterPatch());
    patch.sources[0].depth = 0.4;
    slots.chooseShape(0, kind);
    expect(patch.sources[0]).toMatchObject({ shape, a, b, depth: 0.4 });
    expect(undoable()).toBe(true);
  });

  test('choosing the shape a slot already has changes nothing', () => {
    const { slots, patch, undoable } = slotsOf(starterPatch());
    patch.sources[0].a = 0.8;
    slots.chooseShape(0, 'sine');
    expect([patch.sources[0].a, undoable()]).toEqual([0.8, false]);
  });

  test('chooseMotion sets a Field’s motion and its start values, only when it differs', () => {
    const { slots, patch, undoable } = slotsOf(starterPatch());
    slots.chooseMotion(7, 'drift'); // a Field without motion already drifts
    slots.chooseMotion(0, 'rain'); // not a Field
    expect(undoable()).toBe(false);
    slots.chooseMotion(7, 'rain');
    expect(patch.sources[7]).toMatchObject({ shape: { kind: 'field', motion: 'rain' }, a: 0.6, b: 0.4 });
    expect(patch.sources[0].shape).toEqual({ kind: 'sine' });
  });
});

describe('output slots', () => {
  test('lists outputs 0 and 1, those on, not sending MIDI controllers, sending a signal, or routed to', () => {
    const { slots, patch } = slotsOf(emptyPatch());
    patch.routes = [{ from: 0, tap: 0, to: 'output', index: 30, amount: 1 }];
    patch.outputs[10].enabled = true;
    patch.outputs[20].dest = { kind: 'midiNote' };
    patch.outputs[25].signal = { kind: 'clock', ppqn: 24 };
    expect(slots.shownOutputs()).toEqual([0, 1, 10, 20, 25, 30]);
  });

  test('addOutput switches on the first output not listed; removeOutput resets it and its routes', () => {
    const { slots, patch } = slotsOf(starterPatch());
    expect(slots.addOutput()).toBe(8);
    expect(patch.outputs[8]).toMatchObject({ enabled: true, cc: 24 });
    patch.outputs[3].cc = 100;
    slots.removeOutput(3);
    expect(patch.outputs[3]).toMatchObject({ enabled: false, cc: 19 });
    expect(patch.routes.some((r) => r.to === 'output' && r.index === 3)).toBe(false);
    for (const output of patch.outputs) output.enabled = true;
    expect(slots.addOutput()).toBeNull();
  });
});

import { flushSync } from 'svelte';
import { beforeEach, describe, expect, test } from 'vitest';
import { LiveValues } from './liveValues.svelte';

let live: LiveValues;
beforeEach(() => {
  live = new LiveValues();
});

/** Frame f of a trace: every tap holds f + 1, every output -(f + 1). */
const trace = (frames: number, extra = 0) =>
  Array.from({ length: frames * 128 + extra }, (_, i) => {
    const frame = Math.floor(i / 128) + 1;
    return i % 128 < 64 ? frame : -frame;
  });

describe('applying a live_values reply', () => {
  test('takes the current values of every tap and output, and counts the reply', () => {
    const sources = Array.from({ length: 64 }, (_, i) => i / 100);
    const outputs = Array.from({ length: 64 }, (_, o) => o / 64);
    live.apply({ sources, outputs, trace: [] });
    expect(live.taps[2]).toEqual([0.08, 0.09, 0.1, 0.11]);
    expect(live.sources[15]).toBe(0.6);
    expect(live.outputs).toEqual(outputs);
    expect(live.frame).toBe(1);
    expect([live.clock, live.clockPlaying, live.cvInputs, live.beat]).toEqual([
      null,
      false,
      [],
      null,
    ]);
    expect([...live.tapHistory[0][0]].every((v) => v === 0)).toBe(true);
  });

  test('a trace of 300 values adds two frames to every history and ignores the rest', () => {
    live.apply({ sources: [], outputs: [], trace: trace(2, 44) });
    const newest = (history: Float32Array) => [...history.slice(-3)];
    expect(newest(live.tapHistory[15][3])).toEqual([0, 1, 2]);
    expect(newest(live.outputHistory[63])).toEqual([0, -1, -2]);
  });

  test('a reply of 1500 frames leaves the newest 1000 in every history', () => {
    live.apply({ trace: trace(1500) });
    const history = live.tapHistory[7][1];
    expect([history[0], history[999]]).toEqual([501, 1500]);
  });

  test('missing values and values the plug-in wrote as null count as 0', () => {
    live.apply({ sources: [0.5, null], outputs: [null, 0.25] });
    expect(live.taps[0]).toEqual([0.5, 0, 0, 0]);
    expect(live.outputs.slice(0, 3)).toEqual([0, 0.25, 0]);
  });

  test('a reader of one value is redone only when that value changes; a scope on every reply', () => {
    const runs = { tap: 0, output: 0, source: 0, frame: 0 };
    const stop = $effect.root(() => {
      $effect(() => void (live.taps[1][2], runs.tap++));
      $effect(() => void (live.outputs[5], runs.output++));
      $effect(() => void (live.sources[1], runs.source++));
      $effect(() => void (live.frame, runs.frame++));
    });
    flushSync();
    const sources = Array.from({ length: 64 }, () => 0);
    const outputs = Array.from({ length: 64 }, () => 0);
    sources[0] = 0.5; // another slot's tap moves
    outputs[6] = 0.5; // another output moves
    live.apply({ sources, outputs, trace: [] });
    flushSync();
    expect(runs).toEqual({ tap: 1, output: 1, source: 1, frame: 2 });
    sources[6] = 0.25; // slot 1, tap C
    outputs[5] = 0.75;
    live.apply({ sources, outputs, trace: [] });
    flushSync();
    expect(runs).toEqual({ tap: 2, output: 2, source: 1, frame: 3 });
    expect([live.taps[1][2], live.outputs[5]]).toEqual([0.25, 0.75]);
    stop();
  });

  test.each([null, undefined, {}])('a reply of %o is skipped', (reply) => {
    live.apply(reply);
    expect(live.frame).toBe(0);
  });
});

test('Restart presses are counted', () => {
  live.countRestart();
  live.countRestart();
  expect(live.restarts).toBe(2);
});

import { beforeEach, describe, expect, test, vi } from 'vitest';

/** A fresh set of live values and histories for each test. */
async function freshLiveValues() {
  vi.resetModules();
  return import('./liveValues.svelte');
}
let live: Awaited<ReturnType<typeof freshLiveValues>>;
beforeEach(async () => {
  live = await freshLiveValues();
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
    live.applyLiveReply({ sources, outputs, trace: [] });
    const { liveValues } = live;
    expect(liveValues.taps[2]).toEqual([0.08, 0.09, 0.1, 0.11]);
    expect(liveValues.sources[15]).toBe(0.6);
    expect(liveValues.outputs).toEqual(outputs);
    expect(liveValues.frame).toBe(1);
    expect([liveValues.clock, liveValues.clockPlaying, liveValues.cvInputs, liveValues.beat]).toEqual([
      null,
      false,
      [],
      null,
    ]);
    expect([...live.tapHistory[0][0]].every((v) => v === 0)).toBe(true);
  });

  test('a trace of 300 values adds two frames to every history and ignores the rest', () => {
    live.applyLiveReply({ sources: [], outputs: [], trace: trace(2, 44) });
    const newest = (history: Float32Array) => [...history.slice(-3)];
    expect(newest(live.tapHistory[15][3])).toEqual([0, 1, 2]);
    expect(newest(live.outputHistory[63])).toEqual([0, -1, -2]);
  });

  test('a reply of 1500 frames leaves the newest 1000 in every history', () => {
    live.applyLiveReply({ trace: trace(1500) });
    const history = live.tapHistory[7][1];
    expect([history[0], history[999]]).toEqual([501, 1500]);
  });

  test('missing values and values the plug-in wrote as null count as 0', () => {
    live.applyLiveReply({ sources: [0.5, null], outputs: [null, 0.25] });
    expect(live.liveValues.taps[0]).toEqual([0.5, 0, 0, 0]);
    expect(live.liveValues.outputs.slice(0, 3)).toEqual([0, 0.25, 0]);
  });

  test.each([null, undefined, {}])('a reply of %o is skipped', (reply) => {
    live.applyLiveReply(reply);
    expect(live.liveValues.frame).toBe(0);
  });
});

test('Restart presses are counted', () => {
  live.countRestart();
  live.countRestart();
  expect(live.liveValues.restarts).toBe(2);
});

import { expect, test, vi } from 'vitest';
import { manualAnimationFramesPerTest } from '../../test/animationFrames';
import { startLivePolling } from './livePolling';
import { LiveValues, type LiveReply } from './liveValues.svelte';

const frames = manualAnimationFramesPerTest();

/** A poll whose replies the test hands out one by one. */
function pendingPolls() {
  const replies: ((reply: LiveReply) => void)[] = [];
  const failures: ((error: Error) => void)[] = [];
  const poll = vi.fn(
    () =>
      new Promise<LiveReply>((resolve, reject) => {
        replies.push(resolve);
        failures.push(reject);
      }),
  );
  return { poll, answer: (reply: LiveReply) => replies.shift()!(reply), fail: (e: Error) => failures.shift()!(e) };
}

test('polls once per frame and asks for the next frame only after the reply is applied', async () => {
  const values = new LiveValues();
  const { poll, answer } = pendingPolls();
  startLivePolling(poll, values);
  expect([poll.mock.calls.length, frames.pending]).toEqual([0, 1]);
  frames.run();
  expect([poll.mock.calls.length, frames.pending]).toEqual([1, 0]);
  answer({ sources: [0.5] });
  await vi.waitFor(() => expect(frames.pending).toBe(1));
  expect([values.frame, values.taps[0][0]]).toEqual([1, 0.5]);
  frames.run();
  expect(poll).toHaveBeenCalledTimes(2);
});

test.each([
  ['waiting for its frame', false],
  ['waiting for a reply', true],
])('stopping while %s ends the loop and drops what comes after', async (_, polling) => {
  const values = new LiveValues();
  const { poll, answer } = pendingPolls();
  const stop = startLivePolling(poll, values);
  if (polling) frames.run();
  stop();
  expect(frames.pending).toBe(0);
  if (polling) answer({ sources: [0.5] });
  await Promise.resolve();
  expect([values.frame, frames.pending, poll.mock.calls.length]).toEqual([0, 0, polling ? 1 : 0]);
});

test('a poll that fails ends the loop and reaches the console', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => {});
  const { poll, fail } = pendingPolls();
  startLivePolling(poll, new LiveValues());
  frames.run();
  fail(new Error('gone'));
  await vi.waitFor(() => expect(log).toHaveBeenCalledWith('Live values stopped', new Error('gone')));
  expect(frames.pending).toBe(0);
});

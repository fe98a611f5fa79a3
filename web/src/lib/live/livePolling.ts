import { logFailure } from '../failures';
import type { LiveReply, LiveValues } from './liveValues.svelte';

/**
 * Polls for live values about once per display frame, one poll at a time: the next poll is asked
 * for only after the previous reply has been applied, so the rate follows both the display and
 * the plug-in's answers. A poll that fails ends the loop; its failure goes to the console, as the
 * page has no place that shows it. Returns the function that stops the loop: a reply still on its
 * way is then dropped.
 */
export function startLivePolling(
  poll: () => Promise<LiveReply | null | undefined>,
  values: LiveValues,
): () => void {
  let stopped = false;
  let frame = 0;
  const next = () => {
    frame = requestAnimationFrame(() => {
      poll().then((reply) => {
        if (stopped) return;
        values.apply(reply);
        next();
      }, logFailure('Live values stopped'));
    });
  };
  next();
  return () => {
    stopped = true;
    cancelAnimationFrame(frame);
  };
}

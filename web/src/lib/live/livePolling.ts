import { applyLiveReply, type LiveReply } from './liveValues.svelte';

/**
 * Polls for live values about once per display frame, one poll at a time: the next poll is asked
 * for only after the previous reply has been applied, so the rate follows both the display and
 * the plug-in's answers. A poll that fails ends the loop.
 */
export function startLivePolling(poll: () => Promise<LiveReply | null | undefined>): void {
  const next = () =>
    requestAnimationFrame(async () => {
      let reply: LiveReply | null | undefined;
      try {
        reply = await poll();
      } catch {
        return;
      }
      applyLiveReply(reply);
      next();
    });
  next();
}

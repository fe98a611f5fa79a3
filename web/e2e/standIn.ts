import type { StandIn } from './harness';

const FRAME = 128;

/**
 * A plug-in stand-in whose sources run slowly: tap t of source 0 is a sine a quarter cycle behind
 * tap t - 1, so the four traces of the main scope are told apart. Each poll brings a few frames.
 */
export function runningPlugin(framesPerPoll = 8): StandIn {
  let frame = 0;
  const value = (f: number, column: number) =>
    column < 4 ? Math.sin(2 * Math.PI * (f / 250 - column / 4)) : 0;
  return (cmd) => {
    switch (cmd) {
      case 'live_values': {
        const trace: number[] = [];
        for (let k = 0; k < framesPerPoll; k++, frame++) {
          for (let column = 0; column < FRAME; column++) trace.push(value(frame, column));
        }
        const latest = trace.slice(-FRAME);
        return { value: { sources: latest.slice(0, 64), outputs: latest.slice(64), trace } };
      }
      case 'zoom':
      case 'restart':
      case 'set_patch':
        return { value: null };
      default:
        return { error: `Unknown command ${cmd}` };
    }
  };
}

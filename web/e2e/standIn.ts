import { presetPlugin } from '../src/test/presetPlugin';
import { FRAME_VALUES, SOURCE_SLOTS, TAPS } from '../src/lib/counts';
import type { StandIn } from './harness';

/** A frame's tap values, before its output values. */
const TAP_VALUES = SOURCE_SLOTS * TAPS;

/**
 * A plug-in stand-in whose sources run slowly: tap t of source 0 is a sine a quarter cycle behind
 * tap t - 1, so the four traces of the main scope are told apart. Each poll brings a few frames.
 * It stores the patch it is given and keeps the given presets, as the plug-in does.
 */
export function runningPlugin(
  framesPerPoll = 8,
  presets: Record<string, string> = {},
  patch: unknown = null,
): StandIn {
  const plugin = presetPlugin(presets, patch);
  let frame = 0;
  const value = (f: number, column: number) =>
    column < 4 ? Math.sin(2 * Math.PI * (f / 250 - column / 4)) : 0;
  return (cmd, args) => {
    switch (cmd) {
      case 'live_values': {
        const trace: number[] = [];
        for (let k = 0; k < framesPerPoll; k++, frame++) {
          for (let column = 0; column < FRAME_VALUES; column++) trace.push(value(frame, column));
        }
        const latest = trace.slice(-FRAME_VALUES);
        const [sources, outputs] = [latest.slice(0, TAP_VALUES), latest.slice(TAP_VALUES)];
        return { value: { sources, outputs, trace } };
      }
      case 'zoom':
        return { value: null };
      default: {
        const given = plugin.answer(cmd, args);
        return given === 'hold' ? undefined : given;
      }
    }
  };
}

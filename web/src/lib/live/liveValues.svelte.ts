import { appendTrace, FRAME_VALUES, HISTORY_LENGTH } from './trace';

const SOURCES = 16;
const TAPS = 4;
const OUTPUTS = 64;

const zeros = (n: number) => new Array<number>(n).fill(0);
const numberOr0 = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;

/** The live values the plug-in last reported; every field is replaced, never edited in place. */
class LiveValues {
  /** Tap A of each source slot. */
  sources = $state.raw(zeros(SOURCES));
  taps = $state.raw(Array.from({ length: SOURCES }, () => zeros(TAPS)));
  outputs = $state.raw(zeros(OUTPUTS));
  /** Replies applied so far: every scope redraws when it changes. */
  frame = $state(0);
  /** Restart presses so far: each one flashes the main scope. */
  restarts = $state(0);
  // A followed clock and CV inputs: the plug-in's replies carry none of them.
  clock = $state.raw<number | null>(null);
  clockPlaying = $state(false);
  cvInputs = $state.raw<number[]>([]);
  beat = $state.raw<number | null>(null);
}

export const liveValues = new LiveValues();

const history = () => new Float32Array(HISTORY_LENGTH);
/** The last 1000 values of every tap, [slot][tap]; at a frame per 4 ms, four seconds. */
export const tapHistory = Array.from({ length: SOURCES }, () =>
  Array.from({ length: TAPS }, history),
);
export const outputHistory = Array.from({ length: OUTPUTS }, history);

export interface LiveReply {
  sources?: (number | null)[];
  outputs?: (number | null)[];
  trace?: (number | null)[];
  clock?: number | null;
  clock_playing?: boolean;
  cv_inputs?: number[];
  beat?: number | null;
}

/**
 * Folds one live_values reply into the live values and the histories. Values the plug-in could
 * not write as numbers arrive as null and count as 0.
 */
export function applyLiveReply(reply: LiveReply | null | undefined): void {
  if (typeof reply !== 'object' || reply === null || Object.keys(reply).length === 0) return;
  const sources = reply.sources ?? [];
  const taps = Array.from({ length: SOURCES }, (_, s) =>
    Array.from({ length: TAPS }, (_, t) => numberOr0(sources[s * TAPS + t])),
  );
  const trace = reply.trace ?? [];
  const frames = Math.floor(trace.length / FRAME_VALUES);
  if (frames > 0) {
    tapHistory.forEach((slot, s) =>
      slot.forEach((tap, t) => appendTrace(tap, trace, frames, s * TAPS + t)),
    );
    outputHistory.forEach((output, o) => appendTrace(output, trace, frames, SOURCES * TAPS + o));
  }
  liveValues.taps = taps;
  liveValues.sources = taps.map((slot) => slot[0]);
  liveValues.outputs = Array.from({ length: OUTPUTS }, (_, o) => numberOr0(reply.outputs?.[o]));
  liveValues.clock = reply.clock ?? null;
  liveValues.clockPlaying = reply.clock_playing ?? false;
  liveValues.cvInputs = reply.cv_inputs ?? [];
  liveValues.beat = reply.beat ?? null;
  liveValues.frame += 1;
}

/** The Restart button was pressed. */
export function countRestart(): void {
  liveValues.restarts += 1;
}

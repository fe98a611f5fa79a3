import type { LiveValuesReply } from '../bridge/commands';
import { FRAME_VALUES, OUTPUT_SLOTS, SOURCE_SLOTS, TAPS } from '../counts';
import { appendTrace, HISTORY_LENGTH } from './trace';

/**
 * One poll's live values. The plug-in sends the first three keys; a followed clock, CV inputs and
 * a beat position come only from links outside the plug-in.
 */
export interface LiveReply extends Partial<LiveValuesReply> {
  clock?: number | null;
  clock_playing?: boolean;
  cv_inputs?: number[];
  beat?: number | null;
}

const zeros = (n: number) => new Array<number>(n).fill(0);
const numberOr0 = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;
const history = () => new Float32Array(HISTORY_LENGTH);

/**
 * The live values the plug-in last reported, and the rolling histories of every tap and output.
 * The current values are written in place, one by one: a reader of one value (a readout, a meter)
 * is redone only when that value changes, not on every reply. The histories are fixed buffers
 * shifted in place, outside reactive state, so `frame` is what changes when they move.
 */
export class LiveValues {
  #sources = $state(zeros(SOURCE_SLOTS));
  #taps = $state(Array.from({ length: SOURCE_SLOTS }, () => zeros(TAPS)));
  #outputs = $state(zeros(OUTPUT_SLOTS));
  #frame = $state(0);
  #restarts = $state(0);
  #clock = $state.raw<number | null>(null);
  #clockPlaying = $state(false);
  #cvInputs = $state.raw<number[]>([]);
  #beat = $state.raw<number | null>(null);

  /** The last 1000 values of every tap, [slot][tap]; at a frame per 4 ms, four seconds. */
  readonly tapHistory = Array.from({ length: SOURCE_SLOTS }, () =>
    Array.from({ length: TAPS }, history),
  );
  /** The last 1000 values of every output. */
  readonly outputHistory = Array.from({ length: OUTPUT_SLOTS }, history);

  /** Tap A of each source slot. */
  get sources(): readonly number[] {
    return this.#sources;
  }
  /** Every tap of every source slot, [slot][tap]. */
  get taps(): readonly (readonly number[])[] {
    return this.#taps;
  }
  get outputs(): readonly number[] {
    return this.#outputs;
  }
  /** Replies applied so far: every scope redraws when it changes. */
  get frame(): number {
    return this.#frame;
  }
  /** Restart presses so far: each one flashes the main scope. */
  get restarts(): number {
    return this.#restarts;
  }
  get clock(): number | null {
    return this.#clock;
  }
  get clockPlaying(): boolean {
    return this.#clockPlaying;
  }
  get cvInputs(): readonly number[] {
    return this.#cvInputs;
  }
  get beat(): number | null {
    return this.#beat;
  }

  /**
   * Folds one poll's reply into the values and the histories. An empty or missing reply is
   * skipped; values the plug-in could not write as numbers count as 0.
   */
  apply(reply: LiveReply | null | undefined): void {
    if (typeof reply !== 'object' || reply === null || Object.keys(reply).length === 0) return;
    const sources = reply.sources ?? [];
    for (let s = 0; s < SOURCE_SLOTS; s++) {
      const slot = this.#taps[s];
      for (let t = 0; t < TAPS; t++) slot[t] = numberOr0(sources[s * TAPS + t]);
      this.#sources[s] = numberOr0(sources[s * TAPS]);
    }
    for (let o = 0; o < OUTPUT_SLOTS; o++) this.#outputs[o] = numberOr0(reply.outputs?.[o]);
    const trace = reply.trace ?? [];
    const frames = Math.floor(trace.length / FRAME_VALUES);
    if (frames > 0) {
      this.tapHistory.forEach((slot, s) =>
        slot.forEach((tap, t) => appendTrace(tap, trace, frames, s * TAPS + t)),
      );
      this.outputHistory.forEach((output, o) =>
        appendTrace(output, trace, frames, SOURCE_SLOTS * TAPS + o),
      );
    }
    this.#clock = reply.clock ?? null;
    this.#clockPlaying = reply.clock_playing ?? false;
    this.#cvInputs = reply.cv_inputs ?? [];
    this.#beat = reply.beat ?? null;
    this.#frame += 1;
  }

  /** The Restart button was pressed. */
  countRestart(): void {
    this.#restarts += 1;
  }
}

/** The page's live values, fed by the poll loop and read by every scope and value readout. */
export const liveValues = new LiveValues();
export const { tapHistory, outputHistory } = liveValues;

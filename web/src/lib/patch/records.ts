import { shapeEntry } from '../catalogue/shapeInfo';
import type { ShapeKind } from '../catalogue/tables';
import type { Output, Patch, Shape, Source } from './types';
import { OUTPUT_SLOTS, SOURCE_SLOTS } from '../counts';
import { readerDefaults } from './readerDefaults';

/** Output slot i as it starts: off, controller 16 + i on channel 1, no hold. */
export function defaultOutput(i: number): Output {
  return { ...readerOutput(), enabled: false, cc: 16 + i };
}

/** Every key the plug-in's reader fills in for an output that gives only its `cc`. */
export function readerOutput(): Omit<Output, 'cc'> {
  return structuredClone(readerDefaults.output) as Omit<Output, 'cc'>;
}

/**
 * A source's settings as it starts, besides its shape, rate, controls and on state: the plug-in
 * reader's defaults.
 */
const { phase, spread, depth, offset, unipolar, smooth, rough, bits } = readerDefaults.source;
export const startSettings = { phase, spread, depth, offset, unipolar, smooth, rough, bits };

export function newSource(shape: Shape, hz: number, on: boolean): Source {
  const entry = shapeEntry(shape.kind);
  return {
    enabled: on,
    shape,
    rate: { mode: 'free', hz },
    a: entry.a.start,
    b: entry.b.start,
    ...startSettings,
  };
}

/** An off sine whose rate grows with the slot: 0.25 Hz for slot 0 up to 4 Hz for slot 15. */
export function fillerSource(j: number): Source {
  return newSource({ kind: 'sine' }, (j + 1) * 0.25, false);
}

/** One cycle of a sine in 64 points: what a newly chosen Drawn shape starts with. */
export function sineTable(): number[] {
  return Array.from({ length: 64 }, (_, k) => Math.sin((2 * Math.PI * k) / 64));
}

const starterShapes: ShapeKind[] = [
  'sine',
  'triangle',
  'saw',
  'square',
  'smoothRandom',
  'sampleHold',
  'morph',
  'field',
];

/** Two LFOs on CC 16 and 17: the plug-in's own default patch, with slots 8-15 written out. */
export function starterPatch(): Patch {
  return {
    sources: Array.from({ length: SOURCE_SLOTS }, (_, j) =>
      j < starterShapes.length
        ? newSource({ kind: starterShapes[j] }, (j + 1) * 0.25, j < 2)
        : fillerSource(j),
    ),
    routes: starterShapes.map((_, j) => ({ from: j, tap: 0, to: 'output', index: j, amount: 1 })),
    outputs: Array.from({ length: OUTPUT_SLOTS }, (_, i) => ({ ...defaultOutput(i), enabled: i < 2 })),
    tempo: 120,
  };
}

/** Everything off; the starter routes stay. */
export function emptyPatch(): Patch {
  const patch = starterPatch();
  for (const source of patch.sources) source.enabled = false;
  for (const output of patch.outputs) output.enabled = false;
  return patch;
}

import type { Output } from './types';

/**
 * What the plug-in's patch reader takes for each key a record leaves out. The page fills a
 * missing key with the same value, so that reading a patch never changes what it plays. A test
 * checks these against a table written by the plug-in's reader itself (readerDefaults.json).
 */
export const readerDefaults = {
  patch: { routes: [], tempo: 120 },
  source: {
    enabled: true,
    phase: 0,
    a: 0.5,
    b: 0,
    spread: 1,
    depth: 1,
    offset: 0,
    unipolar: false,
    smooth: 0,
    rough: 0,
    bits: 0,
  },
  route: { tap: 0 },
  // Without `cc`, which the reader requires, and `hold`, which it leaves out.
  output: {
    enabled: true,
    channel: 0,
    fine: false,
    message: 'cc',
    bipolar: true,
    offset: 0,
    dest: { kind: 'midi' },
    signal: { kind: 'routed' },
    volts: [-5, 5],
    threshold: 0.5,
    gateVolts: 5,
    quantize: null,
  } satisfies Omit<Output, 'cc'>,
  quantize: { root: 0, tuning: null },
  tuning: { name: '' },
  /** The keys of the shapes that have any, by shape kind. */
  shape: { field: { motion: 'drift' }, cvIn: { channel: 0 } },
} as const;

/** How the engine holds the tempo it plays. */
export const engineTempo = { min: 20, max: 999 } as const;

/** Gives the record each key of `defaults` it lacks, as a copy of the default. */
export function fillMissing(record: Record<string, unknown>, defaults: object): void {
  for (const [key, value] of Object.entries(defaults)) {
    if (record[key] === undefined) record[key] = structuredClone(value);
  }
}

import { describe, expect, test } from 'vitest';
import { migratePatch } from './migrate';
import tableText from './readerDefaults.json?raw';

type Fields = Record<string, unknown>;

/**
 * Minimal patches and every field as the plug-in's reader filled them in, written by the
 * reader itself (apps/zentrel/engine/tests/reader_defaults.cpp; a CTest test keeps the file
 * what the reader writes now).
 */
const table: { given: Fields; read: Fields & { sources: unknown[]; outputs: unknown[] } }[] =
  JSON.parse(tableText);

/**
 * A value as the engine gets it: numbers as 32-bit floats, and a key that holds null dropped,
 * as the reader takes null and a missing key alike where it takes null at all.
 */
function asRead(value: unknown): unknown {
  if (typeof value === 'number') return Math.fround(value);
  if (Array.isArray(value)) return value.map(asRead);
  if (typeof value !== 'object' || value === null) return value;
  return Object.fromEntries(
    Object.entries(value)
      .filter(([, field]) => field !== null)
      .map(([key, field]) => [key, asRead(field)]),
  );
}

describe('the page fills in a missing key as the plug-in’s reader does', () => {
  test.each(table.map((row) => [JSON.stringify(row.given), row] as const))(
    '%s',
    (_, { given, read }) => {
      const page = migratePatch(structuredClone(given));
      // The page adds off sources and outputs up to the engine's slots, as the engine does.
      const givenSlots = {
        ...page,
        sources: page.sources.slice(0, read.sources.length),
        outputs: page.outputs.slice(0, read.outputs.length),
      };
      expect(asRead(givenSlots)).toEqual(asRead(read));
    },
  );
});

import { shapeEntry } from '../catalogue/shapeInfo';
import { defaultOutput, fillerSource, readerOutput, startSettings } from './records';
import type { Patch } from './types';
import { OUTPUT_SLOTS, SOURCE_SLOTS } from '../counts';

type Fields = Record<string, unknown>;

/** The text of a patch the page cannot bring to its own form. */
export const unreadablePatch = "That isn't a patch Zentrel can read";

const isRecord = (value: unknown): value is Fields =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const everyRecord = (list: unknown[], check: (item: Fields) => boolean) =>
  list.every((item) => isRecord(item) && check(item));

const absentOrRecord = (value: unknown, orNull = false) =>
  value === undefined || isRecord(value) || (orNull && value === null);

/**
 * Whether the page can read the patch by its keys. The plug-in also accepts records and tagged
 * values written as arrays, and a patch without routes; the page edits only the object form.
 */
function readableShape(p: unknown): p is Fields & { sources: unknown[]; outputs: unknown[] } {
  if (!isRecord(p) || !Array.isArray(p.sources) || !Array.isArray(p.outputs)) return false;
  if (p.routes !== undefined && !(Array.isArray(p.routes) && p.routes.every(isRecord))) return false;
  return (
    everyRecord(p.sources, (s) => isRecord(s.shape) && isRecord(s.rate)) &&
    everyRecord(
      p.outputs,
      (o) => absentOrRecord(o.dest) && absentOrRecord(o.signal) && absentOrRecord(o.quantize, true),
    )
  );
}

function migrateSource(source: Fields): void {
  let shape = source.shape as Fields;
  // An older form named the chaotic system in a key of its own.
  if (shape.kind === 'chaos') shape = source.shape = { kind: shape.system };
  if (shape.kind === 'sawUp' || shape.kind === 'sawDown') {
    // A missing depth is the reader's default of 1, so a falling saw gets -1.
    if (shape.kind === 'sawDown') source.depth = -((source.depth ?? 1) as number);
    shape = source.shape = { kind: 'saw' };
  }
  const entry = shapeEntry(shape.kind as string);
  if (source.a === undefined) source.a = source.skew !== undefined ? source.skew : entry.a.start;
  if (source.b === undefined) source.b = entry.b.start;
  // Every other missing key takes the plug-in reader's default, so the page shows what plays
  // and never meets a source without, say, a phase.
  for (const [key, value] of Object.entries({ enabled: true, ...startSettings })) {
    if (source[key] === undefined) source[key] = value;
  }
  delete source.skew;
}

function migrateTempo(tempo: unknown): number {
  const rounded = typeof tempo === 'number' && Number.isFinite(tempo) ? Math.round(tempo) : 0;
  return Math.min(300, Math.max(20, rounded === 0 ? 120 : rounded));
}

/**
 * Brings an older or foreign patch to the page's current form, in place. A value that is not a
 * patch in object form is refused with an error instead of half-changed.
 */
export function migratePatch(p: unknown): Patch {
  if (!readableShape(p)) throw new Error(unreadablePatch);
  const routes = (p.routes ?? []) as Fields[];

  for (const source of p.sources as Fields[]) migrateSource(source);
  for (const route of routes) {
    if (route.tap === undefined) route.tap = 0;
    if (route.param === 'skew') route.param = 'a';
  }

  while (p.sources.length < SOURCE_SLOTS) p.sources.push(fillerSource(p.sources.length));
  p.sources.length = SOURCE_SLOTS;

  // A given output keeps meaning what the plug-in plays from it: its missing keys take the
  // reader's defaults. Only the slots beyond the list are padded with off outputs.
  const old = p.outputs as Fields[];
  p.outputs = Array.from({ length: OUTPUT_SLOTS }, (_, i) =>
    i < old.length ? { ...readerOutput(i), ...old[i] } : defaultOutput(i),
  );

  p.routes = routes.filter(
    (route) =>
      (route.from as number) < SOURCE_SLOTS &&
      (route.index as number) < (route.to === 'output' ? OUTPUT_SLOTS : SOURCE_SLOTS),
  );
  p.tempo = migrateTempo(p.tempo);
  return p as unknown as Patch;
}

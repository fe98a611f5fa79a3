import { defaultOutput, fillerSource, readerOutput } from './records';
import { engineTempo, fillMissing, readerDefaults } from './readerDefaults';
import type { Patch } from './types';
import { OUTPUT_SLOTS, SOURCE_SLOTS, TAPS } from '../counts';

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

/** The plain name of a value the reader also takes as a one-key object: {"bend": null}. */
function plainName(value: unknown): unknown {
  if (!isRecord(value)) return value;
  const [key, ...others] = Object.keys(value);
  const unit = value[key] === null || (isRecord(value[key]) && Object.keys(value[key]).length === 0);
  return key !== undefined && others.length === 0 && unit ? key : value;
}

/** The route targets in the order of their numbers, which the reader takes as well as names. */
const routeTargets = ['source', 'output'];

function migrateSource(source: Fields): void {
  let shape = source.shape as Fields;
  // An older form named the chaotic system in a key of its own.
  if (shape.kind === 'chaos') shape = source.shape = { kind: shape.system };
  // The reader takes both older saw names as a plain Saw and leaves the depth as it is.
  if (shape.kind === 'sawUp' || shape.kind === 'sawDown') shape = source.shape = { kind: 'saw' };
  const shapeKeys: object | undefined = readerDefaults.shape[shape.kind as keyof typeof readerDefaults.shape];
  if (shapeKeys) fillMissing(shape, shapeKeys);
  if (shape.motion !== undefined) shape.motion = plainName(shape.motion);
  // An older page kept control a as `skew`, a key the reader skips: taking it back restores what
  // that page played.
  if (source.a === undefined && source.skew !== undefined) source.a = source.skew;
  delete source.skew;
  fillMissing(source, readerDefaults.source);
}

function migrateRoute(route: Fields): void {
  fillMissing(route, readerDefaults.route);
  if (typeof route.to === 'number') route.to = routeTargets[route.to];
  if (route.param !== undefined) route.param = plainName(route.param);
  if (route.param === 'skew') route.param = 'a';
}

function migrateOutput(output: Fields, i: number): Fields {
  // `cc` only for a record the plug-in would refuse, which the page still has to show.
  const migrated: Fields = { ...readerOutput(), cc: 16 + i, ...output };
  migrated.message = plainName(migrated.message);
  if (isRecord(migrated.quantize)) {
    const quantize = migrated.quantize;
    fillMissing(quantize, readerDefaults.quantize);
    quantize.scale = plainName(quantize.scale);
    if (isRecord(quantize.tuning)) fillMissing(quantize.tuning, readerDefaults.tuning);
  }
  return migrated;
}

/** The tempo the engine plays: a patch's tempo held to the engine's range, as it is otherwise. */
function migrateTempo(tempo: unknown): number {
  // Anything but a number is a patch the plug-in refuses; the page then plays its default.
  if (typeof tempo !== 'number' || Number.isNaN(tempo)) return readerDefaults.patch.tempo;
  return Math.min(engineTempo.max, Math.max(engineTempo.min, tempo));
}

/**
 * Brings an older or foreign patch to the page's current form, in place. A value that is not a
 * patch in object form is refused with an error instead of half-changed.
 */
export function migratePatch(p: unknown): Patch {
  if (!readableShape(p)) throw new Error(unreadablePatch);
  fillMissing(p, readerDefaults.patch);
  const routes = p.routes as Fields[];

  for (const source of p.sources as Fields[]) migrateSource(source);
  for (const route of routes) migrateRoute(route);

  while (p.sources.length < SOURCE_SLOTS) p.sources.push(fillerSource(p.sources.length));
  p.sources.length = SOURCE_SLOTS;

  // A given output keeps meaning what the plug-in plays from it: its missing keys take the
  // reader's defaults. Only the slots beyond the list are padded with off outputs.
  const old = p.outputs as Fields[];
  p.outputs = Array.from({ length: OUTPUT_SLOTS }, (_, i) =>
    i < old.length ? migrateOutput(old[i], i) : defaultOutput(i),
  );

  // The routes the engine keeps: between slots and taps that exist.
  p.routes = routes.filter(
    (route) =>
      (route.from as number) < SOURCE_SLOTS &&
      (route.tap as number) < TAPS &&
      (route.index as number) < (route.to === 'output' ? OUTPUT_SLOTS : SOURCE_SLOTS),
  );
  p.tempo = migrateTempo(p.tempo);
  return p as unknown as Patch;
}

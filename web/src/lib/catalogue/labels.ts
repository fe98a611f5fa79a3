import { patchState } from '../patch/store.svelte';
import { hzText, nearestNoteLength } from './rates';
import { motionOf, shapeInfoOf } from './shapeInfo';
import { noteLengths, paramTable, type ParamId, type ShapeInfo } from './tables';

// Every function here names something about source slot j of the patch being edited.

export function shapeInfo(j: number): ShapeInfo {
  return shapeInfoOf(patchState.sources[j].shape);
}

/** The shape's label; a Field adds its motion (Field · Rain). */
export function shapeLabel(j: number): string {
  const shape = patchState.sources[j].shape;
  const info = shapeInfoOf(shape);
  return info.kind === 'field' ? `${info.label} · ${motionOf(shape).label}` : info.label;
}

/** Slot number from 1 and the shape (3 · Saw). */
export function sourceLabel(j: number): string {
  return `${j + 1} · ${shapeLabel(j)}`;
}

export function tapName(j: number, t: number): string {
  return shapeInfo(j).taps[t] ?? String(t + 1);
}

export function tapLabel(j: number, t: number): string {
  return `${sourceLabel(j)} · ${tapName(j, t)}`;
}

/** Control 1 and 2 are named by the slot's shape; the other parameters by the catalogue. */
export function paramLabel(j: number, p: ParamId): string {
  if (p === 'a' || p === 'b') return shapeInfo(j)[p].label;
  return paramTable.find((entry) => entry.id === p)?.label ?? p;
}

/** Spread means nothing to a shape without a Spread control. */
export function paramApplies(j: number, p: ParamId): boolean {
  return p !== 'spread' || shapeInfo(j).spread !== null;
}

/** A free rate in Hz, or the note length nearest by ratio to a clocked rate (ties to the longer). */
export function rateLabel(j: number): string {
  const rate = patchState.sources[j].rate;
  return rate.mode === 'free' ? hzText(rate.hz) : noteLengths[nearestNoteLength(rate.beats)].label;
}

import { motionTable, shapeTable, type ShapeInfo } from './tables';
import type { Shape } from '../patch/types';

/** The catalogue entry of a shape kind; an unknown kind reads as the first entry (Sine). */
export function shapeEntry(kind: string): ShapeInfo {
  return shapeTable.find((entry) => entry.kind === kind) ?? shapeTable[0];
}

/** A Field's motion; without a `motion` key it drifts. */
export function motionOf(shape: Shape) {
  return motionTable.find((m) => m.id === (shape.motion ?? 'drift')) ?? motionTable[0];
}

/** A shape's catalogue entry; a Field takes its controls and spread text from its motion. */
export function shapeInfoOf(shape: Shape): ShapeInfo {
  const entry = shapeEntry(shape.kind);
  if (entry.kind !== 'field') return entry;
  const motion = motionOf(shape);
  return { ...entry, a: motion.a, b: motion.b, spread: motion.spread };
}

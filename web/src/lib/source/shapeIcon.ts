import type { ShapeKind } from '../catalogue/tables';
import { clamp } from '../number/round';

type Point = readonly [number, number];

/** 25 samples of f across one cycle. */
const samples = (f: (u: number) => number): Point[] =>
  Array.from({ length: 25 }, (_, k) => [k / 24, f(k / 24)]);

const TAU = 2 * Math.PI;

/** The picture of each shape: points with u from 0 to 1 across and v from -1 to 1 upwards. */
const shapePoints: Record<ShapeKind, Point[]> = {
  sine: samples((u) => Math.sin(TAU * u)),
  triangle: [[0, 0], [0.25, 1], [0.75, -1], [1, 0]],
  saw: [[0, 0], [0.5, 1], [0.5, -1], [1, 0]],
  square: [[0, 0], [0, 1], [0.5, 1], [0.5, -1], [1, -1], [1, 0]],
  sampleHold: [
    [0, 0.3], [0.25, 0.3], [0.25, -0.7], [0.5, -0.7], [0.5, 0.9], [0.75, 0.9], [0.75, -0.2], [1, -0.2],
  ],
  smoothRandom: samples((u) => 0.6 * Math.sin(TAU * 1.3 * u + 0.5) + 0.35 * Math.sin(TAU * 3.1 * u)),
  morph: samples((u) => (u < 0.5 ? Math.sin(2 * TAU * u) : u < 0.75 ? 1 : -1)),
  drawn: [[0, -0.2], [0.15, 0.7], [0.3, 0.4], [0.45, 0.9], [0.6, -0.6], [0.8, -0.3], [1, -0.2]],
  field: samples((u) => 0.55 * Math.sin(TAU * 1.2 * u + 1) + 0.3 * Math.sin(TAU * 2.9 * u + 2)),
  pendulum: samples((u) => Math.sin(TAU * u * (1 + 2 * u)) * (0.4 + 0.6 * u)),
  lorenz: samples((u) =>
    u < 0.55 ? 0.7 * Math.sin(4 * TAU * u) * 0.5 + 0.5 : -0.5 + 0.35 * Math.sin(6 * TAU * u),
  ),
  wander: [[0, 0], [0.2, 0.4], [0.35, 0.3], [0.55, -0.5], [0.7, -0.35], [0.85, 0.6], [1, 0.5]],
  cvIn: [[0, -0.6], [0.3, -0.6], [0.3, 0.7], [0.55, 0.45], [0.75, 0.55], [1, 0.5]],
};

/** The icon's path in its 16-unit square; an unknown kind draws as a sine. */
export function shapeIconPath(kind: string): string {
  const points = shapePoints[kind as ShapeKind] ?? shapePoints.sine;
  return points
    .map(([u, v], k) => {
      const x = (1.5 + 13 * u).toFixed(2);
      const y = (8 - 5.5 * clamp(v, -1, 1)).toFixed(2);
      return `${k === 0 ? 'M' : 'L'}${x} ${y}`;
    })
    .join(' ');
}

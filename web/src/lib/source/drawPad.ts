import { clamp, round } from '../number/round';

/** One point of a stroke: the table index under the pointer and the value at its height. */
export interface PadPoint {
  index: number;
  value: number;
}

/** The point under a pointer on a pad of the given box, for a table of n values (n > 0). */
export function padPoint(x: number, y: number, box: DOMRect, n: number): PadPoint {
  return {
    index: clamp(round(((x - box.left) / box.width) * n), 0, n - 1),
    value: clamp(1 - (2 * (y - box.top)) / box.height, -1, 1),
  };
}

/**
 * The table with the stroke from q to p drawn in: every index between them on the straight line
 * between their values, so a fast stroke leaves no gaps.
 */
export function strokeTo(table: readonly number[], q: PadPoint, p: PadPoint): number[] {
  const next = [...table];
  for (let k = Math.min(q.index, p.index); k <= Math.max(q.index, p.index); k++) {
    const f = q.index === p.index ? 1 : (k - q.index) / (p.index - q.index);
    next[k] = q.value + (p.value - q.value) * f;
  }
  return next;
}

export interface PadPalette {
  line: string;
  accent: string;
  /** The accent colour, faint, for the area under the curve. */
  area: string;
}

/**
 * Draws one cycle of the table: a middle line, and the curve through every value with the first
 * repeated at the right edge, its area to the middle line filled faintly. An empty table has no
 * curve.
 */
export function drawTable(
  ctx: CanvasRenderingContext2D,
  w: number,
  h: number,
  table: readonly number[],
  palette: PadPalette,
): void {
  const middle = h / 2;
  ctx.lineWidth = 1;
  ctx.strokeStyle = palette.line;
  ctx.beginPath();
  ctx.moveTo(0, middle);
  ctx.lineTo(w, middle);
  ctx.stroke();

  const n = table.length;
  if (n === 0) return;
  const points = Array.from({ length: n + 1 }, (_, k): [number, number] => [
    (k / n) * w,
    middle - table[k % n] * (middle - 4),
  ]);

  ctx.fillStyle = palette.area;
  ctx.beginPath();
  ctx.moveTo(0, middle);
  for (const [x, y] of points) ctx.lineTo(x, y);
  ctx.lineTo(w, middle);
  ctx.closePath();
  ctx.fill();

  ctx.strokeStyle = palette.accent;
  ctx.lineWidth = 2;
  ctx.lineJoin = 'round';
  ctx.beginPath();
  points.forEach(([x, y], k) => (k === 0 ? ctx.moveTo(x, y) : ctx.lineTo(x, y)));
  ctx.stroke();
}

/**
 * The indices of a history worth drawing when its points lie `step` apart and a pixel column is
 * `column` wide. Where a column holds more than four points, only its first, lowest, highest and
 * last are kept, in their order: the line still covers the column's whole span of values and
 * joins its neighbours as before, and the canvas strokes a few points per column instead of
 * hundreds. Sparser histories keep every index.
 */
export function traceColumns(values: ArrayLike<number>, step: number, column: number): number[] {
  const length = values.length;
  if (length === 0 || step * 4 >= column) return Array.from({ length }, (_, i) => i);
  const kept: number[] = [];
  const columnOf = (k: number) => Math.floor((k * step) / column);
  for (let first = 0; first < length; ) {
    let low = first;
    let high = first;
    let last = first;
    while (last + 1 < length && columnOf(last + 1) === columnOf(first)) {
      last += 1;
      if (values[last] < values[low]) low = last;
      if (values[last] > values[high]) high = last;
    }
    for (const k of [first, Math.min(low, high), Math.max(low, high), last]) {
      if (kept[kept.length - 1] !== k) kept.push(k);
    }
    first = last + 1;
  }
  return kept;
}

import type { History } from './scopeDrawing';

/**
 * What a scope drew last: how it looked (canvas size, settings, colours) and a copy of every
 * history's values. A drawing of the same look and values would put the same pixels on the
 * canvas, so the scope leaves the canvas alone, and the browser has nothing of it to paint again.
 * Most frames of a source that is off or holds still are such drawings.
 */
export class LastDrawing {
  #look: readonly unknown[] = [];
  #values: Float64Array[] = [];

  /**
   * Whether a drawing of `look` (compared item by item, objects by identity) and `histories`
   * differs from the last one; when it does, it becomes the last one.
   */
  differs(look: readonly unknown[], histories: readonly History[]): boolean {
    const same =
      look.length === this.#look.length &&
      look.every((item, i) => Object.is(item, this.#look[i])) &&
      histories.length === this.#values.length &&
      histories.every((history, i) => sameValues(history, this.#values[i]));
    if (same) return false;
    this.#look = look;
    this.#values = histories.map((history, i) => copied(history, this.#values[i]));
    return true;
  }
}

function sameValues(history: History, copy: Float64Array): boolean {
  if (history.length !== copy.length) return false;
  for (let i = 0; i < copy.length; i++) if (history[i] !== copy[i]) return false;
  return true;
}

// Into the old copy's buffer when it has the length, so a moving scope allocates nothing.
function copied(history: History, old: Float64Array | undefined): Float64Array {
  const copy = old?.length === history.length ? old : new Float64Array(history.length);
  for (let i = 0; i < copy.length; i++) copy[i] = history[i];
  return copy;
}

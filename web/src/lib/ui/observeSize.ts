let holding = false;
const held = new Set<() => void>();

/**
 * Calls back whenever the element's size changes. While a side panel slides, the callbacks are
 * held and each runs once when the slide ends, so canvases are not redrawn on every animation
 * frame. Returns a function that stops observing.
 */
export function observeSize(element: Element, callback: () => void): () => void {
  const observer = new ResizeObserver(() => {
    if (holding) held.add(callback);
    else callback();
  });
  observer.observe(element);
  return () => {
    observer.disconnect();
    held.delete(callback);
  };
}

/** A panel starts sliding. */
export function holdSizeCallbacks(): void {
  holding = true;
}

/** The slide has ended: every held callback runs once. */
export function releaseSizeCallbacks(): void {
  holding = false;
  const callbacks = [...held];
  held.clear();
  for (const callback of callbacks) callback();
}

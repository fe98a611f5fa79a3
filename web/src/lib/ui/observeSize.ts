/** An element's content-box size in CSS pixels, as its size observer last reported it. */
export interface Size {
  width: number;
  height: number;
}

type SizeCallback = (size: Size) => void;

let holding = false;
const held = new Map<SizeCallback, Size>();

/**
 * Calls back with the element's size whenever it changes, and once when observing starts. The
 * size comes from the observer, so nothing reads layout back from the document. While a side
 * panel slides, the callbacks are held and each runs once, with its latest size, when the slide
 * ends, so canvases are not redrawn on every animation frame. Returns a function that stops
 * observing.
 */
export function observeSize(element: Element, callback: SizeCallback): () => void {
  const observer = new ResizeObserver((entries) => {
    const box = entries.at(-1)?.contentRect;
    if (!box) return;
    const size = { width: box.width, height: box.height };
    if (holding) held.set(callback, size);
    else callback(size);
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
  for (const [callback, size] of callbacks) callback(size);
}

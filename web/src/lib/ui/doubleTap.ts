const WITHIN_MS = 350;
const WITHIN_PX = 24;

/**
 * Runs the handler on two primary presses close in time and place (a double click that also
 * works with touch and pens). A third press starts a new pair. Usable as a Svelte action.
 */
export function doubleTap(element: HTMLElement, handler: () => void) {
  let current = handler;
  let last: { time: number; x: number; y: number } | null = null;

  const press = (event: PointerEvent) => {
    if (event.button !== 0 || element.matches(':disabled')) return;
    const near =
      last !== null &&
      event.timeStamp - last.time < WITHIN_MS &&
      Math.hypot(event.clientX - last.x, event.clientY - last.y) < WITHIN_PX;
    if (near) {
      last = null;
      setTimeout(() => current());
    } else {
      last = { time: event.timeStamp, x: event.clientX, y: event.clientY };
    }
  };
  element.addEventListener('pointerdown', press);

  return {
    update(next: () => void) {
      current = next;
    },
    destroy() {
      element.removeEventListener('pointerdown', press);
    },
  };
}

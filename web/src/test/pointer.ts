/** jsdom has no PointerEvent: a mouse event of a pointer type, with the primary button unless told. */
export function pointer(
  element: Element,
  type: 'pointerdown' | 'pointermove' | 'pointerup' | 'pointercancel',
  init: MouseEventInit & { pointerId?: number } = {},
) {
  const event = new MouseEvent(type, { button: 0, bubbles: true, cancelable: true, ...init });
  Object.defineProperty(event, 'pointerId', { value: init.pointerId ?? 1 });
  element.dispatchEvent(event);
  return event;
}

/** A pointer event on the element, with the primary button unless told. */
export function pointer(
  element: Element,
  type: 'pointerdown' | 'pointermove' | 'pointerup' | 'pointercancel',
  init: PointerEventInit = {},
) {
  const event = new PointerEvent(type, { button: 0, bubbles: true, cancelable: true, ...init });
  element.dispatchEvent(event);
  return event;
}

/**
 * jsdom's document never has the focus, so the focus guard counts the first press as the one that
 * brings the window to the front. This press clears it, as a user's first click would.
 */
export async function settleFocusGuard() {
  pointer(document.body, 'pointerdown');
  await new Promise((resolve) => setTimeout(resolve));
}

const REFOCUS_MS = 400;

/**
 * True while the window does not have the focus, and during the pointer press that gives it
 * back, so the click that brings the window to the front does not close menus or tips.
 */
export function createFocusGuard(win: Window) {
  let active = !win.document.hasFocus();
  let pendingClear: ReturnType<typeof setTimeout> | undefined;

  win.addEventListener('blur', () => {
    clearTimeout(pendingClear);
    active = true;
  });
  win.addEventListener('focus', () => {
    clearTimeout(pendingClear);
    pendingClear = setTimeout(() => (active = false), REFOCUS_MS);
  });
  // Seen before any other handler; cleared only once the press has been handled everywhere.
  win.addEventListener('pointerdown', () => setTimeout(() => (active = false)), { capture: true });

  return {
    get active() {
      return active;
    },
  };
}

export const focusGuard = createFocusGuard(window);

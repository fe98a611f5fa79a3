/**
 * Focuses a field as it appears, so the user can type at once. The button that opened it keeps
 * no claim on the focus; only another element of the same dialog that already holds it does (a
 * field outside a dialog always takes it).
 */
export function takeFocus(field: HTMLElement): void {
  const dialog = field.closest('[role="dialog"]');
  const focused = document.activeElement;
  if (dialog && focused && focused !== field && dialog.contains(focused)) return;
  field.focus();
}

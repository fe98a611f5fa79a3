/**
 * Enter or Space on an element that stands in for a button: runs the action in place of the
 * key's own effect (Space would scroll the page). Other keys are left alone.
 */
export function onActivationKey(event: KeyboardEvent, action: () => void): void {
  if (event.key !== 'Enter' && event.key !== ' ') return;
  event.preventDefault();
  action();
}

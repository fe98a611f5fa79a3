/**
 * A rejection handler for work the page does not wait for and has no place to show: the failure
 * goes to the web view's console under the given description, so it is never lost.
 */
export function logFailure(what: string): (error: unknown) => void {
  return (error) => console.error(what, error);
}

/** What a failure says: an error's message, or anything else as text. */
export const messageOf = (error: unknown): string => (error instanceof Error ? error.message : String(error));

/**
 * A rejection handler for work the page does not wait for and has no place to show: the failure
 * goes to the web view's console under the given description, so it is never lost.
 */
export function logFailure(what: string): (error: unknown) => void {
  return (error) => console.error(what, error);
}

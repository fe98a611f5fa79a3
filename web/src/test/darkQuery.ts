/** A prefers-color-scheme: dark query whose answer the test changes. */
export function darkQuery(matches: boolean) {
  const listeners: ((event: MediaQueryListEvent) => void)[] = [];
  const query = {
    matches,
    addEventListener: (_: string, listener: (event: MediaQueryListEvent) => void) =>
      listeners.push(listener),
  } as unknown as MediaQueryList;
  const change = (dark: boolean) => {
    for (const listener of listeners) listener({ matches: dark } as MediaQueryListEvent);
  };
  return { query, change };
}

/** The part of the browser's local storage the page uses. */
export interface KeyStore {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

/**
 * Local storage that never throws: the web view may refuse storage, or refuse a write when it is
 * full, and the page goes on with its defaults (a read then gives null, a write is skipped).
 */
export function quietStorage(open: () => KeyStore): KeyStore {
  return {
    getItem(key) {
      try {
        return open().getItem(key);
      } catch {
        return null;
      }
    },
    setItem(key, value) {
      try {
        open().setItem(key, value);
      } catch {
        // Kept only in the page for this session.
      }
    },
    removeItem(key) {
      try {
        open().removeItem(key);
      } catch {
        // As for a failed write.
      }
    },
  };
}

/** The page's own local storage. */
export const pageStorage: KeyStore = quietStorage(() => window.localStorage);

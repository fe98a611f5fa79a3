import type { KeyStore } from '../lib/storage';

/** Local storage kept in a map, with a count of writes per key. */
export function memoryStorage(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  const writes = new Map<string, number>();
  const store: KeyStore = {
    getItem: (key) => data.get(key) ?? null,
    setItem(key, value) {
      data.set(key, value);
      writes.set(key, (writes.get(key) ?? 0) + 1);
    },
    removeItem: (key) => void data.delete(key),
  };
  return { store, data, writes };
}

/** Storage that refuses every read and write, as a web view without storage does. */
export const refusingStorage: KeyStore = {
  getItem() {
    throw new DOMException('denied', 'SecurityError');
  },
  setItem() {
    throw new DOMException('full', 'QuotaExceededError');
  },
  removeItem() {
    throw new DOMException('denied', 'SecurityError');
  },
};

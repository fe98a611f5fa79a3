import { vi } from 'vitest';

type Callback = (entries: unknown[]) => void;

/**
 * Size and view observers whose reports a test makes by hand, in place of jsdom's silent ones.
 * Each observer made since the call is listed, newest last; a disconnected one reports nothing.
 */
export function standInObservers() {
  const made = (list: { report(entry: unknown): void }[]) =>
    class {
      disconnected = false;
      constructor(private readonly callback: Callback) {
        list.push(this);
      }
      report(entry: unknown) {
        if (!this.disconnected) this.callback([entry]);
      }
      observe() {}
      unobserve() {}
      disconnect() {
        this.disconnected = true;
      }
    };
  const sizes: { report(entry: unknown): void }[] = [];
  const views: { report(entry: unknown): void }[] = [];
  vi.stubGlobal('ResizeObserver', made(sizes));
  vi.stubGlobal('IntersectionObserver', made(views));
  return {
    /** Observer i reports a content box of this size. */
    resize: (i: number, width: number, height: number) =>
      sizes.at(i)?.report({ contentRect: { width, height } }),
    /** View observer i reports its element in view or out of it. */
    view: (i: number, inView: boolean) => views.at(i)?.report({ isIntersecting: inView }),
    /** Every view observer reports its element in view or out of it. */
    viewAll: (inView: boolean) => views.forEach((view) => view.report({ isIntersecting: inView })),
  };
}

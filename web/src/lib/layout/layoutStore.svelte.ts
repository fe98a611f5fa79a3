import { clamp } from '../number/round';
import { pageStorage, type KeyStore } from '../storage';

export interface Layout {
  leftWidth: number;
  rightWidth: number;
  leftOpen: boolean;
  rightOpen: boolean;
  /** The scope's share of the centre's height. */
  share: number;
  /** What the right panel edits. */
  tab: 'source' | 'output';
  /** The view under the scope. */
  bottom: 'routing' | 'modulation';
}

export type Range = readonly [number, number];

export interface WidthLimits {
  left: Range;
  right: Range;
}

export const LAYOUT_KEY = 'korvane.zentrel.layout';

export const layoutDefaults: Layout = {
  leftWidth: 250,
  rightWidth: 360,
  leftOpen: true,
  rightOpen: true,
  share: 0.5,
  tab: 'source',
  bottom: 'routing',
};

export const widthLimits: WidthLimits = { left: [200, 420], right: [320, 520] };

/** How far the scope's share of the centre may go. */
export const shareLimits: Range = [0.3, 0.85];

function storedLayout(storage: KeyStore, key: string): Partial<Layout> {
  try {
    const stored = JSON.parse(storage.getItem(key) ?? 'null');
    return typeof stored === 'object' && stored !== null && !Array.isArray(stored) ? stored : {};
  } catch {
    return {};
  }
}

/** The page's panel sizes and views, kept in local storage. */
export class LayoutStore {
  readonly layout: Layout;
  readonly limits: WidthLimits;
  readonly defaults: Layout;
  readonly #key: string;
  readonly #storage: KeyStore;

  constructor(key: string, defaults: Layout, limits: WidthLimits, storage: KeyStore) {
    this.#key = key;
    this.#storage = storage;
    this.defaults = defaults;
    this.limits = limits;
    const layout = { ...defaults, ...storedLayout(storage, key) };
    // A width that is not a number at all would break the grid: it takes the default.
    const width = (value: unknown, fallback: number, range: Range) =>
      typeof value === 'number' && Number.isFinite(value) ? clamp(value, ...range) : fallback;
    layout.leftWidth = width(layout.leftWidth, defaults.leftWidth, limits.left);
    layout.rightWidth = width(layout.rightWidth, defaults.rightWidth, limits.right);
    this.layout = $state(layout);
  }

  save(): void {
    this.#storage.setItem(this.#key, JSON.stringify(this.layout));
  }
}

export function createLayoutStore(
  key: string,
  defaults: Layout,
  limits: WidthLimits,
  storage: KeyStore = pageStorage,
): LayoutStore {
  return new LayoutStore(key, defaults, limits, storage);
}

/**
 * Brings a layout saved by an older page up to date, and opens on the source editor. The layout
 * is not saved by this.
 */
export function tidyLayout(layout: Layout): void {
  if (layout.share === 0.64) layout.share = 0.5;
  if ((layout.tab as string) === 'routing') layout.bottom = 'modulation';
  layout.tab = 'source';
}

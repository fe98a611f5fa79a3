import { pageStorage, type KeyStore } from '../storage';
import { themeList, type ThemeId } from './themes';

export const THEME_KEY = 'korvane.theme';

/** The stored choice: a theme id, or `system` to follow the system's light or dark setting. */
export type ThemeChoice = ThemeId | 'system' | (string & {});

export interface ThemeStoreOptions {
  storage: KeyStore;
  /** The query prefers-color-scheme: dark, or null where the web view has none. */
  darkQuery: MediaQueryList | null;
  /** The element that carries data-theme. */
  root: HTMLElement;
}

export class ThemeStore {
  #choice: ThemeChoice = $state('midnight');
  /** Taken as dark when the system cannot be asked. */
  #systemDark = $state(true);
  #resolved: ThemeId = $derived(this.#resolve());
  readonly #storage: KeyStore;
  readonly #root: HTMLElement;

  constructor({ storage, darkQuery, root }: ThemeStoreOptions) {
    this.#storage = storage;
    this.#root = root;
    this.#choice = storage.getItem(THEME_KEY) ?? 'midnight';
    if (darkQuery) {
      this.#systemDark = darkQuery.matches;
      darkQuery.addEventListener('change', (event) => {
        this.#systemDark = event.matches;
        this.apply();
      });
    }
  }

  /** The stored choice, as the Settings dialog shows it. */
  get choice(): ThemeChoice {
    return this.#choice;
  }

  /** The theme in force. */
  get resolved(): ThemeId {
    return this.#resolved;
  }

  #resolve(): ThemeId {
    if (this.#choice === 'system') return this.#systemDark ? 'midnight' : 'daylight';
    return themeList.find((theme) => theme.id === this.#choice)?.id ?? 'midnight';
  }

  /** Writes the theme in force to the document element. */
  apply(): void {
    this.#root.dataset.theme = this.resolved;
  }

  set(id: ThemeChoice): void {
    this.#choice = id;
    this.apply();
    this.#storage.setItem(THEME_KEY, id);
  }
}

export const themeStore = new ThemeStore({
  storage: pageStorage,
  darkQuery: window.matchMedia?.('(prefers-color-scheme: dark)') ?? null,
  root: document.documentElement,
});

import { logFailure } from '../failures';
import { pageStorage, type KeyStore } from '../storage';

export const SCALE_KEY = 'korvane.uiScale';

/** The interface sizes offered, in the order of the Settings dialog. */
export const interfaceSizes = [0.75, 0.85, 1, 1.15, 1.3, 1.5] as const;

/** Shows the page at a size factor; may throw, or give a promise that rejects. */
export type ScaleApplier = (factor: number) => void | Promise<unknown>;

/** Outside the plug-in the page scales itself with CSS zoom. */
const cssZoom: ScaleApplier = (factor) =>
  document.documentElement.style.setProperty('zoom', String(factor));

function storedScale(storage: KeyStore): number {
  const text = storage.getItem(SCALE_KEY);
  const factor = text === null || text.trim() === '' ? NaN : Number(text);
  return factor >= 0.5 && factor <= 2 ? factor : 1;
}

export class InterfaceScale {
  #value = $state(1);
  #apply: ScaleApplier = cssZoom;
  readonly #storage: KeyStore;

  constructor(storage: KeyStore) {
    this.#storage = storage;
    this.#value = storedScale(storage);
  }

  /** The size factor in force. */
  get value(): number {
    return this.#value;
  }

  /** How a size is applied: inside the plug-in, by asking it to zoom the web view. */
  setApplier(apply: ScaleApplier): void {
    this.#apply = apply;
  }

  set(factor: number): void {
    this.#value = factor;
    this.#storage.setItem(SCALE_KEY, String(factor));
    this.#applyLogged(factor);
  }

  /** At page start only a stored size other than 1 is applied. */
  applyStored(): void {
    if (this.#value !== 1) this.#applyLogged(this.#value);
  }

  #applyLogged(factor: number): void {
    const log = logFailure('Couldn’t scale the interface');
    try {
      Promise.resolve(this.#apply(factor)).catch(log);
    } catch (error) {
      log(error);
    }
  }
}

export const interfaceScale = new InterfaceScale(pageStorage);

export function setInterfaceScale(factor: number): void {
  interfaceScale.set(factor);
}

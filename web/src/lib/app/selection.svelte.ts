import { sourceLabel } from '../catalogue/labels';
import type { LayoutStore } from '../layout/layoutStore.svelte';
import { outputLabel } from '../output/labels';
import { patchState, shownSources } from '../patch/store.svelte';

/** The source and the output the page edits; the layout's tab says which one the editor shows. */
export class Selection {
  #source = $state(0);
  #output = $state(0);
  readonly #shell: LayoutStore;

  constructor(shell: LayoutStore) {
    this.#shell = shell;
  }

  get source(): number {
    return this.#source;
  }

  get output(): number {
    return this.#output;
  }

  get editing(): 'source' | 'output' {
    return this.#shell.layout.tab;
  }

  /** The source being edited, or null while an output is. */
  get editedSource(): number | null {
    return this.editing === 'source' ? this.#source : null;
  }

  /** The output being edited, or null while a source is. */
  get editedOutput(): number | null {
    return this.editing === 'output' ? this.#output : null;
  }

  /** The right panel's title: the edited source's or output's label. */
  get title(): string {
    return this.editing === 'output'
      ? outputLabel(this.#output, patchState.outputs[this.#output])
      : sourceLabel(this.#source);
  }

  selectSource = (slot: number): void => {
    this.#source = slot;
    this.#edit('source');
  };

  selectOutput = (slot: number): void => {
    this.#output = slot;
    this.#edit('output');
  };

  /** The edited output was taken out: back to the edited source. */
  outputRemoved = (): void => this.selectSource(this.#source);

  /** The edited source was taken out: on to the first source still listed. */
  sourceRemoved = (): void => this.selectSource(shownSources()[0] ?? 0);

  /** A new patch starts on its first source; the editor and the layout stay as they are. */
  startOver(): void {
    this.#source = 0;
  }

  #edit(tab: 'source' | 'output'): void {
    this.#shell.layout.tab = tab;
    this.#shell.save();
  }
}

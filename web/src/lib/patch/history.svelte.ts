const MAX_SNAPSHOTS = 200;
const MERGE_MS = 600;

/**
 * Undo history of patch snapshots (JSON texts). Commits close together in time are merged into
 * one snapshot, so a burst of edits undoes as one step; the snapshot at position 0 is never
 * merged into.
 */
export class UndoHistory {
  #snapshots: string[];
  #position = 0;
  /** Time of the last commit that pushed or merged; null after load, undo, redo and reset. */
  #lastCommit: number | null = null;
  #canUndo = $state(false);
  #canRedo = $state(false);
  readonly #now: () => number;

  constructor(now: () => number, base: string) {
    this.#now = now;
    this.#snapshots = [base];
  }

  get canUndo(): boolean {
    return this.#canUndo;
  }

  get canRedo(): boolean {
    return this.#canRedo;
  }

  get current(): string {
    return this.#snapshots[this.#position];
  }

  record(text: string): void {
    if (text === this.current) return;
    const now = this.#now();
    this.#snapshots.length = this.#position + 1;
    if (this.#lastCommit !== null && now - this.#lastCommit < MERGE_MS && this.#position > 0) {
      this.#snapshots[this.#position] = text;
    } else {
      this.#snapshots.push(text);
      if (this.#snapshots.length > MAX_SNAPSHOTS) this.#snapshots.shift();
      this.#position = this.#snapshots.length - 1;
    }
    this.#lastCommit = now;
    this.#updateFlags();
  }

  /** Moves by one snapshot back (-1) or forward (+1); the snapshot moved to, or null. */
  step(delta: -1 | 1): string | null {
    const target = this.#position + delta;
    if (target < 0 || target >= this.#snapshots.length) return null;
    this.#position = target;
    this.#lastCommit = null;
    this.#updateFlags();
    return this.current;
  }

  reset(text: string): void {
    this.#snapshots = [text];
    this.#position = 0;
    this.#lastCommit = null;
    this.#updateFlags();
  }

  #updateFlags(): void {
    this.#canUndo = this.#position > 0;
    this.#canRedo = this.#position < this.#snapshots.length - 1;
  }
}

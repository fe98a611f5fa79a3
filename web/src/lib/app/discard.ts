/** What the page asks before it goes ahead with something. */
export interface ConfirmRequest {
  title: string;
  message: string;
  confirm: string;
  action: () => void;
}

/** The preset library as far as discarding the patch needs it. */
export interface LoadedPreset {
  readonly current: string | null;
  isDirty(): boolean;
}

/**
 * Runs an action that throws the patch away at once when nothing would be lost (a preset is
 * loaded and unchanged); otherwise returns the request to confirm it first. A patch that was never
 * saved as a preset always asks.
 */
export function discardPatch(
  library: LoadedPreset,
  request: { title: string; confirm: string; action: () => void },
): ConfirmRequest | null {
  if (!library.isDirty()) {
    request.action();
    return null;
  }
  const what = library.current === null ? 'this unsaved patch' : `your changes to “${library.current}”`;
  return { ...request, message: `This discards ${what}. Save first if you want to keep it.` };
}

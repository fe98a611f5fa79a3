const surroundingSpace = /^\p{White_Space}+|\p{White_Space}+$/gu;

/**
 * A preset name without white space at either end, by the same Unicode White_Space set the
 * plug-in trims with (String.prototype.trim keeps U+0085 and removes U+FEFF).
 */
export function trimPresetName(name: string): string {
  return name.replace(surroundingSpace, '');
}

/**
 * A preset name as the preset folder tells names apart on Windows, where letter case is ignored:
 * trimmed and lower-cased with the full Unicode mapping, as the plug-in orders its list.
 */
export function presetNameKey(name: string): string {
  return trimPresetName(name).toLowerCase();
}

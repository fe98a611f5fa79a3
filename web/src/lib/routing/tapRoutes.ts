import type { OutputRoute, Patch } from '../patch/types';

/** The routes from a source's tap to outputs, in patch order. */
export function routesToOutputs(patch: Patch, source: number, tap: number): OutputRoute[] {
  return patch.routes.filter(
    (route): route is OutputRoute => route.to === 'output' && route.from === source && route.tap === tap,
  );
}

/** Which outputs a tap feeds, numbered from 1: "—", "Out 1", "1, 3", "4 outs". */
export function fedOutputsText(slots: number[]): string {
  const outputs = [...new Set(slots)];
  if (outputs.length === 0) return '—';
  if (outputs.length === 1) return `Out ${outputs[0] + 1}`;
  if (outputs.length === 2) return outputs.map((slot) => slot + 1).join(', ');
  return `${outputs.length} outs`;
}

/**
 * Routes the tap to the output at amount 1 and switches the output on, or takes the first such
 * route away when there is one. The caller commits.
 */
export function toggleTapOutput(patch: Patch, source: number, tap: number, slot: number): void {
  const at = patch.routes.findIndex(
    (route) => route.to === 'output' && route.from === source && route.tap === tap && route.index === slot,
  );
  if (at >= 0) {
    patch.routes.splice(at, 1);
    return;
  }
  patch.routes.push({ from: source, tap, to: 'output', index: slot, amount: 1 });
  patch.outputs[slot].enabled = true;
}

export interface MenuPlace {
  left: number;
  top: number;
  maxHeight: number;
}

/** Where the picker's menu opens: under its button, or over it when it would pass the window's bottom. */
export function pickerPlacement(
  button: { left: number; top: number; bottom: number },
  window: { width: number; height: number },
  outputs: number,
): MenuPlace {
  const maxHeight = window.height - 16;
  const height = Math.min(maxHeight, 64 + 30 * outputs);
  const top = button.bottom + height > window.height - 8 ? button.top - height - 4 : button.bottom + 4;
  // Opened over its button, a long list would start above the window, its first items unreachable.
  return { left: Math.min(button.left, window.width - 200), top: Math.max(8, top), maxHeight };
}

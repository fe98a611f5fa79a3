import type { Layout, WidthLimits } from './layoutStore.svelte';

/** A closed side's rail. */
export const RAIL = 34;

/**
 * The least the centre column keeps while a side panel can still give way: room for the scope's
 * legend, the routing view's four tap columns and the modulation grid. At the smallest window the
 * plug-in allows both panels are then at their narrowest.
 */
export const CENTRE_MIN = 400;

export interface SideWidths {
  left: number;
  right: number;
}

/**
 * The widths the two side columns take in a frame `available` px wide: an open side its stored
 * width, a closed one the rail. Where that leaves the centre less than `CENTRE_MIN`, the open
 * sides give way, each in proportion to how far it lies above its lower limit, never below it.
 * The stored widths stay as they are, so a wider window shows them again. Unmeasured (undefined),
 * the frame takes the stored widths.
 */
export function sideWidths(layout: Layout, limits: WidthLimits, available: number | undefined): SideWidths {
  const left = layout.leftOpen ? layout.leftWidth : RAIL;
  const right = layout.rightOpen ? layout.rightWidth : RAIL;
  const short = available === undefined ? 0 : left + right + CENTRE_MIN - available;
  const room = {
    left: layout.leftOpen ? Math.max(0, left - limits.left[0]) : 0,
    right: layout.rightOpen ? Math.max(0, right - limits.right[0]) : 0,
  };
  const spare = room.left + room.right;
  if (short <= 0 || spare === 0) return { left, right };
  const cut = Math.min(short, spare);
  const fromLeft = Math.round((cut * room.left) / spare);
  return { left: left - fromLeft, right: right - (cut - fromLeft) };
}

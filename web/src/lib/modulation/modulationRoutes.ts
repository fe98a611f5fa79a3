import type { ParamId } from '../catalogue/tables';
import type { Patch, Route, SourceRoute } from '../patch/types';

const isSourceRoute = (route: Route): route is SourceRoute => route.to === 'source';

/** The routes that move a source's parameter, in patch order. */
export function sourceRoutes(patch: Patch): SourceRoute[] {
  return patch.routes.filter(isSourceRoute);
}

/** A grid cell: a row's tap against a column's slot and the grid's parameter. */
export interface Cell {
  from: number;
  tap: number;
  slot: number;
  param: ParamId;
}

const inCell = (route: Route, { from, tap, slot, param }: Cell) =>
  isSourceRoute(route) && route.from === from && route.tap === tap && route.index === slot && route.param === param;

/** The amount of the cell's route, 0 when there is none. */
export function cellAmount(patch: Patch, cell: Cell): number {
  return patch.routes.find((route) => inCell(route, cell))?.amount ?? 0;
}

/** Sets the cell's route to the amount: made when needed, taken away at 0. The caller commits. */
export function setCellAmount(patch: Patch, cell: Cell, amount: number): void {
  const at = patch.routes.findIndex((route) => inCell(route, cell));
  if (at >= 0) {
    if (amount === 0) patch.routes.splice(at, 1);
    else patch.routes[at].amount = amount;
  } else if (amount !== 0) {
    const { from, tap, slot, param } = cell;
    patch.routes.push({ from, tap, to: 'source', index: slot, param, amount });
  }
}

/** A new modulation: the first listed source's tap A moving the next listed source's speed. */
export function newModulation(listed: number[]): SourceRoute {
  const from = listed[0] ?? 0;
  const index = listed.find((slot) => slot !== from) ?? from;
  return { from, tap: 0, to: 'source', index, param: 'rate', amount: 0.25 };
}

/** Whether the grid shows a slot's taps B to D: asked for, or one of them moves a source. */
export function otherTapsShown(patch: Patch, slot: number, asked: ReadonlySet<number>): boolean {
  return asked.has(slot) || patch.routes.some((route) => isSourceRoute(route) && route.from === slot && route.tap > 0);
}

import type { ParamId } from '../catalogue/tables';
import type { Patch, SourceRoute } from '../patch/types';
import { SOURCE_SLOTS } from '../counts';

/** The routes that move one parameter of a source slot, in patch order, with their places. */
export function routesMoving(patch: Patch, slot: number, param: ParamId) {
  return patch.routes.flatMap((route, at) =>
    route.to === 'source' && route.index === slot && route.param === param ? [{ route, at }] : [],
  );
}

/**
 * A new route into a parameter of the slot, at a quarter: from the lowest other slot that is on,
 * or from the next slot when no other is on.
 */
export function newModulation(patch: Patch, slot: number, param: ParamId): SourceRoute {
  const on = patch.sources.findIndex((source, j) => j !== slot && source.enabled);
  return {
    from: on >= 0 ? on : (slot + 1) % SOURCE_SLOTS,
    tap: 0,
    to: 'source',
    index: slot,
    param,
    amount: 0.25,
  };
}

import type { MotionId, ShapeKind } from '../catalogue/tables';
import { motionOf, shapeEntry, shapeInfoOf } from '../catalogue/shapeInfo';
import { defaultOutput, fillerSource, sineTable, startSettings } from './records';
import type { Patch, Route, Shape } from './types';
import { OUTPUT_SLOTS, SOURCE_SLOTS } from '../counts';

const goesToSource = (route: Route, j: number) => route.to === 'source' && route.index === j;
const goesToOutput = (route: Route, i: number) => route.to === 'output' && route.index === i;
const slots = (count: number, listed: (slot: number) => boolean) =>
  Array.from({ length: count }, (_, slot) => slot).filter(listed);

/** The edits of source and output slots that several panels share; each one commits. */
export function slotEdits({ patch, commitPatch: commit }: { patch: Patch; commitPatch(): void }) {
  const shownSources = () =>
    slots(
      SOURCE_SLOTS,
      (j) =>
        j === 0 ||
        patch.sources[j].enabled ||
        patch.routes.some((route) => route.from === j || goesToSource(route, j)),
    );

  const shownOutputs = () =>
    slots(OUTPUT_SLOTS, (i) => {
      const output = patch.outputs[i];
      return (
        i < 2 ||
        output.enabled ||
        output.dest.kind !== 'midi' ||
        output.signal.kind !== 'routed' ||
        patch.routes.some((route) => goesToOutput(route, i))
      );
    });

  /** The lowest slot not in `shown`, switched on, or null when every slot is listed. */
  const firstFree = (count: number, shown: number[], switchOn: (slot: number) => void) => {
    const slot = slots(count, (s) => !shown.includes(s))[0];
    if (slot === undefined) return null;
    switchOn(slot);
    commit();
    return slot;
  };

  const setControls = (j: number, a: number, b: number, shape?: Shape) => {
    const source = patch.sources[j];
    if (shape) source.shape = shape;
    source.a = a;
    source.b = b;
    commit();
  };

  return {
    shownSources,
    shownOutputs,
    addSource: () =>
      firstFree(SOURCE_SLOTS, shownSources(), (j) => {
        patch.sources[j] = { ...fillerSource(j), enabled: true };
      }),
    addOutput: () =>
      firstFree(OUTPUT_SLOTS, shownOutputs(), (i) => {
        patch.outputs[i] = { ...defaultOutput(i), enabled: true };
      }),
    removeSource(j: number) {
      patch.sources[j] = fillerSource(j);
      patch.routes = patch.routes.filter((route) => route.from !== j && !goesToSource(route, j));
      commit();
    },
    removeOutput(i: number) {
      patch.outputs[i] = defaultOutput(i);
      patch.routes = patch.routes.filter((route) => !goesToOutput(route, i));
      commit();
    },
    /** Back to the shape as it starts; shape, rate, on state and routes stay. */
    resetSource(j: number) {
      const info = shapeInfoOf(patch.sources[j].shape);
      Object.assign(patch.sources[j], startSettings);
      setControls(j, info.a.start, info.b.start);
    },
    chooseShape(j: number, kind: ShapeKind) {
      if (patch.sources[j].shape.kind === kind) return;
      const shape: Shape =
        kind === 'drawn'
          ? { kind, table: sineTable() }
          : kind === 'cvIn'
            ? { kind, channel: 0 }
            : { kind };
      const entry = shapeEntry(kind);
      setControls(j, entry.a.start, entry.b.start, shape);
    },
    chooseMotion(j: number, motion: MotionId) {
      const shape = patch.sources[j].shape;
      if (shape.kind !== 'field' || (shape.motion ?? 'drift') === motion) return;
      const field: Shape = { kind: 'field', motion };
      const entry = motionOf(field);
      setControls(j, entry.a.start, entry.b.start, field);
    },
  };
}

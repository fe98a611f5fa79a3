import { beforeEach, describe, expect, test } from 'vitest';
import { newSource, starterPatch } from '../patch/records';
import { patchState, replacePatch } from '../patch/store.svelte';
import type { Rate, Shape } from '../patch/types';
import {
  paramApplies,
  paramLabel,
  rateLabel,
  shapeInfo,
  shapeLabel,
  sourceLabel,
  tapLabel,
  tapName,
} from './labels';
import { motionTable, shapeTable } from './tables';

/** Puts a source with the shape (and rate) into slot j of the page's patch. */
function slot(j: number, shape: Shape, rate?: Rate) {
  patchState.sources[j] = newSource(shape, 1, true);
  if (rate) patchState.sources[j].rate = rate;
  return j;
}

beforeEach(() => replacePatch(starterPatch()));

describe('shape labels', () => {
  test('a Field takes its controls from its motion, and drifts without one', () => {
    const flow = slot(0, { kind: 'field', motion: 'flow' });
    expect([shapeInfo(flow).a.label, shapeInfo(flow).b.label]).toEqual(['Scale', 'Direction']);
    expect([shapeInfo(flow).a.start, shapeInfo(flow).b.start]).toEqual([0.5, 0]);
    expect(shapeLabel(flow)).toBe('Field · Flow');
    expect(shapeLabel(slot(1, { kind: 'field' }))).toBe('Field · Drift');
  });

  test('names sources and taps by slot number, shape and tap', () => {
    slot(2, { kind: 'saw' });
    slot(4, { kind: 'pendulum' });
    expect(sourceLabel(2)).toBe('3 · Saw');
    expect(tapLabel(0, 0)).toBe('1 · Sine · A');
    expect(tapLabel(4, 2)).toBe('5 · Pendulum · Arm 1');
    expect(tapName(slot(5, { kind: 'cvIn', channel: 0 }), 3)).toBe('Slew');
  });

  test('joins a tip given in two parts into one text', () => {
    expect(shapeInfo(slot(3, { kind: 'pendulum' })).tip).toBe(
      'A double pendulum: swings, then flips unpredictably',
    );
  });

  test('an unknown shape kind reads as a sine', () => {
    expect(shapeInfo(slot(6, { kind: 'sawtooth' as Shape['kind'] })).label).toBe('Sine');
  });
});

describe('parameters', () => {
  test('controls 1 and 2 are named by the shape, the rest by the catalogue', () => {
    expect([paramLabel(0, 'a'), paramLabel(0, 'b')]).toEqual(['Lean', 'Fold']);
    expect([paramLabel(0, 'rate'), paramLabel(0, 'rough')]).toEqual(['Speed', 'Rough']);
  });

  test('spread applies to every shape with a Spread control, a Field whatever its motion', () => {
    expect(paramApplies(slot(0, { kind: 'lorenz' }), 'spread')).toBe(false);
    expect(paramApplies(slot(0, { kind: 'lorenz' }), 'depth')).toBe(true);
    for (const motion of motionTable) {
      expect(paramApplies(slot(1, { kind: 'field', motion: motion.id }), 'spread')).toBe(true);
    }
    const withoutSpread = shapeTable.filter((s) => s.spread === null).map((s) => s.label);
    expect(withoutSpread).toEqual(['Pendulum', 'Lorenz', 'CV in']);
  });
});

describe('rateLabel', () => {
  test.each([
    [{ mode: 'free', hz: 0.25 }, '0.25 Hz'],
    [{ mode: 'free', hz: 0.999 }, '1.00 Hz'],
    [{ mode: 'free', hz: 1 }, '1.0 Hz'],
    [{ mode: 'free', hz: 12.5 }, '12.5 Hz'],
    [{ mode: 'sync', beats: 3 }, '1 bar'],
    [{ mode: 'sync', beats: 2.8 }, '1/2'],
    [{ mode: 'sync', beats: 0.7 }, '1/4T'],
    [{ mode: 'sync', beats: 1.5 }, '1/4.'],
    [{ mode: 'sync', beats: 64 }, '8 bars'],
  ] as [Rate, string][])('%o is labelled %s', (rate, label) => {
    expect(rateLabel(slot(0, { kind: 'sine' }, rate))).toBe(label);
  });
});

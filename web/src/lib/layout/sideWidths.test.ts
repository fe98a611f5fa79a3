import { expect, test } from 'vitest';
import { layoutDefaults, widthLimits, type Layout } from './layoutStore.svelte';
import { CENTRE_MIN, RAIL, sideWidths } from './sideWidths';

const layout = (changes: Partial<Layout>): Layout => ({ ...layoutDefaults, ...changes });

test.each([
  ['a wide frame keeps the stored widths', {}, 1400, { left: 250, right: 360 }],
  ['an unmeasured frame keeps them', {}, undefined, { left: 250, right: 360 }],
  ['the frame the defaults just fit keeps them', {}, 250 + 360 + CENTRE_MIN, { left: 250, right: 360 }],
  ['the smallest window puts both at their lower limits', {}, 900, { left: 200, right: 320 }],
  [
    'a little short, each gives way by its share of the room above its limit',
    { leftWidth: 300, rightWidth: 420 },
    1100,
    { left: 290, right: 410 },
  ],
  ['a closed side stays a rail and the open one gives way', { leftOpen: false, rightWidth: 500 }, 900, { left: RAIL, right: 466 }],
  ['both closed: rails', { leftOpen: false, rightOpen: false }, 300, { left: RAIL, right: RAIL }],
  ['below its limit nothing gives way further', {}, 600, { left: 200, right: 320 }],
] as const)('%s', (_, changes, available, widths) => {
  expect(sideWidths(layout(changes), widthLimits, available)).toEqual(widths);
});

test('the centre keeps its least width wherever the limits allow it', () => {
  for (let available = 900; available <= 1600; available += 37) {
    const { left, right } = sideWidths(layout({ leftWidth: 420, rightWidth: 520 }), widthLimits, available);
    expect(available - left - right, `at ${available}`).toBeGreaterThanOrEqual(Math.min(CENTRE_MIN, available - 520));
    expect([left >= 200, right >= 320]).toEqual([true, true]);
  }
});

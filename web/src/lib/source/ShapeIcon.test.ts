import { render } from '@testing-library/svelte';
import { expect, test } from 'vitest';
import { shapeTable } from '../catalogue/tables';
import { shapeIconPath } from './shapeIcon';
import ShapeIcon from './ShapeIcon.svelte';

test.each([
  ['triangle', 'M1.50 8.00 L4.75 2.50 L11.25 13.50 L14.50 8.00'],
  ['saw', 'M1.50 8.00 L8.00 2.50 L8.00 13.50 L14.50 8.00'],
  ['square', 'M1.50 8.00 L1.50 2.50 L8.00 2.50 L8.00 13.50 L14.50 13.50 L14.50 8.00'],
  ['drawn', 'M1.50 9.10 L3.45 4.15 L5.40 5.80 L7.35 3.05 L9.30 11.30 L11.90 9.65 L14.50 9.10'],
])('the %s icon joins its points across the square', (kind, path) => {
  expect(shapeIconPath(kind)).toBe(path);
});

test('a sampled icon has 25 points, from the left edge to the right, kept within the square', () => {
  for (const kind of ['sine', 'smoothRandom', 'morph', 'field', 'pendulum', 'lorenz']) {
    const points = shapeIconPath(kind).split(' L');
    expect(points, kind).toHaveLength(25);
    expect(points[0].startsWith('M1.50 '), kind).toBe(true);
    expect(points[24].startsWith('14.50 '), kind).toBe(true);
  }
  // The sine peaks a quarter of the way across.
  expect(shapeIconPath('sine').split(' L')[6]).toBe('4.75 2.50');
});

test('every shape has its own picture', () => {
  const paths = shapeTable.map((entry) => shapeIconPath(entry.kind));
  expect(new Set(paths).size).toBe(shapeTable.length);
});

test('the icon is a stroked path at the given size', () => {
  const { container } = render(ShapeIcon, { kind: 'saw', size: 24 });
  const svg = container.querySelector('svg')!;
  expect([svg.getAttribute('width'), svg.getAttribute('viewBox')]).toEqual(['24', '0 0 16 16']);
  expect([svg.getAttribute('stroke'), svg.getAttribute('stroke-width'), svg.getAttribute('fill')]).toEqual([
    'currentColor',
    '1.6',
    'none',
  ]);
  expect(svg.querySelector('path')?.getAttribute('d')).toBe(shapeIconPath('saw'));
});

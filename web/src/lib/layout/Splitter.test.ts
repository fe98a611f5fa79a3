import { fireEvent, render, screen } from '@testing-library/svelte';
import { describe, expect, test, vi } from 'vitest';
import { pointer } from '../../test/pointer';
import Splitter from './Splitter.svelte';

function splitter(dir: 'col' | 'row') {
  const calls: string[] = [];
  render(Splitter, {
    dir,
    label: 'Presets width',
    onstart: () => calls.push('start'),
    ondrag: (distance: number) => calls.push(`drag ${distance}`),
    onend: () => calls.push('end'),
    onreset: () => calls.push('reset'),
  });
  return { handle: screen.getByRole('separator', { name: 'Presets width' }), calls };
}

describe('Splitter', () => {
  test.each([
    ['col', 'vertical'],
    ['row', 'horizontal'],
  ] as const)('a %s handle is %s and says how to use it', (dir, orientation) => {
    const { handle } = splitter(dir);
    expect(handle.getAttribute('aria-orientation')).toBe(orientation);
    expect(handle.title).toBe('Presets width · drag to resize, double-click to reset');
  });

  test.each([
    ['col', { clientX: 100, clientY: 5 }, { clientX: 70, clientY: 90 }, -30],
    ['row', { clientX: 100, clientY: 5 }, { clientX: 70, clientY: 90 }, 85],
  ] as const)('a %s drag reports the distance along its axis', async (dir, from, to, distance) => {
    const { handle, calls } = splitter(dir);
    const capture = vi.spyOn(handle, 'setPointerCapture');
    const press = pointer(handle, 'pointerdown', { ...from, pointerId: 3 });
    pointer(handle, 'pointermove', to);
    pointer(handle, 'pointerup', to);
    pointer(handle, 'pointermove', from);
    expect(press.defaultPrevented).toBe(true);
    expect(capture).toHaveBeenCalledWith(3);
    expect(calls).toEqual(['start', `drag ${distance}`, 'end']);
  });

  test('a cancelled pointer ends the drag; a double-click resets', async () => {
    const { handle, calls } = splitter('col');
    pointer(handle, 'pointerdown', { clientX: 10 });
    pointer(handle, 'pointercancel');
    await fireEvent.dblClick(handle);
    expect(calls).toEqual(['start', 'end', 'reset']);
  });

  test('moves without a press, or a press with another button, drag nothing', () => {
    const { handle, calls } = splitter('col');
    pointer(handle, 'pointerdown', { clientX: 10, button: 2 });
    pointer(handle, 'pointermove', { clientX: 40 });
    pointer(handle, 'pointerup');
    expect(calls).toEqual([]);
  });
});

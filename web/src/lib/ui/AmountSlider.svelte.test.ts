import { fireEvent, within } from '@testing-library/svelte';
import { describe, expect, test, vi } from 'vitest';
import { mountBound } from '../../test/mountBound';
import AmountSlider from './AmountSlider.svelte';

/** A 200 px wide slider bound to a box, with a count of its changes. */
function slider(value: number, props: Record<string, unknown> = {}) {
  const box = $state({ value });
  const changes = vi.fn();
  const target = mountBound(AmountSlider, 'value', box, { label: 'Amount', onchange: changes, ...props });
  const track = within(target).getByRole('slider', { name: 'Amount' });
  vi.spyOn(track, 'getBoundingClientRect').mockReturnValue(new DOMRect(100, 0, 200, 26));
  return { box, changes, track };
}

describe('what the slider shows', () => {
  test.each([
    [0.25, {}, '+25%', '25'],
    [-0.4, {}, '-40%', '-40'],
    [0.6, { lowest: 0 }, '60%', '60'],
    [0, {}, '·', '0'],
    [0.5, { lowest: 0, format: (v: number) => `${Math.round(v * 100)}%` }, '50%', '50'],
  ])('%d with %j reads %s', (value, props, text, now) => {
    const { track } = slider(value, props);
    expect(track.getAttribute('aria-valuetext')).toBe(text);
    expect(track.getAttribute('aria-valuenow')).toBe(now);
    expect(track.querySelector('.text')?.textContent).toBe(text);
    expect(track.title).toBe(`Amount: ${text} · drag to set (Shift = fine), double-tap to reset`);
  });

  test('its range runs from the lowest value to 100', () => {
    expect(slider(0, { lowest: 0 }).track.getAttribute('aria-valuemin')).toBe('0');
    expect(slider(0).track.getAttribute('aria-valuemin')).toBe('-100');
  });

  test('the fill grows from the middle of a bipolar slider, and from the left of a plain one', () => {
    const fill = (value: number, lowest: number) => {
      const style = slider(value, { lowest }).track.querySelector<HTMLElement>('.fill')!.style;
      return [style.left, style.width];
    };
    expect(fill(0.5, -1)).toEqual(['50%', '25%']);
    expect(fill(-0.5, -1)).toEqual(['25%', '25%']);
    expect(fill(0.5, 0)).toEqual(['0%', '50%']);
  });

  test('the live marker shows where the value puts the target now, and only for a non-zero value', () => {
    const { track } = slider(0.5, { live: 1 });
    expect(track.querySelector<HTMLElement>('.live')?.style.getPropertyValue('--at')).toBe('75%');
    expect(slider(0, { live: 1 }).track.querySelector('.live')).toBeNull();
  });
});

describe('dragging', () => {
  test('a press sets the pressed spot; moving follows the pointer; release commits hundredths', async () => {
    const { box, changes, track } = slider(0);
    await fireEvent.pointerDown(track, { clientX: 250, button: 0 }); // three quarters: +0.5
    expect(box.value).toBe(0.5);
    await fireEvent.pointerMove(track, { clientX: 262.7 });
    expect(box.value).toBeCloseTo(0.627, 10);
    expect(changes).not.toHaveBeenCalled();
    await fireEvent.pointerUp(track, { clientX: 262.7 });
    expect(box.value).toBe(0.63);
    expect(changes).toHaveBeenCalledTimes(1);
  });

  test('an amount of 0.254 at the end of a drag is stored as 0.25', async () => {
    const { box, track } = slider(0);
    await fireEvent.pointerDown(track, { clientX: 225.4, button: 0 });
    expect(box.value).toBeCloseTo(0.254, 10);
    await fireEvent.pointerUp(track);
    expect(box.value).toBe(0.25);
  });

  test('Shift moves five times slower', async () => {
    const { box, track } = slider(0);
    await fireEvent.pointerDown(track, { clientX: 200, button: 0 });
    await fireEvent.pointerMove(track, { clientX: 250, shiftKey: true });
    expect(box.value).toBeCloseTo(0.1, 10);
    await fireEvent.pointerMove(track, { clientX: 250 });
    expect(box.value).toBeCloseTo(0.5, 10);
  });

  test('values stay within the range', async () => {
    const { box, track } = slider(0, { lowest: 0 });
    await fireEvent.pointerDown(track, { clientX: 50, button: 0 });
    expect(box.value).toBe(0);
    await fireEvent.pointerMove(track, { clientX: 900 });
    expect(box.value).toBe(1);
  });

  test('a cancelled pointer restores the value from before the press, without a change', async () => {
    const { box, changes, track } = slider(-0.3);
    await fireEvent.pointerDown(track, { clientX: 280, button: 0 });
    await fireEvent.pointerMove(track, { clientX: 290 });
    await fireEvent.pointerCancel(track);
    expect(box.value).toBe(-0.3);
    await fireEvent.pointerUp(track);
    expect(changes).not.toHaveBeenCalled();
  });

  test('a double tap sets the reset value', async () => {
    vi.useFakeTimers();
    try {
      const { box, changes, track } = slider(0.4, { reset: 1 });
      for (let press = 0; press < 2; press++) {
        await fireEvent.pointerDown(track, { clientX: 150, button: 0, timeStamp: press * 100 });
        await fireEvent.pointerUp(track);
      }
      await vi.runAllTimersAsync();
      expect(box.value).toBe(1);
      expect(changes).toHaveBeenCalledTimes(3);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('keys', () => {
  test.each([
    ['ArrowRight', false, 0.25],
    ['ArrowUp', false, 0.25],
    ['ArrowLeft', false, 0.15],
    ['ArrowDown', true, 0.19],
    ['ArrowUp', true, 0.21],
    ['Backspace', false, 0],
    ['Delete', false, 0],
    ['0', false, 0],
  ])('%s (Shift %s) from 0.2 gives %d and commits', async (key, shiftKey, expected) => {
    const { box, changes, track } = slider(0.2);
    const event = new KeyboardEvent('keydown', { key, shiftKey, bubbles: true, cancelable: true });
    track.dispatchEvent(event);
    expect(box.value).toBe(expected);
    expect(event.defaultPrevented).toBe(true);
    expect(changes).toHaveBeenCalledTimes(1);
  });

  test('steps stop at the ends, and other keys are left alone', async () => {
    const { box, changes, track } = slider(0.98);
    await fireEvent.keyDown(track, { key: 'ArrowRight' });
    expect(box.value).toBe(1);
    const other = new KeyboardEvent('keydown', { key: 'a', bubbles: true, cancelable: true });
    track.dispatchEvent(other);
    expect(other.defaultPrevented).toBe(false);
    expect(changes).toHaveBeenCalledTimes(1);
  });
});

import { fireEvent, render, screen } from '@testing-library/svelte';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { focusGuard } from './focusGuard';
import Tip from './Tip.svelte';

afterEach(() => vi.restoreAllMocks());

const TEXT = 'Glides over steps and corners.';

/** A tip whose button sits at the given place in a 1024 × 768 window. */
function tipAt(left: number, top: number) {
  const clicks = vi.fn();
  const row = document.createElement('div');
  row.addEventListener('click', clicks);
  document.body.append(row);
  render(Tip, { target: row, props: { text: TEXT } });
  const button = screen.getByRole('button', { name: 'What this does' });
  vi.spyOn(button, 'getBoundingClientRect').mockReturnValue(new DOMRect(left, top, 15, 15));
  return { button, clicks };
}

const bubble = () => screen.queryByRole('tooltip');

describe('placement', () => {
  test.each([
    ['below a button with room under it', 500, 100, { left: '377.5px', top: '121px', bottom: '' }],
    ['above a button near the bottom of the window', 500, 700, { left: '377.5px', top: '', bottom: '74px' }],
    ['kept off the right edge', 1000, 100, { left: '756px', top: '121px', bottom: '' }],
    ['kept off the left edge', 2, 100, { left: '8px', top: '121px', bottom: '' }],
  ])('%s', async (_, left, top, expected) => {
    const { button } = tipAt(left, top);
    await fireEvent.mouseEnter(button);
    const style = bubble()!.style;
    expect({ left: style.left, top: style.top, bottom: style.bottom }).toEqual(expected);
    expect(bubble()!.textContent?.trim()).toBe(TEXT);
  });

  test('in a window narrower than the bubble the left edge stays 8 px in', async () => {
    vi.spyOn(window, 'innerWidth', 'get').mockReturnValue(200);
    const { button } = tipAt(100, 100);
    await fireEvent.mouseEnter(button);
    expect(bubble()!.style.left).toBe('8px');
  });
});

describe('opening and closing', () => {
  test('a mouse over the button shows the hint while it stays', async () => {
    const { button } = tipAt(500, 100);
    expect(bubble()).toBeNull();
    await fireEvent.mouseEnter(button);
    expect(button.getAttribute('aria-expanded')).toBe('true');
    await fireEvent.mouseLeave(button);
    expect(bubble()).toBeNull();
    expect(button.getAttribute('aria-expanded')).toBe('false');
  });

  test('a click pins it open without reaching the row, and a second click closes it', async () => {
    const { button, clicks } = tipAt(500, 100);
    await fireEvent.click(button);
    await fireEvent.mouseLeave(button);
    expect(bubble()).not.toBeNull();
    await fireEvent.click(button);
    expect(bubble()).toBeNull();
    expect(clicks).not.toHaveBeenCalled();
  });

  test.each([
    ['a press elsewhere', () => fireEvent.pointerDown(document.body)],
    ['scrolling', () => fireEvent.scroll(window)],
  ])('%s closes a pinned hint', async (_, act) => {
    vi.spyOn(focusGuard, 'active', 'get').mockReturnValue(false);
    const { button } = tipAt(500, 100);
    await fireEvent.click(button);
    await act();
    expect(bubble()).toBeNull();
    await fireEvent.mouseEnter(button);
    await fireEvent.mouseLeave(button);
    expect(bubble()).toBeNull();
  });

  test('the press that brings the window back leaves a pinned hint open', async () => {
    vi.spyOn(focusGuard, 'active', 'get').mockReturnValue(true);
    const { button } = tipAt(500, 100);
    await fireEvent.click(button);
    await fireEvent.pointerDown(document.body);
    expect(bubble()).not.toBeNull();
  });
});

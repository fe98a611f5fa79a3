import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { createFocusGuard } from './focusGuard';

/** A window of its own, so the page-wide guard is left alone. */
function guardedWindow(focused: boolean) {
  const win = new EventTarget() as unknown as Window;
  Object.defineProperty(win, 'document', { value: { hasFocus: () => focused } });
  return { win, guard: createFocusGuard(win) };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test('starts set when the page does not have the focus', () => {
  expect(guardedWindow(false).guard.active).toBe(true);
  expect(guardedWindow(true).guard.active).toBe(false);
});

test('losing the focus sets it at once; regaining it clears it 400 ms later', () => {
  const { win, guard } = guardedWindow(true);
  win.dispatchEvent(new Event('blur'));
  expect(guard.active).toBe(true);
  win.dispatchEvent(new Event('focus'));
  vi.advanceTimersByTime(399);
  expect(guard.active).toBe(true);
  vi.advanceTimersByTime(1);
  expect(guard.active).toBe(false);
});

test('a new focus change cancels a pending clear', () => {
  const { win, guard } = guardedWindow(true);
  win.dispatchEvent(new Event('blur'));
  win.dispatchEvent(new Event('focus'));
  vi.advanceTimersByTime(300);
  win.dispatchEvent(new Event('blur'));
  vi.advanceTimersByTime(1000);
  expect(guard.active).toBe(true);
});

test('the press that brings the window back still sees it set; it is clear right after', () => {
  const { win, guard } = guardedWindow(false);
  const seen: boolean[] = [];
  win.addEventListener('pointerdown', () => seen.push(guard.active));
  win.dispatchEvent(new Event('pointerdown'));
  expect(seen).toEqual([true]);
  vi.advanceTimersByTime(0);
  expect(guard.active).toBe(false);
});

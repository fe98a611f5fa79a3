import { afterEach, beforeEach, expect, test, vi } from 'vitest';
import { doubleTap } from './doubleTap';

/** A pointer press at a time (ms) and place, with the primary button unless told. */
function press(element: Element, time: number, x: number, y = 0, button = 0) {
  const event = new MouseEvent('pointerdown', { clientX: x, clientY: y, button, bubbles: true });
  Object.defineProperty(event, 'timeStamp', { value: time });
  element.dispatchEvent(event);
}

function tapped(presses: [number, number, number?][], element: HTMLElement = document.createElement('button')) {
  const handler = vi.fn();
  const action = doubleTap(element, handler);
  for (const [time, x, button] of presses) press(element, time, x, 0, button);
  vi.runAllTimers();
  return { handler, action, element };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test.each([
  ['340 ms and 20 px apart', [[0, 0], [340, 20]], 1],
  ['360 ms apart', [[0, 0], [360, 0]], 0],
  ['30 px apart', [[0, 0], [100, 30]], 0],
  ['three quick presses', [[0, 0], [100, 0], [200, 0]], 1],
  ['four quick presses', [[0, 0], [100, 0], [200, 0], [300, 0]], 2],
  ['a second press with another button', [[0, 0], [100, 0, 2]], 0],
] as [string, [number, number, number?][], number][])('%s gives %s double taps', (_, presses, count) => {
  expect(tapped(presses).handler).toHaveBeenCalledTimes(count);
});

test('the handler runs after the press, not during it', () => {
  const handler = vi.fn();
  const element = document.createElement('div');
  doubleTap(element, handler);
  press(element, 0, 0);
  press(element, 100, 0);
  expect(handler).not.toHaveBeenCalled();
  vi.runAllTimers();
  expect(handler).toHaveBeenCalledOnce();
});

test('a disabled element ignores presses', () => {
  const element = document.createElement('input');
  element.disabled = true;
  expect(tapped([[0, 0], [100, 0]], element).handler).not.toHaveBeenCalled();
});

test('the handler can be replaced, and detaching stops it', () => {
  const { action, element, handler } = tapped([]);
  const replacement = vi.fn();
  action.update(replacement);
  press(element, 0, 0);
  press(element, 100, 0);
  action.destroy();
  press(element, 1000, 0);
  press(element, 1100, 0);
  vi.runAllTimers();
  expect([handler.mock.calls.length, replacement.mock.calls.length]).toEqual([0, 1]);
});

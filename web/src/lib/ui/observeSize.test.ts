import { afterEach, expect, test, vi } from 'vitest';
import { holdSizeCallbacks, observeSize, releaseSizeCallbacks } from './observeSize';

/** Size observers whose changes the test reports by hand. */
const observers: { resized(): void; disconnected: boolean }[] = [];
vi.stubGlobal(
  'ResizeObserver',
  class {
    disconnected = false;
    constructor(private readonly callback: () => void) {
      observers.push(this);
    }
    resized() {
      if (!this.disconnected) this.callback();
    }
    observe() {}
    disconnect() {
      this.disconnected = true;
    }
  },
);

afterEach(() => {
  releaseSizeCallbacks();
  observers.length = 0;
});

test('calls back on every change of size', () => {
  const callback = vi.fn();
  observeSize(document.body, callback);
  observers[0].resized();
  observers[0].resized();
  expect(callback).toHaveBeenCalledTimes(2);
});

test('while a panel slides, each callback is held and runs once when the slide ends', () => {
  const first = vi.fn();
  const second = vi.fn();
  observeSize(document.body, first);
  observeSize(document.body, second);
  holdSizeCallbacks();
  for (let frame = 0; frame < 5; frame++) observers[0].resized();
  observers[1].resized();
  expect(first).not.toHaveBeenCalled();
  releaseSizeCallbacks();
  expect([first.mock.calls.length, second.mock.calls.length]).toEqual([1, 1]);
});

test('a stopped observation is not called back, not even when a slide ends', () => {
  const callback = vi.fn();
  const stop = observeSize(document.body, callback);
  holdSizeCallbacks();
  observers[0].resized();
  stop();
  releaseSizeCallbacks();
  observers[0].resized();
  expect(callback).not.toHaveBeenCalled();
});

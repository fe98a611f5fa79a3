import { afterEach, expect, test, vi } from 'vitest';
import { standInObservers } from '../../test/observers';
import { holdSizeCallbacks, observeSize, releaseSizeCallbacks } from './observeSize';

let observers: ReturnType<typeof standInObservers>;
afterEach(() => {
  releaseSizeCallbacks();
  vi.unstubAllGlobals();
});

const observe = (callback: () => void) => {
  observers = standInObservers();
  return observeSize(document.body, callback);
};

test('calls back with the observed size on every change of size', () => {
  const callback = vi.fn();
  observe(callback);
  observers.resize(0, 300, 104);
  observers.resize(0, 280.5, 104);
  expect(callback.mock.calls).toEqual([[{ width: 300, height: 104 }], [{ width: 280.5, height: 104 }]]);
});

test('while a panel slides, each callback is held and runs once with its latest size when the slide ends', () => {
  const first = vi.fn();
  const second = vi.fn();
  observers = standInObservers();
  observeSize(document.body, first);
  observeSize(document.body, second);
  holdSizeCallbacks();
  for (let frame = 0; frame < 5; frame++) observers.resize(0, 100 + frame, 50);
  observers.resize(1, 40, 30);
  expect(first).not.toHaveBeenCalled();
  releaseSizeCallbacks();
  expect(first.mock.calls).toEqual([[{ width: 104, height: 50 }]]);
  expect(second.mock.calls).toEqual([[{ width: 40, height: 30 }]]);
});

test('a stopped observation is not called back, not even when a slide ends', () => {
  const callback = vi.fn();
  const stop = observe(callback);
  holdSizeCallbacks();
  observers.resize(0, 10, 10);
  stop();
  releaseSizeCallbacks();
  observers.resize(0, 20, 20);
  expect(callback).not.toHaveBeenCalled();
});

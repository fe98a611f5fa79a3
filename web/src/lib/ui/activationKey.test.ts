import { expect, test, vi } from 'vitest';
import { onActivationKey } from './activationKey';

test.each([
  ['Enter', true],
  [' ', true],
  ['a', false],
  ['Tab', false],
])('the key %j activates: %s', (key, activates) => {
  const event = new KeyboardEvent('keydown', { key, cancelable: true });
  const action = vi.fn();
  onActivationKey(event, action);
  expect(action).toHaveBeenCalledTimes(activates ? 1 : 0);
  expect(event.defaultPrevented).toBe(activates);
});

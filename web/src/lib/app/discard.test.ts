import { describe, expect, test, vi } from 'vitest';
import { discardPatch } from './discard';

const request = () => ({ title: 'Start a new patch?', confirm: 'New patch', action: vi.fn() });

describe('discarding the patch', () => {
  test('an unchanged preset goes ahead at once', () => {
    const asked = request();
    expect(discardPatch({ current: 'Bass', isDirty: () => false }, asked)).toBeNull();
    expect(asked.action).toHaveBeenCalledOnce();
  });

  test.each([
    ['an edited preset', 'Bass', 'This discards your changes to “Bass”. Save first if you want to keep it.'],
    ['a patch never saved', null, 'This discards this unsaved patch. Save first if you want to keep it.'],
  ])('%s asks first, and acts only when confirmed', (_, current, message) => {
    const asked = request();
    const confirm = discardPatch({ current, isDirty: () => true }, asked);
    expect(confirm).toEqual({ title: 'Start a new patch?', confirm: 'New patch', message, action: asked.action });
    expect(asked.action).not.toHaveBeenCalled();
  });
});

import { afterEach, describe, expect, test, vi } from 'vitest';
import { memoryStorage } from '../../test/memoryStorage';
import { InterfaceScale, SCALE_KEY } from './interfaceScale.svelte';

function scaleFrom(stored: string | null) {
  const memory = memoryStorage(stored === null ? {} : { [SCALE_KEY]: stored });
  const scale = new InterfaceScale(memory.store);
  const applied: number[] = [];
  scale.setApplier((factor) => {
    applied.push(factor);
  });
  return { scale, applied, saved: memory.data };
}

afterEach(() => vi.restoreAllMocks());

describe('interface size', () => {
  test.each([
    ['1.3', 1.3],
    ['0.5', 0.5],
    ['2', 2],
    ['2.01', 1],
    ['0.49', 1],
    ['big', 1],
    ['', 1],
    [null, 1],
  ])('a stored %o reads as %s', (stored, factor) => {
    expect(scaleFrom(stored).scale.value).toBe(factor);
  });

  test('a stored size other than 1 is applied at start; 1 is not', () => {
    const stored = scaleFrom('1.3');
    stored.scale.applyStored();
    expect(stored.applied).toEqual([1.3]);
    const plain = scaleFrom('1');
    plain.scale.applyStored();
    expect(plain.applied).toEqual([]);
  });

  test('choosing a size applies it once and stores it', () => {
    const { scale, applied, saved } = scaleFrom(null);
    scale.set(1.3);
    expect([scale.value, applied, saved.get(SCALE_KEY)]).toEqual([1.3, [1.3], '1.3']);
  });

  test.each([
    [
      'throws',
      () => {
        throw new Error('no zoom');
      },
    ],
    ['is refused later', () => Promise.reject(new Error('no zoom'))],
  ])('a size whose applier %s is logged and otherwise ignored', async (_, applier) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { scale } = scaleFrom(null);
    scale.setApplier(applier);
    scale.set(0.85);
    expect(scale.value).toBe(0.85);
    await vi.waitFor(() =>
      expect(log).toHaveBeenCalledWith('Couldn’t scale the interface', new Error('no zoom')),
    );
  });

  test('outside the plug-in the page zooms itself with CSS', () => {
    // jsdom does not know the zoom property; Chromium does.
    const style = vi.spyOn(document.documentElement.style, 'setProperty');
    new InterfaceScale(memoryStorage().store).set(1.15);
    expect(style).toHaveBeenCalledWith('zoom', '1.15');
  });
});

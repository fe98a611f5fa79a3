import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { tick } from 'svelte';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { pointer, settleFocusGuard } from '../../test/pointer';
import { starterPatch } from '../patch/records';
import { patchState, patchStore, replacePatch, resetHistory } from '../patch/store.svelte';
import TapOutputPicker from './TapOutputPicker.svelte';

beforeEach(() => {
  replacePatch(starterPatch());
  resetHistory();
});

function picker(source = 0, tap = 0) {
  render(TapOutputPicker, { source, tap });
  return screen.getByRole('button', { expanded: false });
}

async function openMenu(button: HTMLElement, rect = { left: 40, top: 100, bottom: 124 }) {
  vi.spyOn(button, 'getBoundingClientRect').mockReturnValue({ ...rect, right: 100, width: 60, height: 24 } as DOMRect);
  await fireEvent.click(button);
  return screen.getByRole('menu');
}

const items = (menu: HTMLElement) =>
  within(menu)
    .getAllByRole('menuitemcheckbox')
    .map((item) => `${item.getAttribute('aria-checked') === 'true' ? '☑' : '☐'} ${item.textContent?.replace(/\s+/g, ' ').trim()}`);

describe('TapOutputPicker', () => {
  test.each([
    [[], '—', '1 · Sine · B → no output. Click to choose'],
    [[{ index: 0, amount: 1 }], 'Out 1', '1 · Sine · B → Out 1 · CC 16. Click to choose'],
    [[{ index: 0, amount: 1 }, { index: 2, amount: 0.5 }], '1, 3', '1 · Sine · B → Out 1 · CC 16, Out 3 · CC 18 at 50%. Click to choose'],
    [[0, 1, 2, 3].map((index) => ({ index, amount: 1 })), '4 outs', '1 · Sine · B → Out 1 · CC 16, Out 2 · CC 17, Out 3 · CC 18, Out 4 · CC 19. Click to choose'],
  ])('tap B feeding %o shows %s', (routes, text, title) => {
    for (const { index, amount } of routes) patchState.routes.push({ from: 0, tap: 1, to: 'output', index, amount });
    const button = picker(0, 1);
    expect(button.textContent?.trim()).toBe(text);
    expect(button.title).toBe(title);
    expect(button.getAttribute('aria-haspopup')).toBe('menu');
  });

  test('lists every shown output, ticking those the tap feeds', async () => {
    patchState.outputs[3].message = 'bend';
    const menu = await openMenu(picker(2, 0));
    expect(within(menu).getByText('3 · Saw · A to')).toBeTruthy();
    expect(items(menu)).toEqual([
      '☐ Out 1 CC 16 · Ch 1',
      '☐ Out 2 CC 17 · Ch 1',
      '☑ Out 3 CC 18 · Ch 1',
      '☐ Out 4 Bend · Ch 1',
      '☐ Out 5 CC 20 · Ch 1',
      '☐ Out 6 CC 21 · Ch 1',
      '☐ Out 7 CC 22 · Ch 1',
      '☐ Out 8 CC 23 · Ch 1',
    ]);
    expect(within(menu).getByRole('menuitem', { name: 'New output' })).toBeTruthy();
  });

  test.each([
    ['under its button', { left: 40, top: 100, bottom: 124 }, '128px'],
    ['over its button near the window’s bottom edge', { left: 40, top: 600, bottom: 624 }, `${600 - (64 + 30 * 8) - 4}px`],
  ])('opens %s, fixed to the window', async (_, rect, top) => {
    window.innerHeight = 760;
    const menu = await openMenu(picker(), rect);
    expect([menu.style.top, menu.style.left, menu.style.maxHeight]).toEqual([top, '40px', '744px']);
  });

  test('choosing an unticked output that is off routes the tap at 1 and switches it on; the menu stays open', async () => {
    const menu = await openMenu(picker(1, 3));
    patchState.outputs[4].enabled = false;
    await fireEvent.click(within(menu).getByRole('menuitemcheckbox', { name: /Out 5/ }));
    expect(patchState.routes.at(-1)).toEqual({ from: 1, tap: 3, to: 'output', index: 4, amount: 1 });
    expect(patchState.outputs[4].enabled).toBe(true);
    expect(patchStore.canUndo).toBe(true);
    expect(screen.getByRole('menu')).toBeTruthy();
    expect(screen.getByRole('button', { expanded: true }).textContent?.trim()).toBe('Out 5');
  });

  test('choosing a ticked output removes the route', async () => {
    const menu = await openMenu(picker(0, 0));
    await fireEvent.click(within(menu).getByRole('menuitemcheckbox', { name: /Out 1/ }));
    expect(patchState.routes.some((route) => route.from === 0 && route.to === 'output')).toBe(false);
    expect(items(menu)[0]).toBe('☐ Out 1 CC 16 · Ch 1');
    expect(patchStore.canUndo).toBe(true);
  });

  test('New output brings in the next output and routes the tap to it', async () => {
    const menu = await openMenu(picker(0, 2));
    await fireEvent.click(within(menu).getByRole('menuitem', { name: 'New output' }));
    expect(patchState.routes.at(-1)).toEqual({ from: 0, tap: 2, to: 'output', index: 8, amount: 1 });
    expect(patchState.outputs[8].enabled).toBe(true);
    expect(items(menu).at(-1)).toBe('☑ Out 9 CC 24 · Ch 1');
  });

  test('closes on its button, Escape, a press outside and a window resize', async () => {
    const button = picker();
    const closed = () => expect(screen.queryByRole('menu')).toBeNull();
    await openMenu(button);
    await fireEvent.click(button);
    closed();
    await openMenu(button);
    await fireEvent.keyDown(window, { key: 'Escape' });
    closed();
    await openMenu(button);
    window.dispatchEvent(new Event('resize'));
    await tick();
    closed();
    await settleFocusGuard();
    await openMenu(button);
    pointer(document.body, 'pointerdown');
    await tick();
    closed();
  });
});

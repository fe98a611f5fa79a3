import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { interfaceScale } from '../theme/interfaceScale.svelte';
import { themeStore } from '../theme/themeStore.svelte';
import SettingsDialog from './SettingsDialog.svelte';

const checked = (group: HTMLElement) =>
  within(group)
    .getAllByRole('radio')
    .filter((radio) => radio.getAttribute('aria-checked') === 'true')
    .map((radio) => radio.textContent?.trim());

function openSettings() {
  const onclose = vi.fn();
  render(SettingsDialog, { onclose });
  const dialog = screen.getByRole('dialog', { name: 'Settings' });
  return {
    onclose,
    dialog,
    themes: within(dialog).getByRole('radiogroup', { name: 'Color scheme' }),
    sizes: within(dialog).getByRole('radiogroup', { name: 'Interface size' }),
  };
}

beforeEach(() => {
  localStorage.clear();
  themeStore.set('midnight');
});

describe('Settings', () => {
  test('offers the system setting and the six themes, each titled with its kind', () => {
    const { themes } = openSettings();
    const radios = within(themes).getAllByRole('radio');
    expect(radios.map((radio) => [radio.textContent?.trim(), radio.title])).toEqual([
      ['Match system', 'Follow the system\'s light or dark setting'],
      ['Midnight', 'Midnight (dark)'],
      ['Graphite', 'Graphite (dark)'],
      ['Violet', 'Violet (dark)'],
      ['Amber CRT', 'Amber CRT (dark)'],
      ['Daylight', 'Daylight (light)'],
      ['Paper', 'Paper (light)'],
    ]);
    expect(checked(themes)).toEqual(['Midnight']);
  });

  test('choosing a theme applies it, stores it and checks it', async () => {
    const { themes } = openSettings();
    await fireEvent.click(within(themes).getByRole('radio', { name: 'Paper' }));
    expect(document.documentElement.dataset.theme).toBe('paper');
    expect(localStorage.getItem('korvane.theme')).toBe('paper');
    expect(checked(themes)).toEqual(['Paper']);
  });

  test('an unknown stored theme checks no button', () => {
    themeStore.set('neon');
    const { themes } = openSettings();
    expect(document.documentElement.dataset.theme).toBe('midnight');
    expect(checked(themes)).toEqual([]);
  });

  test('choosing a size applies it once, stores it and checks it', async () => {
    interfaceScale.set(1);
    const applied: number[] = [];
    interfaceScale.setApplier((factor) => {
      applied.push(factor);
    });
    const { sizes } = openSettings();
    expect(within(sizes).getAllByRole('radio').map((radio) => radio.textContent?.trim())).toEqual([
      '75%', '85%', '100%', '115%', '130%', '150%',
    ]);
    expect(checked(sizes)).toEqual(['100%']);
    await fireEvent.click(within(sizes).getByRole('radio', { name: '130%' }));
    expect(applied).toEqual([1.3]);
    expect(localStorage.getItem('korvane.uiScale')).toBe('1.3');
    expect(checked(sizes)).toEqual(['130%']);
  });

  test('Done, the close button and Escape close it', async () => {
    const { dialog, onclose } = openSettings();
    await fireEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
    await fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    await fireEvent.keyDown(window, { key: 'Escape' });
    expect(onclose).toHaveBeenCalledTimes(3);
  });
});

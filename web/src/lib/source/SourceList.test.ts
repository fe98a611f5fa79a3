import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { beforeEach, expect, test, vi } from 'vitest';
import { freshPatch } from '../../test/freshPatch';
import { patchStore } from '../patch/store.svelte';
import SourceList from './SourceList.svelte';

beforeEach(() => freshPatch());

function list(selected: number | null = 0) {
  const onselect = vi.fn();
  render(SourceList, { selected, onselect });
  const rows = within(screen.getByRole('listbox', { name: 'Sources' })).getAllByRole('option');
  return { onselect, rows };
}

test('lists the shown slots with their shape, rate and state', () => {
  const { rows } = list(1);
  expect(rows).toHaveLength(8);
  expect(rows[0].textContent).toContain('1 · Sine');
  expect(rows[0].textContent).toContain('0.25 Hz');
  expect(rows[0].title).toBe('1 · Sine, 0.25 Hz');
  expect(rows[2].title).toBe('3 · Saw, 0.75 Hz (off)');
  expect(rows.map((row) => row.getAttribute('aria-selected'))).toEqual(
    ['false', 'true', 'false', 'false', 'false', 'false', 'false', 'false'],
  );
  expect(rows[2].classList.contains('off')).toBe(true);
});

test.each([
  ['a click', (row: HTMLElement) => fireEvent.click(row)],
  ['Enter', (row: HTMLElement) => fireEvent.keyDown(row, { key: 'Enter' })],
  ['Space', (row: HTMLElement) => fireEvent.keyDown(row, { key: ' ' })],
])('%s on a row selects its slot', async (_, act) => {
  const { onselect, rows } = list();
  await act(rows[3]);
  expect(onselect).toHaveBeenCalledWith(3);
});

test('the checkbox switches the source without selecting it', async () => {
  const { onselect } = list();
  await fireEvent.click(screen.getByRole('checkbox', { name: '3 · Saw on' }));
  expect(patchStore.patch.sources[2].enabled).toBe(true);
  expect(patchStore.canUndo).toBe(true);
  expect(onselect).not.toHaveBeenCalled();
});

test('Add source brings in the first slot not listed and selects it; with 16 listed it goes', async () => {
  const { onselect } = list();
  const add = screen.getByRole('button', { name: 'Add source' });
  expect(add.title).toBe('Bring in another source (up to 16)');
  await fireEvent.click(add);
  expect(onselect).toHaveBeenCalledWith(8);
  expect(patchStore.patch.sources[8].enabled).toBe(true);
  for (let k = 0; k < 7; k++) await fireEvent.click(add);
  expect(screen.getAllByRole('option')).toHaveLength(16);
  expect(screen.queryByRole('button', { name: 'Add source' })).toBeNull();
});

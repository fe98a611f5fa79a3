import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { tick } from 'svelte';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { pointer } from '../../test/pointer';
import { starterPatch } from '../patch/records';
import { patchState, patchStore, replacePatch, resetHistory } from '../patch/store.svelte';
import ModulationView from './ModulationView.svelte';

/** Sources 1 (Sine), 2 (Triangle) and 3 (Lorenz) listed; no routes. */
function threeSources() {
  const patch = starterPatch();
  patch.routes = [];
  patch.sources.forEach((source, j) => (source.enabled = j < 3));
  patch.sources[2].shape = { kind: 'lorenz' };
  replacePatch(patch);
  resetHistory();
}

beforeEach(threeSources);

const optionTexts = (select: HTMLElement) =>
  [...select.querySelectorAll('option')].map((option) => `${option.textContent?.trim()}${option.disabled ? ' [disabled]' : ''}`);

async function showGrid() {
  render(ModulationView);
  await fireEvent.click(screen.getByRole('radio', { name: 'Grid' }));
}

describe('ModulationView routes', () => {
  test('starts as the list of routes, which says when there is none', () => {
    render(ModulationView);
    const views = screen.getByRole('radiogroup', { name: 'Show modulation as' });
    expect(within(views).getAllByRole('radio').map((radio) => [radio.textContent?.trim(), radio.title, radio.getAttribute('aria-checked')])).toEqual([
      ['Routes', 'Every route, one per line', 'true'],
      ['Grid', 'Sources against one control on each source', 'false'],
    ]);
    expect(screen.getByText('No modulation yet.')).toBeTruthy();
  });

  test('with only slot 0 listed, Add modulation moves its own speed from its tap A at 25%', async () => {
    patchState.sources[1].enabled = false;
    patchState.sources[2].enabled = false;
    render(ModulationView);
    await fireEvent.click(screen.getByRole('button', { name: 'Add modulation' }));
    expect(patchState.routes).toEqual([{ from: 0, tap: 0, to: 'source', index: 0, param: 'rate', amount: 0.25 }]);
    expect(patchStore.canUndo).toBe(true);
    expect(screen.getByRole('slider', { name: '1 · Sine · A → 1 · Sine Speed' }).getAttribute('aria-valuetext')).toBe('+25%');
  });

  test('a route row offers the listed sources’ taps and parameters; a shape’s unused parameter is disabled', async () => {
    patchState.routes.push({ from: 1, tap: 2, to: 'source', index: 0, param: 'depth', amount: 0.5 });
    render(ModulationView);
    const from = screen.getByRole('combobox', { name: 'From' }) as HTMLSelectElement;
    const to = screen.getByRole('combobox', { name: 'To' }) as HTMLSelectElement;
    expect([from.title, from.value, to.title, to.value]).toEqual(['2 · Triangle · C', '1:2', '1 · Sine Depth', '0:depth']);
    expect([...from.querySelectorAll('optgroup')].map((group) => group.label)).toEqual(['1 · Sine', '2 · Triangle', '3 · Lorenz']);
    expect(optionTexts(to).slice(18)).toEqual([
      '3 · Lorenz Speed',
      '3 · Lorenz Depth',
      '3 · Lorenz Offset',
      '3 · Lorenz Phase',
      '3 · Lorenz Chaos',
      '3 · Lorenz Shape',
      '3 · Lorenz Spread (not on this shape) [disabled]',
      '3 · Lorenz Smooth',
      '3 · Lorenz Rough',
    ]);
  });

  test('choosing From, To, and removing each edit the route and commit', async () => {
    patchState.routes.push({ from: 1, tap: 2, to: 'source', index: 0, param: 'depth', amount: 0.5 });
    render(ModulationView);
    await fireEvent.change(screen.getByRole('combobox', { name: 'From' }), { target: { value: '2:3' } });
    await fireEvent.change(screen.getByRole('combobox', { name: 'To' }), { target: { value: '1:rough' } });
    expect(patchState.routes).toEqual([{ from: 2, tap: 3, to: 'source', index: 1, param: 'rough', amount: 0.5 }]);
    expect(patchStore.canUndo).toBe(true);
    await fireEvent.click(screen.getByRole('button', { name: 'Remove this modulation' }));
    expect(patchState.routes).toEqual([]);
    expect(screen.getByText('No modulation yet.')).toBeTruthy();
  });
});

describe('ModulationView grid', () => {
  const rowHeadings = () => screen.getAllByRole('rowheader').map((row) => `${row.textContent?.replace(/\s+/g, ' ').trim()} | ${row.title}`);

  test('has a column per listed source and a row per source’s tap A', async () => {
    patchState.sources[1].enabled = false;
    patchState.routes.push({ from: 1, tap: 0, to: 'output', index: 0, amount: 1 });
    await showGrid();
    expect(screen.getAllByRole('columnheader').map((head) => [head.textContent?.trim(), head.title])).toEqual([
      ['From', ''],
      ['1', '1 · Sine Speed'],
      ['2', '2 · Triangle Speed'],
      ['3', '3 · Lorenz Speed'],
    ]);
    expect(rowHeadings()).toEqual([
      '1 · Sine A | 1 · Sine · A',
      '2 · Triangle A | 2 · Triangle · A (off)',
      '3 · Lorenz X | 3 · Lorenz · X',
    ]);
    expect(screen.getAllByRole('row')[2].classList.contains('off')).toBe(true);
  });

  test('with Spread as the grid parameter, the Lorenz column shows dashes', async () => {
    await showGrid();
    await fireEvent.change(screen.getByRole('combobox', { name: "What the grid's columns are" }), { target: { value: 'spread' } });
    const dashes = screen.getAllByText('–');
    expect(dashes).toHaveLength(3);
    expect(dashes.every((dash) => dash.title === "3 · Lorenz's shape doesn't use this")).toBe(true);
    expect(screen.getAllByRole('slider')).toHaveLength(6);
    expect(screen.getByRole('slider', { name: '3 · Lorenz · X → 2 · Triangle Spread' })).toBeTruthy();
    await fireEvent.mouseEnter(screen.getByRole('button', { name: 'What this does' }));
    expect(screen.getByRole('tooltip').textContent?.trim()).toBe(
      "How much each row (a source's tap) moves each column's spread. Drag a cell to set it; double-click for none.",
    );
  });

  test('a chevron shows and hides a source’s other taps, unless one of them moves a source', async () => {
    patchState.routes.push({ from: 1, tap: 2, to: 'source', index: 0, param: 'rate', amount: 0.5 });
    await showGrid();
    expect(rowHeadings()).toEqual([
      '1 · Sine A | 1 · Sine · A',
      '2 · Triangle A | 2 · Triangle · A',
      'B | 2 · Triangle · B',
      'C | 2 · Triangle · C',
      'D | 2 · Triangle · D',
      '3 · Lorenz X | 3 · Lorenz · X',
    ]);
    const held = screen.getByRole('button', { name: "Hide 2 · Triangle's other taps" });
    expect(held.getAttribute('aria-expanded')).toBe('true');
    await fireEvent.click(held);
    expect(rowHeadings()).toHaveLength(6);

    const show = screen.getByRole('button', { name: "Show 3 · Lorenz's other taps" });
    expect(show.getAttribute('aria-expanded')).toBe('false');
    await fireEvent.click(show);
    expect(rowHeadings().slice(6)).toEqual(['Y | 3 · Lorenz · Y', 'Z | 3 · Lorenz · Z', 'Speed | 3 · Lorenz · Speed']);
    await fireEvent.click(screen.getByRole('button', { name: "Hide 3 · Lorenz's other taps" }));
    expect(rowHeadings()).toHaveLength(6);
  });

  test('dragging an empty cell to 30 makes a route of 0.3; a double tap takes it away', async () => {
    await showGrid();
    const cell = screen.getByRole('slider', { name: '1 · Sine · A → 2 · Triangle Speed' });
    expect(cell.getAttribute('aria-valuetext')).toBe('·');
    vi.spyOn(cell, 'getBoundingClientRect').mockReturnValue({ left: 100, width: 80, top: 0, bottom: 26 } as DOMRect);
    pointer(cell, 'pointerdown', { clientX: 140 });
    pointer(cell, 'pointermove', { clientX: 152.1 });
    pointer(cell, 'pointerup', { clientX: 152.1 });
    await tick();
    expect(patchState.routes).toEqual([{ from: 0, tap: 0, to: 'source', index: 1, param: 'rate', amount: 0.3 }]);
    expect(cell.getAttribute('aria-valuetext')).toBe('30');
    expect(patchStore.canUndo).toBe(true);

    vi.useFakeTimers();
    pointer(cell, 'pointerdown', { clientX: 152 });
    pointer(cell, 'pointerup', { clientX: 152 });
    pointer(cell, 'pointerdown', { clientX: 152 });
    pointer(cell, 'pointerup', { clientX: 152 });
    vi.runAllTimers();
    vi.useRealTimers();
    await tick();
    expect(patchState.routes).toEqual([]);
    expect(cell.getAttribute('aria-valuetext')).toBe('·');
  });

  test('the big grid shares the grid parameter, names its columns in full and writes percentages', async () => {
    patchState.routes.push({ from: 0, tap: 0, to: 'source', index: 1, param: 'depth', amount: -0.4 });
    await showGrid();
    await fireEvent.change(screen.getByRole('combobox', { name: "What the grid's columns are" }), { target: { value: 'depth' } });
    const maximize = screen.getByRole('button', { name: 'Maximize the modulation grid' });
    expect(maximize.title).toBe('Open the grid in a bigger window');
    await fireEvent.click(maximize);
    const dialog = screen.getByRole('dialog', { name: 'Modulation grid' });
    expect((within(dialog).getByRole('combobox', { name: "What the grid's columns are" }) as HTMLSelectElement).value).toBe('depth');
    expect(within(dialog).getAllByRole('columnheader').map((head) => head.textContent?.replace(/\s+/g, ' ').trim())).toEqual([
      'From',
      '1 · Sine Depth',
      '2 · Triangle Depth',
      '3 · Lorenz Depth',
    ]);
    expect(within(dialog).getByRole('slider', { name: '1 · Sine · A → 2 · Triangle Depth' }).getAttribute('aria-valuetext')).toBe('-40%');
    await fireEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});

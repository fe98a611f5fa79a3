import { cleanup, fireEvent, render, screen, within } from '@testing-library/svelte';
import { tick } from 'svelte';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { freshPatch } from '../../test/freshPatch';
import { newSource } from '../patch/records';
import { patchStore } from '../patch/store.svelte';
import type { Shape } from '../patch/types';
import SourceEditor from './SourceEditor.svelte';

beforeEach(() => freshPatch());

/** The editor of a slot, after putting a source of the shape there when one is given. */
function editor(slot: number, shape?: Shape, onremoved = vi.fn()) {
  if (shape) freshPatch((patch) => (patch.sources[slot] = newSource(shape, 2, true)));
  render(SourceEditor, { slot, onremoved });
  return { patch: patchStore.patch, source: patchStore.patch.sources[slot], onremoved };
}

const slider = (name: string) => screen.getByRole('slider', { name }) as HTMLInputElement;
const valueBeside = (name: string) =>
  slider(name).closest('.field')?.querySelector('.value')?.textContent;

/** Moves a range slider to a position, firing input events, then its change. */
async function drag(name: string, ...positions: number[]) {
  const input = slider(name);
  for (const position of positions) {
    input.value = String(position);
    await fireEvent.input(input);
  }
  await fireEvent.change(input);
}

async function doubleTap(element: HTMLElement) {
  await fireEvent.pointerDown(element, { button: 0, clientX: 5, clientY: 5 });
  await fireEvent.pointerDown(element, { button: 0, clientX: 5, clientY: 5 });
  await new Promise((resolve) => setTimeout(resolve));
  await tick();
}

describe('shape', () => {
  test('Remove is absent on slot 0 and present on the others', () => {
    editor(0);
    expect(screen.queryByRole('button', { name: 'Remove' })).toBeNull();
    cleanup();
    editor(5);
    expect(screen.getByRole('button', { name: 'Remove' }).title).toBe(
      'Take this source out: off, back to a plain sine, and its routes gone',
    );
  });

  test('removing slot 3 switches it off, drops its routes and tells the panel', async () => {
    const { patch, onremoved } = editor(3, { kind: 'saw' });
    await fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(patch.sources[3]).toMatchObject({ enabled: false, shape: { kind: 'sine' } });
    expect(patch.routes.some((route) => route.from === 3)).toBe(false);
    expect(onremoved).toHaveBeenCalledTimes(1);
  });

  test('the shape buttons check the slot’s shape and choose another', async () => {
    const { patch } = editor(1);
    const waves = screen.getByRole('radiogroup', { name: 'Wave shapes' });
    expect(within(waves).getAllByRole('radio').map((b) => b.textContent?.trim())).toEqual([
      'Sine', 'Triangle', 'Saw', 'Square', 'Sample & hold', 'Smooth random', 'Morph', 'Drawn',
    ]);
    const chaos = screen.getByRole('radiogroup', { name: 'Chaotic systems' });
    expect(within(chaos).getAllByRole('radio').map((b) => b.textContent?.trim())).toEqual([
      'Field', 'Pendulum', 'Lorenz', 'Wander',
    ]);
    const triangle = within(waves).getByRole('radio', { name: 'Triangle' });
    expect(triangle.getAttribute('aria-checked')).toBe('true');
    expect(triangle.title).toBe('Straight up and down');
    await fireEvent.click(within(chaos).getByRole('radio', { name: 'Lorenz' }));
    expect(patch.sources[1].shape).toEqual({ kind: 'lorenz' });
    expect(screen.getByText('Lorenz controls')).toBeTruthy();
    expect(screen.queryByRole('slider', { name: 'Spread' })).toBeNull();
    expect(patchStore.canUndo).toBe(true);
  });

  test('a Drawn shape shows its pad and the hint', async () => {
    editor(1);
    await fireEvent.click(screen.getByRole('radio', { name: 'Drawn' }));
    expect(screen.getByLabelText('Draw the shape: drag across to set each point')).toBeTruthy();
    expect(screen.getByText('Drag across to draw one cycle.')).toBeTruthy();
  });

  test('the header tip names the shape, and On switches the source and commits', async () => {
    const { source } = editor(0);
    await fireEvent.click(screen.getAllByRole('button', { name: 'What this does' })[0]);
    expect(screen.getByRole('tooltip').textContent?.trim()).toBe('Sine: A smooth sine.');
    await fireEvent.click(screen.getByRole('checkbox', { name: 'On' }));
    expect(source.enabled).toBe(false);
    expect(patchStore.canUndo).toBe(true);
  });

  test('a CV in source shows its input, not connected, and no rate', () => {
    editor(2, { kind: 'cvIn', channel: 2 });
    const input = screen.getByRole('combobox', { name: 'Which input' });
    expect(input.textContent?.trim()).toBe('Input 3 (not connected)');
    expect(screen.getByText('0.00 V')).toBeTruthy();
    expect(
      screen.getByText('Set up an interface with inputs (CV, at the bottom of the window) to read one here.'),
    ).toBeTruthy();
    expect(screen.queryByRole('radiogroup', { name: 'Rate' })).toBeNull();
    expect(screen.queryByRole('radiogroup', { name: 'Wave shapes' })).toBeNull();
  });
});

describe('controls', () => {
  test('a Field with Cells motion reads Size and Drift; a double tap sets each start value', async () => {
    const { source } = editor(4, { kind: 'field', motion: 'cells' });
    source.a = 0.9;
    source.b = 0.9;
    await tick();
    expect(screen.getByText('Field controls')).toBeTruthy();
    const motions = screen.getByRole('radiogroup', { name: 'How Field moves' });
    expect(within(motions).getByRole('radio', { name: 'Cells' }).getAttribute('aria-checked')).toBe('true');
    await doubleTap(slider('Size'));
    expect(source.a).toBe(0.5);
    await doubleTap(slider('Drift'));
    expect(source.b).toBe(0.3);
    expect(valueBeside('Drift')).toBe('30%');
  });

  test('choosing a motion changes the controls to the motion’s', async () => {
    const { patch } = editor(4, { kind: 'field' });
    expect(screen.getByRole('radio', { name: 'Drift' }).getAttribute('aria-checked')).toBe('true');
    await fireEvent.click(screen.getByRole('radio', { name: 'Rain' }));
    expect(patch.sources[4]).toMatchObject({ shape: { kind: 'field', motion: 'rain' }, a: 0.6, b: 0.4 });
    expect([slider('Ring'), slider('Drops')].map((s) => s.value)).toEqual(['0.6', '0.4']);
  });

  test('a slider writes while it moves and commits once at the end', async () => {
    const { source } = editor(0);
    const input = slider('Lean');
    input.value = '0.3';
    await fireEvent.input(input);
    expect(source.a).toBe(0.3);
    expect(patchStore.canUndo).toBe(false);
    input.value = '0.25';
    await fireEvent.input(input);
    await fireEvent.change(input);
    expect(patchStore.canUndo).toBe(true);
    expect(valueBeside('Lean')).toBe('25%');
    patchStore.undo();
    await tick();
    expect(slider('Lean').value).toBe('0.5');
    expect(patchStore.canUndo).toBe(false);
  });

  test('Spread shows for a shape with a spread text and takes its tip', async () => {
    editor(0);
    const row = slider('Spread').closest('.field') as HTMLElement;
    await fireEvent.click(within(row).getByRole('button', { name: 'What this does' }));
    expect(screen.getByRole('tooltip').textContent?.trim()).toBe(
      'How far apart the four taps are: at 100%, a quarter cycle each (0°, 90°, 180°, 270°); at 0%, all together.',
    );
  });
});

describe('rate', () => {
  test('Clocked turns 2 Hz at tempo 120 into 1/4, and Free turns it back into 2 Hz', async () => {
    const { source } = editor(1, { kind: 'triangle' });
    await fireEvent.click(screen.getByRole('radio', { name: 'Clocked' }));
    expect(source.rate).toEqual({ mode: 'sync', beats: 1 });
    expect(valueBeside('Length')).toBe('1/4');
    expect(slider('Length').value).toBe('6');
    await fireEvent.click(screen.getByRole('radio', { name: 'Free' }));
    expect(source.rate).toEqual({ mode: 'free', hz: 2 });
    expect(valueBeside('Speed')).toBe('2.0 Hz');
  });

  test('0.37 Hz at tempo 120 becomes 1 bar', async () => {
    const { source } = editor(1);
    source.rate = { mode: 'free', hz: 0.37 };
    await fireEvent.click(screen.getByRole('radio', { name: 'Clocked' }));
    expect(valueBeside('Length')).toBe('1 bar');
  });

  test.each([
    [0.5, 0.632, '0.63 Hz'],
    [1, 40, '40.0 Hz'],
    [0, 0.01, '0.01 Hz'],
  ])('the Speed slider at %d gives %d Hz', async (position, hz, text) => {
    const { source } = editor(1);
    await drag('Speed', position);
    expect(source.rate).toEqual({ mode: 'free', hz });
    expect(valueBeside('Speed')).toBe(text);
  });

  test('a stored 0.005 Hz shows the Speed slider at 0', async () => {
    const { source } = editor(1);
    source.rate = { mode: 'free', hz: 0.005 };
    await tick();
    expect(slider('Speed').value).toBe('0');
  });

  test('the Length slider steps through the note lengths; a double tap sets 1 beat', async () => {
    const { source } = editor(1);
    source.rate = { mode: 'sync', beats: 4 };
    await tick();
    await drag('Length', 0);
    expect(source.rate).toEqual({ mode: 'sync', beats: 32 });
    expect(valueBeside('Length')).toBe('8 bars');
    await doubleTap(slider('Length'));
    expect(source.rate).toEqual({ mode: 'sync', beats: 1 });
  });

  test('Phase reads whole degrees', async () => {
    const { source } = editor(1);
    await drag('Phase', 0.25);
    expect(source.phase).toBe(0.25);
    expect(valueBeside('Phase')).toBe('90°');
  });
});

describe('level and character', () => {
  test.each([
    [0.5, 0.5, '500 ms'],
    [1, 2, '2.00 s'],
  ])('the Smooth slider at %d gives %d s and reads %s', async (position, seconds, text) => {
    const { source } = editor(0);
    await drag('Smooth', position);
    expect(source.smooth).toBe(seconds);
    expect(valueBeside('Smooth')).toBe(text);
  });

  test('Rough reads a whole percentage; a double tap sets 0', async () => {
    const { source } = editor(0);
    await drag('Rough', 0.456);
    expect(valueBeside('Rough')).toBe('46%');
    await doubleTap(slider('Rough'));
    expect(source.rough).toBe(0);
  });

  test('Depth and Offset are amount sliders; Depth resets to 1', async () => {
    editor(0);
    const depth = screen.getByRole('slider', { name: 'Depth (negative inverts)' });
    expect(depth.getAttribute('aria-valuetext')).toBe('+100%');
    expect(screen.getByRole('slider', { name: 'Offset' }).getAttribute('aria-valuetext')).toBe('·');
    await fireEvent.keyDown(depth, { key: 'ArrowLeft' });
    expect(patchStore.patch.sources[0].depth).toBe(0.95);
    expect(patchStore.canUndo).toBe(true);
  });

  test('the unipolar checkbox commits', async () => {
    const { source } = editor(0);
    await fireEvent.click(screen.getByRole('checkbox', { name: 'Unipolar (0 to 1, instead of −1 to 1)' }));
    expect(source.unipolar).toBe(true);
    expect(patchStore.canUndo).toBe(true);
  });

  test.each([
    [0, ['Full', '8-bit (256 levels)', '6-bit (64 levels)', '4-bit (16 levels)', '3-bit (8 levels)', '2-bit (4 levels)']],
    [5, ['5-bit (32 levels)', 'Full', '8-bit (256 levels)', '6-bit (64 levels)', '4-bit (16 levels)', '3-bit (8 levels)', '2-bit (4 levels)']],
  ])('bits %d list the resolutions %j', async (bits, entries) => {
    const { source } = editor(0);
    source.bits = bits;
    await tick();
    const list = screen.getByRole('combobox', { name: 'Resolution' });
    expect(within(list).getAllByRole('option').map((o) => o.textContent)).toEqual(entries);
  });

  test('choosing a resolution sets the bits', async () => {
    const { source } = editor(0);
    const list = screen.getByRole('combobox', { name: 'Resolution' }) as HTMLSelectElement;
    list.value = '4';
    await fireEvent.change(list);
    expect(source.bits).toBe(4);
    expect(patchStore.canUndo).toBe(true);
  });
});

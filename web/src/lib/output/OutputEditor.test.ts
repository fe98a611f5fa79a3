import { fireEvent, render, screen, within } from '@testing-library/svelte';
import { tick } from 'svelte';
import { beforeEach, describe, expect, test, vi } from 'vitest';
import { freshPatch } from '../../test/freshPatch';
import { liveValues } from '../live/liveValues.svelte';
import { patchStore } from '../patch/store.svelte';
import type { Output, Patch } from '../patch/types';
import CvInterfaceDialog from './CvInterfaceDialog.svelte';
import OutputEditor from './OutputEditor.svelte';

beforeEach(() => freshPatch());

/** The editor of output slot 0 (or the given slot), after changing that output. */
function editor(changes: Partial<Output> = {}, slot = 0, edit: (patch: Patch) => void = () => {}) {
  const patch = freshPatch((p) => {
    Object.assign(p.outputs[slot], changes);
    edit(p);
  });
  const oninterface = vi.fn();
  const onremoved = vi.fn();
  render(OutputEditor, { slot, oninterface, onremoved });
  return { patch, output: patch.outputs[slot], oninterface, onremoved };
}

const list = (name: string) => screen.getByRole('combobox', { name }) as HTMLSelectElement;
const entries = (name: string) => within(list(name)).getAllByRole('option').map((o) => o.textContent?.trim());
async function choose(name: string, value: string) {
  const select = list(name);
  select.value = value;
  await fireEvent.change(select);
}
async function enter(name: string, text: string) {
  const field = screen.getByRole('spinbutton', { name }) as HTMLInputElement;
  field.value = text;
  await fireEvent.change(field);
  return field;
}
const cvPort = { kind: 'cv', port: { type: 'channel', index: 3 } } as const;

describe('head', () => {
  test('names the output and where it goes, with any signal', () => {
    editor({ signal: { kind: 'clock', ppqn: 24 } }, 2);
    expect(screen.getByRole('heading', { name: 'Out 3' })).toBeTruthy();
    expect(screen.getByText('Clock 24 → CC 18')).toBeTruthy();
  });

  test('Remove puts the output back to a plain CC without its routes, and tells the panel', async () => {
    const { patch, onremoved } = editor({ cc: 99, message: 'bend' }, 1);
    await fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(patch.outputs[1]).toMatchObject({ enabled: false, cc: 17, message: 'cc' });
    expect(patch.routes.some((route) => route.to === 'output' && route.index === 1)).toBe(false);
    expect(onremoved).toHaveBeenCalledTimes(1);
  });

  test('On switches the output and commits; an off output is dimmed', async () => {
    const { output } = editor();
    await fireEvent.click(screen.getByRole('checkbox', { name: 'On' }));
    expect(output.enabled).toBe(false);
    expect(patchStore.canUndo).toBe(true);
    expect(document.querySelector('.scope-row')?.classList.contains('off')).toBe(true);
  });

  test.each([
    ['a CC', {}, '64'],
    ['a 14-bit CC', { fine: true, cc: 3 }, '8192'],
    ['a pitch bend', { message: 'bend' }, '0'],
  ] as const)('the value of %s at a live 0.5 reads %s', async (_, changes, text) => {
    editor(changes);
    liveValues.apply({ outputs: [0.5] });
    await tick();
    expect(document.querySelector('.scope .value')?.textContent).toBe(text);
  });

  test('a quantised note output shows its scale as a ladder with the playing note lit', async () => {
    editor({ dest: { kind: 'midiNote' }, volts: [0, 1], quantize: { scale: 'major', root: 0 } });
    liveValues.apply({ outputs: [0.36] });
    await tick();
    const ladder = screen.getByTitle('One octave of the scale, root at the bottom; the lit note is the one playing');
    const ticks = ladder.querySelectorAll('.tick');
    expect(ticks).toHaveLength(7);
    expect([...ticks].findIndex((t) => t.classList.contains('lit'))).toBe(2);
    expect([...ticks].map((t) => t.classList.contains('root'))).toEqual([true, ...Array(6).fill(false)]);
    expect(document.querySelector('.scope .value')?.textContent).toBe('E4');
  });
});

describe('quantize', () => {
  test('the scale list is disabled while the output goes to MIDI', () => {
    editor();
    expect(list('Scale').disabled).toBe(true);
    expect(screen.queryByRole('combobox', { name: 'Root' })).toBeNull();
  });

  test('the Quantize part goes while the output sends a clock', async () => {
    editor();
    expect(screen.getByRole('heading', { name: 'Quantize' })).toBeTruthy();
    await choose('What it sends', 'clock');
    expect(screen.queryByRole('heading', { name: 'Quantize' })).toBeNull();
  });

  test('choosing a scale keeps the root; the root list sets it; Off clears the quantiser', async () => {
    const { output } = editor({ dest: { kind: 'midiNote' }, volts: [-1, 1] });
    expect(entries('Scale')).toEqual([
      'Off', 'Chromatic', 'Major', 'Minor', 'Harmonic minor', 'Dorian', 'Phrygian', 'Lydian',
      'Mixolydian', 'Pentatonic major', 'Pentatonic minor', 'Blues', 'Whole tone',
    ]);
    await choose('Scale', 'dorian');
    expect(output.quantize).toEqual({ scale: 'dorian', root: 0 });
    expect(entries('Root')).toEqual(['C', 'C♯', 'D', 'E♭', 'E', 'F', 'F♯', 'G', 'A♭', 'A', 'B♭', 'B']);
    await choose('Root', '3');
    await choose('Scale', 'blues');
    expect(output.quantize).toEqual({ scale: 'blues', root: 3 });
    await choose('Scale', 'off');
    expect(output.quantize).toBeNull();
    expect(patchStore.canUndo).toBe(true);
  });

  test('a loaded tuning is offered as a Scala entry and shown with its notes', async () => {
    const tuning = { name: 'Bohlen', cents: [146.3, 292.6, 1901.96] };
    const { output } = editor({ dest: { kind: 'midiNote' }, volts: [-1, 1], quantize: { scale: 'scala', root: 2, tuning } });
    expect(entries('Scale').at(-1)).toBe('Scala: Bohlen');
    const shown = screen.getByText('Bohlen · 3 notes');
    expect(shown.title).toBe('3 notes, repeating every 1901.96 cents');
    expect(screen.getByText('Notes between semitones bend, for a synth with a ±2 semitone bend range.')).toBeTruthy();
    await choose('Scale', 'major');
    expect(output.quantize).toEqual({ scale: 'major', root: 2, tuning });
  });

  test('a Scala scale without a tuning says so', () => {
    editor({ dest: { kind: 'midiNote' }, volts: [-1, 1], quantize: { scale: 'scala', root: 0 } });
    expect(screen.getByText('None yet (chromatic until you load one)')).toBeTruthy();
  });

  test('the sample rate sets a hold in beats, and Continuous removes it', async () => {
    const { output } = editor();
    expect(entries('Sample rate')).toEqual([
      'Continuous', 'Every 1/32', 'Every 1/16', 'Every 1/8 triplet', 'Every 1/8', 'Every 1/4',
      'Every 1/2', 'Every 1 bar', 'Every 2 bars',
    ]);
    await choose('Sample rate', '2');
    expect(output.hold).toBeCloseTo(1 / 3, 12);
    await choose('Sample rate', 'continuous');
    expect(output.hold).toBeNull();
  });
});

describe('sends', () => {
  test('names what comes in, and lists the signals an output can send', () => {
    editor();
    expect(entries('What it sends')).toEqual([
      '1 · Sine · A', 'A clock', 'Run (high while the clock runs)', 'Reset (a pulse when it starts)',
    ]);
    expect(list('What it sends').title).toBe('1 · Sine · A');
  });

  test('with nothing routed in it says so and hints where to route', () => {
    editor({}, 9);
    expect(entries('What it sends')[0]).toBe('Nothing routed in yet');
    expect(list('What it sends').title).toBe('Route a tap here under Routing');
    expect(screen.getByText('Choose this output from a tap under Routing.')).toBeTruthy();
  });

  test('with two routes in it counts the taps and shows a chip for each', () => {
    editor({}, 0, (p) => p.routes.push({ from: 1, tap: 3, to: 'output', index: 0, amount: 0.5 }));
    expect(entries('What it sends')[0]).toBe('2 taps');
    expect(list('What it sends').title).toBe('1 · Sine · A, 2 · Triangle · D at 50%');
    const chips = screen.getAllByRole('listitem').map((chip) => chip.textContent?.trim());
    expect(chips).toEqual(['1 · Sine · A', '2 · Triangle · D at 50%']);
  });

  test('a clock starts at 24 ppqn and its rate list sets the pulses', async () => {
    const { output } = editor();
    await choose('What it sends', 'clock');
    expect(output.signal).toEqual({ kind: 'clock', ppqn: 24 });
    await choose('Clock rate', '0.25');
    expect(output.signal).toEqual({ kind: 'clock', ppqn: 0.25 });
    expect(screen.getByText('Clock 1/4 → CC 16')).toBeTruthy();
    await choose('What it sends', 'run');
    expect(output.signal).toEqual({ kind: 'run' });
  });
});

describe('goes to', () => {
  test('a channel entry is rounded, kept within 1 to 16, shown and stored from 0', async () => {
    const { output } = editor();
    for (const [typed, shown, stored] of [['0', '1', 0], ['20', '16', 15], ['3.6', '4', 3]] as const) {
      const field = await enter('MIDI channel', typed);
      expect([field.value, output.channel]).toEqual([shown, stored]);
    }
    const field = await enter('MIDI channel', '');
    expect([field.value, output.channel]).toEqual(['4', 3]);
  });

  test('a CC entry is kept within 0 to 127, or 0 to 31 when it sends 14-bit', async () => {
    const { output } = editor();
    expect((await enter('CC number', '130')).value).toBe('127');
    output.fine = true;
    output.cc = 5;
    await tick();
    expect((await enter('CC number', '130')).value).toBe('31');
    expect(output.cc).toBe(31);
    expect(patchStore.canUndo).toBe(true);
  });

  test('the message list sets the message; a bend has no CC field', async () => {
    const { output } = editor();
    await choose('MIDI message', 'bend');
    expect(output.message).toBe('bend');
    expect(screen.queryByRole('spinbutton', { name: 'CC number' })).toBeNull();
    expect(screen.getByText('Bend · Ch 1')).toBeTruthy();
  });

  test.each([
    [[-5, 5], [-1, 1]],
    [[0, 1], [0, 1]],
    [[-3, 3], [-3, 3]],
  ] as const)('going to MIDI note from a range %j gives %j', async (from, to) => {
    const { output } = editor({ volts: [...from] });
    await fireEvent.click(screen.getByRole('radio', { name: 'MIDI note' }));
    expect(output.dest).toEqual({ kind: 'midiNote' });
    expect(output.volts).toEqual(to);
    expect(patchStore.canUndo).toBe(true);
    await fireEvent.click(screen.getByRole('radio', { name: 'MIDI' }));
    expect(output.dest).toEqual({ kind: 'midi' });
  });

  test('the note range list stands in for a range it does not hold, and sets a copy of its pair', async () => {
    const { output } = editor({ dest: { kind: 'midiNote' }, volts: [-1.5, 2] });
    expect(entries('Note range')).toEqual([
      'F♯2 to C6', 'C4 to C5 (1 octave)', 'C3 to C5 (2 octaves)', 'C2 to C6 (4 octaves)', 'C1 to C7 (6 octaves)',
    ]);
    await choose('Note range', '3');
    expect(output.volts).toEqual([-3, 3]);
    expect(entries('Note range')).toHaveLength(4);
  });

  test('the pitch-bend warning names the other output on the channel, and goes when it is off', async () => {
    const { patch } = editor({ message: 'bend' }, 0, (p) => {
      Object.assign(p.outputs[2], { enabled: true, dest: { kind: 'midiNote' } });
    });
    const warning =
      'Out 3 also bends channel 1, and a channel has one pitch bend: choose another channel for one of them.';
    expect(screen.getByText(warning)).toBeTruthy();
    patch.outputs[2].enabled = false;
    await tick();
    expect(screen.queryByText(warning)).toBeNull();
  });

  test('a CV output from elsewhere shows its jack unconnected, its range, and the interface set-up', async () => {
    const { oninterface } = editor({ dest: cvPort, volts: [-1, 7] });
    expect(screen.getByRole('radio', { name: 'MIDI' }).getAttribute('aria-checked')).toBe('false');
    expect(screen.getByText('None set up')).toBeTruthy();
    expect(entries('Jack')).toEqual(['Channel 4 (not connected)']);
    expect(entries('Voltage range')[0]).toBe('-1 to 7 V');
    const change = screen.getByRole('button', { name: 'Change' });
    expect(change.title).toBe('Choose the audio interface for CV, gates and clocks');
    await fireEvent.click(change);
    expect(oninterface).toHaveBeenCalledTimes(1);
  });

  test('a gate shows its threshold as a percentage and, under More, its level', async () => {
    const { output } = editor({ dest: { kind: 'gate', port: { type: 'channel', index: 0 } } });
    const threshold = screen.getByRole('slider', { name: 'Gate threshold' });
    expect(threshold.getAttribute('aria-valuetext')).toBe('50%');
    expect(entries('Jack')).toEqual(['Gate: Channel 1 (not connected)']);
    await fireEvent.click(screen.getByRole('button', { name: 'More' }));
    await choose('Gate level', '8');
    expect(output.gateVolts).toBe(8);
  });
});

describe('more', () => {
  test.each([
    [40, true, '14-bit needs a CC from 0 to 31', 'Send 14-bit (CC 40 and 72)'],
    [7, false, 'The CC plus CC + 32, for smooth sweeps on synths that take it', 'Send 14-bit (CC 7 and 39)'],
  ])('with CC %d the 14-bit checkbox is disabled: %s', async (cc, disabled, title, label) => {
    editor({ cc });
    await fireEvent.click(screen.getByRole('button', { name: 'More' }));
    const box = screen.getByRole('checkbox', { name: label }) as HTMLInputElement;
    expect(box.disabled).toBe(disabled);
    expect(box.closest('label')?.title).toBe(title);
  });

  test('14-bit commits, and More hides again', async () => {
    const { output } = editor({ cc: 7 });
    const more = screen.getByRole('button', { name: 'More' });
    await fireEvent.click(more);
    await fireEvent.click(screen.getByRole('checkbox', { name: 'Send 14-bit (CC 7 and 39)' }));
    expect(output.fine).toBe(true);
    expect(screen.getByText('CC 7·14')).toBeTruthy();
    await fireEvent.click(more);
    expect(screen.queryByRole('checkbox', { name: /14-bit/ })).toBeNull();
  });

  test('the input range and the offset of a routed output', async () => {
    const { output } = editor();
    await fireEvent.click(screen.getByRole('button', { name: 'More' }));
    const unipolar = screen.getByRole('radio', { name: '0 to +1' });
    expect(unipolar.title).toBe('0 to +1 fills the range');
    expect(screen.getByRole('radio', { name: '−1 to +1' }).getAttribute('aria-checked')).toBe('true');
    await fireEvent.click(unipolar);
    expect(output.bipolar).toBe(false);
    await fireEvent.keyDown(screen.getByRole('slider', { name: 'Offset' }), { key: 'ArrowUp' });
    expect(output.offset).toBe(0.05);
  });
});

test('the CV interface dialog looks for interfaces and closes with Done', async () => {
  const onclose = vi.fn();
  render(CvInterfaceDialog, { onclose });
  const dialog = screen.getByRole('dialog', { name: 'CV interface' });
  expect(within(dialog).getByText('Looking for audio interfaces.')).toBeTruthy();
  await fireEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
  expect(onclose).toHaveBeenCalledTimes(1);
});

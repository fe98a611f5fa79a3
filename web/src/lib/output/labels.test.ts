import { describe, expect, test } from 'vitest';
import { defaultOutput } from '../patch/records';
import type { Output } from '../patch/types';
import { outputLabel, outputTarget } from './labels';
import { noteName } from './pitch';

const output = (changes: Partial<Output>): Output => ({ ...defaultOutput(0), ...changes });

describe('output texts', () => {
  test.each([
    [output({ cc: 16 }), 'CC 16', 'Out 1 · CC 16'],
    [output({ cc: 7, fine: true }), 'CC 7·14', 'Out 1 · CC 7·14'],
    [output({ message: 'bend', channel: 2 }), 'Bend · Ch 3', 'Out 1 · Bend · Ch 3'],
    [output({ message: 'pressure' }), 'Pressure · Ch 1', 'Out 1 · Pressure · Ch 1'],
    [output({ dest: { kind: 'midiNote' }, channel: 9 }), 'Notes · Ch 10', 'Out 1 · Notes · Ch 10'],
    [output({ dest: { kind: 'cv', port: { type: 'channel', index: 3 } } }), 'Channel 4', 'Out 1 · Channel 4'],
    [output({ dest: { kind: 'gate', port: { type: 'expander', header: 1, output: 2 } } }), 'Gate: ES-5 header 1 · 3', 'Out 1 · Gate: ES-5 header 1 · 3'],
    [output({ cc: 18, signal: { kind: 'clock', ppqn: 24 } }), 'CC 18', 'Out 1 · Clock 24 → CC 18'],
    [output({ signal: { kind: 'clock', ppqn: 0.25 } }), 'CC 16', 'Out 1 · Clock 1/4 → CC 16'],
    [output({ signal: { kind: 'reset' } }), 'CC 16', 'Out 1 · Reset → CC 16'],
  ])('%o sends to %s, labelled %s', (o, target, label) => {
    expect([outputTarget(o), outputLabel(0, o)]).toEqual([target, label]);
  });

  test.each([
    [0, 'C4'],
    [-1.333, 'A♭2'],
    [1 / 12, 'C♯4'],
    [-20, 'C-1'],
    [20, 'G9'],
  ])('%d V is the note %s', (volts, name) => {
    expect(noteName(volts)).toBe(name);
  });
});

import { describe, expect, test } from 'vitest';
import { defaultOutput } from '../patch/records';
import type { Output } from '../patch/types';
import { outputLabel, outputTarget, portLabel, signalLabel } from './labels';

const output = (i: number, changes: Partial<Output>): Output => ({ ...defaultOutput(i), ...changes });

describe('output labels', () => {
  test.each([
    [{ kind: 'clock', ppqn: 24 }, 'Clock 24'],
    [{ kind: 'clock', ppqn: 0.25 }, 'Clock 1/4'],
    [{ kind: 'clock', ppqn: 0.5 }, 'Clock 1/2'],
    [{ kind: 'clock', ppqn: 1 }, 'Clock 1'],
    [{ kind: 'run' }, 'Run'],
    [{ kind: 'reset' }, 'Reset'],
    [{ kind: 'routed' }, null],
  ] as const)('the signal %j reads %s', (signal, label) => {
    expect(signalLabel(output(0, { signal }))).toBe(label);
  });

  test.each([
    [{ type: 'channel', index: 2 }, 'Channel 3'],
    [{ type: 'expander', header: 1, output: 7 }, 'ES-5 header 1 · 8'],
  ] as const)('the port %j reads %s', (port, label) => {
    expect(portLabel(port)).toBe(label);
  });

  test.each([
    [{}, 'CC 16'],
    [{ cc: 5, fine: true }, 'CC 5·14'],
    [{ message: 'bend', channel: 1 }, 'Bend · Ch 2'],
    [{ message: 'pressure', channel: 15 }, 'Pressure · Ch 16'],
    [{ dest: { kind: 'midiNote' }, message: 'bend', channel: 0 }, 'Notes · Ch 1'],
    [{ dest: { kind: 'gate', port: { type: 'channel', index: 3 } } }, 'Gate: Channel 4'],
    [{ dest: { kind: 'cv', port: { type: 'expander', header: 2, output: 0 } } }, 'ES-5 header 2 · 1'],
  ] as const)('an output with %j goes to %s', (changes, target) => {
    expect(outputTarget(output(0, changes as Partial<Output>))).toBe(target);
  });

  test('an output label names the slot, any signal, and the target', () => {
    expect(outputLabel(0, output(0, {}))).toBe('Out 1 · CC 16');
    expect(outputLabel(2, output(2, { signal: { kind: 'clock', ppqn: 24 } }))).toBe(
      'Out 3 · Clock 24 → CC 18',
    );
  });
});

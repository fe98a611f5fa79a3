import type { Output } from '../patch/types';

type Port = { type: 'channel'; index: number } | { type: 'expander'; header: number; output: number };

export function portLabel(port: unknown): string {
  const p = port as Port;
  return p?.type === 'expander'
    ? `ES-5 header ${p.header} · ${p.output + 1}`
    : `Channel ${((p as { index?: number })?.index ?? 0) + 1}`;
}

/** What drives an output other than its routes: a clock, run or reset signal; else null. */
export function signalLabel(output: Output): string | null {
  const { signal } = output;
  switch (signal.kind) {
    case 'clock': {
      const ppqn = signal.ppqn ?? 24;
      return `Clock ${ppqn < 1 ? `1/${Math.round(1 / ppqn)}` : ppqn}`;
    }
    case 'run':
      return 'Run';
    case 'reset':
      return 'Reset';
    default:
      return null;
  }
}

/** Where an output sends: its message and channel, or its port. */
export function outputTarget(output: Output): string {
  const channel = output.channel + 1;
  switch (output.dest.kind) {
    case 'midiNote':
      return `Notes · Ch ${channel}`;
    case 'gate':
      return `Gate: ${portLabel(output.dest.port)}`;
    case 'cv':
      return portLabel(output.dest.port);
    default:
      if (output.message === 'bend') return `Bend · Ch ${channel}`;
      if (output.message === 'pressure') return `Pressure · Ch ${channel}`;
      return `CC ${output.cc}${output.fine ? '·14' : ''}`;
  }
}

export function outputLabel(i: number, output: Output): string {
  const signal = signalLabel(output);
  return `Out ${i + 1} · ${signal ? `${signal} → ` : ''}${outputTarget(output)}`;
}

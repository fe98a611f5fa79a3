import { round } from '../number/round';
import type { Output, Port } from '../patch/types';

/** What an output sends besides a routed value: Clock 24, Clock 1/4, Run or Reset; else none. */
export function signalLabel(output: Output): string | null {
  const signal = output.signal;
  switch (signal.kind) {
    case 'clock': {
      const ppqn = signal.ppqn ?? 24;
      return ppqn < 1 ? `Clock 1/${round(1 / ppqn)}` : `Clock ${ppqn}`;
    }
    case 'run':
      return 'Run';
    case 'reset':
      return 'Reset';
    default:
      return null;
  }
}

export function portLabel(port: Port): string {
  return port.type === 'channel'
    ? `Channel ${port.index + 1}`
    : `ES-5 header ${port.header} · ${port.output + 1}`;
}

/** Where an output's value goes: CC 16, CC 5·14, Bend · Ch 2, Notes · Ch 1, Gate: Channel 3. */
export function outputTarget(output: Output): string {
  const channel = `Ch ${output.channel + 1}`;
  const dest = output.dest;
  switch (dest.kind) {
    case 'midiNote':
      return `Notes · ${channel}`;
    case 'gate':
      return `Gate: ${portLabel(dest.port)}`;
    case 'cv':
      return portLabel(dest.port);
    default:
      if (output.message === 'bend') return `Bend · ${channel}`;
      if (output.message === 'pressure') return `Pressure · ${channel}`;
      return `CC ${output.cc}${output.fine ? '·14' : ''}`;
  }
}

/** Out 1 · CC 16, or Out 3 · Clock 24 → CC 18. */
export function outputLabel(i: number, output: Output): string {
  const signal = signalLabel(output);
  return `Out ${i + 1} · ${signal ? `${signal} → ` : ''}${outputTarget(output)}`;
}

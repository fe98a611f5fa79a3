import type { MotionId, ParamId, ShapeKind } from '../catalogue/tables';

/** The page's patch: the plug-in's JSON form, in objects (the page never writes the array forms). */
export interface Shape {
  kind: ShapeKind;
  motion?: MotionId;
  table?: number[];
  channel?: number;
}

export type Rate = { mode: 'free'; hz: number } | { mode: 'sync'; beats: number };

export interface Source {
  enabled: boolean;
  shape: Shape;
  rate: Rate;
  phase: number;
  a: number;
  b: number;
  spread: number;
  depth: number;
  offset: number;
  unipolar: boolean;
  smooth: number;
  rough: number;
  bits: number;
}

export type Route = { from: number; tap: number; amount: number } & (
  | { to: 'output'; index: number }
  | { to: 'source'; index: number; param: ParamId }
);

export interface Output {
  enabled: boolean;
  channel: number;
  cc: number;
  fine: boolean;
  message: 'cc' | 'bend' | 'pressure';
  bipolar: boolean;
  offset: number;
  dest: { kind: 'midi' | 'midiNote' | 'cv' | 'gate'; port?: unknown };
  signal: { kind: 'routed' | 'clock' | 'run' | 'reset'; ppqn?: number };
  volts: [number, number];
  threshold: number;
  gateVolts: number;
  quantize: { scale: string; root?: number; tuning?: unknown } | null;
  hold?: number | null;
}

export interface Patch {
  sources: Source[];
  routes: Route[];
  outputs: Output[];
  tempo: number;
  [key: string]: unknown;
}

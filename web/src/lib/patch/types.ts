import type { MotionId, ParamId, ShapeKind } from '../catalogue/tables';
import type { ScaleId } from '../output/tables';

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

/** A route that moves a source's parameter. */
export type SourceRoute = Extract<Route, { to: 'source' }>;

/** A route that carries a tap into an output. */
export type OutputRoute = Extract<Route, { to: 'output' }>;

/** The CV or gate port of a destination a patch made elsewhere may carry. */
export type Port = { type: 'channel'; index: number } | { type: 'expander'; header: number; output: number };

export type Dest = { kind: 'midi' | 'midiNote' } | { kind: 'cv' | 'gate'; port: Port };

/** A Scala tuning: its pitch steps in cents, the last one being the period. */
export interface Tuning {
  name?: string;
  cents: number[];
}

export interface Quantize {
  scale: ScaleId;
  root?: number;
  tuning?: Tuning | null;
}

export interface Output {
  enabled: boolean;
  channel: number;
  cc: number;
  fine: boolean;
  message: 'cc' | 'bend' | 'pressure';
  bipolar: boolean;
  offset: number;
  dest: Dest;
  signal: { kind: 'routed' | 'clock' | 'run' | 'reset'; ppqn?: number };
  volts: [number, number];
  threshold: number;
  gateVolts: number;
  quantize: Quantize | null;
  hold?: number | null;
}

export interface Patch {
  sources: Source[];
  routes: Route[];
  outputs: Output[];
  tempo: number;
  [key: string]: unknown;
}

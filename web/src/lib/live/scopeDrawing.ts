import { clamp } from '../number/round';
import { traceColumns } from './traceColumns';

export type History = ArrayLike<number>;

export interface ScopeSettings {
  /** The histories, the first drawn on top. */
  data: History[];
  /** A history drawn faintly underneath. */
  under?: History;
  bipolar: boolean;
  grid: boolean;
  bold: boolean;
  dim: boolean;
  /** Keep the range at -1 to 1 (bipolar) or 0 to 1 whatever the values. */
  fixed: boolean;
}

/** The theme colours a scope draws with. */
export interface ScopePalette {
  line: string;
  lineStrong: string;
  textFaint: string;
  accent: string;
  /** "r, g, b" of the trace colour. */
  trace: string;
  /** "r, g, b" of history i of n. */
  tap(i: number, n: number): string;
}

const RANGE_LIMIT = 4;

/** A scope's data as a list of histories: one history is a list of numbers. */
export function historiesOf(data: History | History[]): History[] {
  return typeof data[0] === 'object' ? (data as History[]) : [data as History];
}

/** The value range drawn: at least the standard one, widened in steps of 0.5 up to ±4. */
export function scopeRange(settings: ScopeSettings): [number, number] {
  let lo = settings.bipolar ? -1 : 0;
  let hi = 1;
  if (settings.fixed) return [lo, hi];
  const histories = settings.under ? [...settings.data, settings.under] : settings.data;
  for (const history of histories) {
    for (let i = 0; i < history.length; i++) {
      const v = history[i];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
  }
  return [
    Math.max(-RANGE_LIMIT, Math.floor(2 * lo + 0.0001) / 2),
    Math.min(RANGE_LIMIT, Math.ceil(2 * hi - 0.0001) / 2),
  ];
}

const halfPixel = (p: number) => Math.floor(p) + 0.5;

function valueLabel(v: number): string {
  if (v === 0) return '0';
  return v > 0 ? `+${v}` : `−${-v}`;
}

/**
 * Draws histories (and their grid) onto a context that draws in CSS pixels, w × h, at `ratio`
 * device pixels per CSS pixel.
 */
export function drawScope(
  ctx: CanvasRenderingContext2D,
  w: number,
  h: number,
  settings: ScopeSettings,
  palette: ScopePalette,
  ratio = 1,
): void {
  const [lo, hi] = scopeRange(settings);
  const m = settings.bold ? Math.max(8, 0.06 * h) : 3;
  const y = (v: number) => m + ((hi - clamp(v, lo, hi)) / (hi - lo)) * (h - 2 * m);
  const traceAlpha = (alpha: number) => `rgba(${palette.trace}, ${alpha})`;

  const line = (x0: number, y0: number, x1: number, y1: number) => {
    ctx.beginPath();
    ctx.moveTo(x0, y0);
    ctx.lineTo(x1, y1);
    ctx.stroke();
  };
  const across = (v: number) => {
    const at = halfPixel(y(v));
    line(0, at, w, at);
  };
  const trace = (history: History, colour: string, width: number) => {
    const step = history.length > 1 ? w / (history.length - 1) : 0;
    ctx.strokeStyle = colour;
    ctx.lineWidth = width;
    ctx.lineJoin = 'round';
    ctx.beginPath();
    for (const i of traceColumns(history, step, 1 / ratio)) {
      if (i === 0) ctx.moveTo(0, y(history[0]));
      else ctx.lineTo(i * step, y(history[i]));
    }
    ctx.stroke();
  };

  if (settings.grid) {
    ctx.strokeStyle = palette.line;
    ctx.lineWidth = 1;
    for (const f of [0.25, 0.5, 0.75]) line(halfPixel(w * f), 0, halfPixel(w * f), h);
    for (let v = lo; v <= hi; v += 0.5) {
      if (v !== -1 && v !== 0 && v !== 1) across(v);
    }
    ctx.strokeStyle = palette.lineStrong;
    ctx.setLineDash([4, 4]);
    for (const v of settings.bipolar ? [1, -1] : [1]) across(v);
    ctx.setLineDash([]);
    ctx.strokeStyle = traceAlpha(0.5);
    across(0);

    ctx.fillStyle = palette.textFaint;
    ctx.font = '10px monospace';
    ctx.textBaseline = 'middle';
    const labelled = new Set([lo, hi, 0, 1, ...(settings.bipolar ? [-1] : [])]);
    for (const v of labelled) {
      const at = clamp(y(v), 7, h - 7);
      ctx.fillText(valueLabel(v), 4, v > 0 ? at + 7 : at - 7);
    }
  }

  if (settings.under) trace(settings.under, traceAlpha(0.45), 1);

  const count = settings.data.length;
  for (let index = count - 1; index >= 0; index--) {
    const colour = settings.dim
      ? traceAlpha(0.45)
      : count > 1
        ? `rgba(${palette.tap(index, count)}, ${index === 0 ? 1 : 0.85})`
        : palette.accent;
    const width = index === 0 ? (settings.bold ? 2 : 1.25) : 1.1;
    trace(settings.data[index], colour, width);
  }
}

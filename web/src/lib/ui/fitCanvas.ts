import type { Size } from './observeSize';

export interface FittedCanvas {
  ctx: CanvasRenderingContext2D;
  /** CSS pixels: drawing coordinates are in these units. */
  width: number;
  height: number;
  /** Device pixels per CSS pixel. */
  ratio: number;
}

/**
 * Sizes the canvas's drawing buffer to its CSS size (as observed) times the device pixel ratio,
 * so lines stay sharp, and hands back a cleared context that draws in CSS pixels. Null where
 * there is no 2D context.
 */
export function fitCanvas(canvas: HTMLCanvasElement, { width, height }: Size): FittedCanvas | null {
  const ratio = window.devicePixelRatio || 1;
  const bufferWidth = Math.max(1, Math.round(width * ratio));
  const bufferHeight = Math.max(1, Math.round(height * ratio));
  // Assigning a size clears and reallocates the buffer even when it is unchanged.
  if (canvas.width !== bufferWidth) canvas.width = bufferWidth;
  if (canvas.height !== bufferHeight) canvas.height = bufferHeight;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.globalAlpha = 1;
  ctx.clearRect(0, 0, bufferWidth, bufferHeight);
  ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  return { ctx, width, height, ratio };
}

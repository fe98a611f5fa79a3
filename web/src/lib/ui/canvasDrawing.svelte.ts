import type { Attachment } from 'svelte/attachments';
import { observeSize } from './observeSize';

/**
 * Attaches a drawing to its canvas: drawn when the canvas appears, again whenever reactive state
 * the drawing reads changes (its inputs, the theme's colours) and whenever the canvas changes
 * size. The size observer is set up once; only the drawing is redone.
 */
export function canvasDrawing(
  draw: (canvas: HTMLCanvasElement) => void,
): Attachment<HTMLCanvasElement> {
  return (canvas) => {
    $effect(() => draw(canvas));
    return observeSize(canvas, () => draw(canvas));
  };
}

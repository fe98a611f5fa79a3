import type { Attachment } from 'svelte/attachments';
import { InView } from './inView.svelte';
import { observeSize, type Size } from './observeSize';

/**
 * Attaches a drawing to its canvas: drawn once the canvas has a size, again whenever reactive
 * state the drawing reads changes (its inputs, the theme's colours) and whenever the canvas
 * changes size. The size is the one its observer reports, never read back from the document, so
 * a drawing forces no layout. A canvas scrolled out of view or inside a collapsed panel is not
 * drawn; it is drawn again when it comes into view.
 */
export function canvasDrawing(
  draw: (canvas: HTMLCanvasElement, size: Size) => void,
): Attachment<HTMLCanvasElement> {
  return (canvas) => {
    let size = $state.raw<Size | null>(null);
    const view = new InView();
    $effect(() => {
      if (size && view.current) draw(canvas, size);
    });
    const stopSize = observeSize(canvas, (observed) => (size = observed));
    const stopViewing = view.attach(canvas);
    return () => {
      stopSize();
      stopViewing?.();
    };
  };
}

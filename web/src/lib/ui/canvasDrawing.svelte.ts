import type { Attachment } from 'svelte/attachments';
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
    let inView = $state(true);
    $effect(() => {
      if (size && inView) draw(canvas, size);
    });
    const stopSize = observeSize(canvas, (observed) => (size = observed));
    const viewer = new IntersectionObserver((entries) => {
      inView = entries.at(-1)?.isIntersecting ?? inView;
    });
    viewer.observe(canvas);
    return () => {
      stopSize();
      viewer.disconnect();
    };
  };
}

import { afterEach, expect, test, vi } from 'vitest';
import { fitCanvas } from './fitCanvas';

function canvasWithContext() {
  const canvas = document.createElement('canvas');
  const ctx = { setTransform: vi.fn(), clearRect: vi.fn(), globalAlpha: 0.3 };
  canvas.getContext = (() => ctx) as unknown as HTMLCanvasElement['getContext'];
  return { canvas, ctx };
}

afterEach(() => vi.unstubAllGlobals());

test('at a pixel ratio of 2 a 300 × 104 canvas gets a 600 × 208 buffer and draws in CSS pixels', () => {
  vi.stubGlobal('devicePixelRatio', 2);
  const { canvas, ctx } = canvasWithContext();
  const fitted = fitCanvas(canvas, { width: 300, height: 104 });
  expect([canvas.width, canvas.height]).toEqual([600, 208]);
  expect([fitted?.width, fitted?.height, fitted?.ratio]).toEqual([300, 104, 2]);
  expect(ctx.clearRect).toHaveBeenCalledWith(0, 0, 600, 208);
  expect(ctx.setTransform).toHaveBeenLastCalledWith(2, 0, 0, 2, 0, 0);
  expect(ctx.globalAlpha).toBe(1);
});

test('keeps a buffer of the right size, and never makes one smaller than a pixel', () => {
  vi.stubGlobal('devicePixelRatio', 1.5);
  const { canvas } = canvasWithContext();
  fitCanvas(canvas, { width: 101, height: 0 });
  expect([canvas.width, canvas.height]).toEqual([152, 1]);
  const resize = vi.spyOn(canvas, 'width', 'set');
  fitCanvas(canvas, { width: 101, height: 0 });
  expect(resize).not.toHaveBeenCalled();
});

import { afterEach, beforeEach, vi } from 'vitest';

/**
 * Animation frames that run only when the test says so. `pending` counts the frames asked for and
 * neither run nor cancelled; undo with vi.unstubAllGlobals().
 */
export function manualAnimationFrames() {
  const frames = new Map<number, FrameRequestCallback>();
  let nextId = 1;
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
    frames.set(nextId, callback);
    return nextId++;
  });
  vi.stubGlobal('cancelAnimationFrame', (id: number) => frames.delete(id));
  return {
    get pending() {
      return frames.size;
    },
    /** Runs the oldest pending frame. */
    run() {
      const [[id, callback]] = frames;
      frames.delete(id);
      callback(performance.now());
    },
  };
}

/**
 * Fresh manual animation frames for every test of the file that calls this at its top level;
 * the stubbed globals and mocks are restored after each test.
 */
export function manualAnimationFramesPerTest() {
  let frames: ReturnType<typeof manualAnimationFrames>;
  beforeEach(() => {
    frames = manualAnimationFrames();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });
  return {
    get pending() {
      return frames.pending;
    },
    run: () => frames.run(),
  };
}

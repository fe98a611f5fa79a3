/**
 * A 2D context that records what is drawn: each stroke with its colour, width, dash and points,
 * each filled area with its colour and outline, and each text with its place.
 */
export function recordingContext() {
  const strokes: { colour: string; width: number; dashed: boolean; points: [number, number][] }[] = [];
  const fills: { colour: string; points: [number, number][] }[] = [];
  const texts: { text: string; x: number; y: number; colour: string }[] = [];
  let points: [number, number][] = [];
  let dash: number[] = [];
  const ctx = {
    strokeStyle: '',
    fillStyle: '',
    lineWidth: 1,
    lineJoin: 'miter',
    font: '',
    textBaseline: '',
    globalAlpha: 1,
    beginPath: () => (points = []),
    moveTo: (x: number, y: number) => points.push([x, y]),
    lineTo: (x: number, y: number) => points.push([x, y]),
    stroke() {
      strokes.push({ colour: ctx.strokeStyle, width: ctx.lineWidth, dashed: dash.length > 0, points });
    },
    closePath() {},
    fill() {
      fills.push({ colour: ctx.fillStyle, points });
    },
    setLineDash: (pattern: number[]) => (dash = pattern),
    fillText(text: string, x: number, y: number) {
      texts.push({ text, x, y, colour: ctx.fillStyle });
    },
    setTransform() {},
    clearRect() {},
  };
  return { ctx: ctx as unknown as CanvasRenderingContext2D, strokes, fills, texts };
}

export type ShapeKind =
  | 'sine'
  | 'triangle'
  | 'saw'
  | 'square'
  | 'sampleHold'
  | 'smoothRandom'
  | 'morph'
  | 'drawn'
  | 'field'
  | 'pendulum'
  | 'lorenz'
  | 'wander'
  | 'cvIn';
export type MotionId = 'drift' | 'flow' | 'spin' | 'rain' | 'wave' | 'cells';
export type ParamId = 'rate' | 'depth' | 'offset' | 'phase' | 'a' | 'b' | 'spread' | 'smooth' | 'rough';

/** One of a shape's two controls (a and b). */
export interface ControlInfo {
  label: string;
  start: number;
  tip: string;
}

export interface ShapeInfo {
  kind: ShapeKind;
  label: string;
  tip: string;
  a: ControlInfo;
  b: ControlInfo;
  taps: readonly string[];
  /** What Spread does; null when the shape has no Spread control. */
  spread: string | null;
}

export interface MotionInfo {
  id: MotionId;
  label: string;
  tip: string;
  a: ControlInfo;
  b: ControlInfo;
  spread: string;
}

const standardTaps = ['A', 'B', 'C', 'D'];
const standardSpread =
  'How far apart the four taps are: at 100%, a quarter cycle each (0°, 90°, 180°, 270°); at 0%, all together';
const fieldSpread =
  'How far apart in the field the four taps read: close, they move together; far, each its own way';
const pondSpread =
  'How far out on the plate the taps sit: at 0% all in the middle, together; further out, a ripple reaches each in turn';
const stepsToScale = 'Off at 0%; then the levels snap to a scale, from 16 down to 2';
const fieldScaleTip = 'Low is broad and slow-moving; high is fine and busy';
const fieldDetailTip = 'Adds a finer layer of movement on top';

const control = (label: string, start: number, tip: string): ControlInfo => ({ label, start, tip });

/** Every source shape, in the order of the shape buttons: waves, chaotic systems, CV in. */
export const shapeTable: readonly ShapeInfo[] = [
  {
    kind: 'sine',
    label: 'Sine',
    tip: 'A smooth sine',
    a: control('Lean', 0.5, '50% is a plain sine; lower rises faster and falls slower, higher the other way'),
    b: control('Fold', 0, 'Folds the peaks back down, for richer curves'),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'triangle',
    label: 'Triangle',
    tip: 'Straight up and down',
    a: control('Lean', 0.5, '50% is even; toward 0% or 100% it becomes a ramp'),
    b: control('Curve', 0.5, '50% is straight; lower bows the ramps quick at the ends, higher slow'),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'saw',
    label: 'Saw',
    tip: 'A rising ramp; set Depth below 0 to make it fall',
    a: control('Curve', 0.5, '50% is straight; lower is quick at the start, higher at the end'),
    b: control('Steps', 0, 'Off at 0%; then a staircase, from 16 steps down to 2'),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'square',
    label: 'Square',
    tip: 'High, then low',
    a: control('Width', 0.5, 'How much of each cycle is high: 50% is square, less or more a pulse'),
    b: control('Soften', 0, 'Rounds the edges, up to a fifth of a cycle'),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'sampleHold',
    label: 'Sample & hold',
    tip: 'A new random level each cycle, held',
    a: control(
      'Chance',
      1,
      'How likely it takes a new level each cycle: at 100% always, lower it sometimes holds on',
    ),
    b: control('Steps', 0, stepsToScale),
    taps: standardTaps,
    spread:
      'How far apart the four taps sample: at 100%, a quarter cycle each, so they change one after another',
  },
  {
    kind: 'smoothRandom',
    label: 'Smooth random',
    tip: 'A new random level each cycle, glided to',
    a: control('Chance', 1, 'How likely it moves to a new level each cycle'),
    b: control('Jump', 1, 'How far it can move: low drifts gently, 100% can leap anywhere'),
    taps: standardTaps,
    spread: 'How far apart the four taps move: at 100%, a quarter cycle each',
  },
  {
    kind: 'morph',
    label: 'Morph',
    tip: 'A ring of shapes to move round',
    a: control(
      'Morph',
      0,
      'Round the ring: sine, triangle, saw, square, steps, random steps, and back to sine',
    ),
    b: control('Steps', 0.5, 'How many steps the staircase and random steps have, 2 to 16'),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'drawn',
    label: 'Drawn',
    tip: 'A cycle you draw',
    a: control(
      'Glide',
      0.5,
      '0% holds each point (steps), 50% joins them with straight lines, 100% with curves',
    ),
    b: control('Steps', 0, stepsToScale),
    taps: standardTaps,
    spread: standardSpread,
  },
  {
    kind: 'field',
    label: 'Field',
    tip: 'Field, read at four points: choose how it moves',
    a: control('Scale', 0.5, fieldScaleTip),
    b: control('Detail', 0.3, fieldDetailTip),
    taps: standardTaps,
    spread: fieldSpread,
  },
  {
    kind: 'pendulum',
    label: 'Pendulum',
    tip: 'A double pendulum' + ': swings, then flips unpredictably',
    a: control('Energy', 0.6, 'How much energy it keeps: low swings gently, high flips wildly'),
    b: control('Tilt', 0.5, 'Which way gravity pulls: 50% is straight down'),
    taps: ['X', 'Y', 'Arm 1', 'Arm 2'],
    spread: null,
  },
  {
    kind: 'lorenz',
    label: 'Lorenz',
    tip: 'The Lorenz attractor' + ': loops that switch sides at random',
    a: control(
      'Chaos',
      0.6,
      'Low settles into a steady spiral; higher loops and switches sides unpredictably',
    ),
    b: control('Shape', 0.5, 'Changes the shape and size of the loops'),
    taps: ['X', 'Y', 'Z', 'Speed'],
    spread: null,
  },
  {
    kind: 'wander',
    label: 'Wander',
    tip: 'Random walks' + ' that glide to a new level each cycle',
    a: control('Step', 0.4, 'How far each walk moves each cycle'),
    b: control('Pull', 0.4, 'How strongly the walks are drawn back toward the middle'),
    taps: standardTaps,
    spread:
      'How independently the four walks move: at 0% together, at 100% each its own way',
  },
  {
    kind: 'cvIn',
    label: 'CV in',
    tip:
      'A voltage coming in on an audio interface input (an ES-8, ES-9...), as a source. ' +
      'Its taps: the input, inverted, rectified (always positive) and slewed',
    a: control('Slew', 0.3, 'How slowly tap D follows the input: up to 2 seconds'),
    b: control(
      'Gain',
      0.5,
      '50% passes the input as it is; lower shrinks it (to a quarter), higher boosts it (to four times)',
    ),
    taps: ['In', 'Inv', 'Rect', 'Slew'],
    spread: null,
  },
];

/** The ways a Field moves, in the order of the motion buttons. */
export const motionTable: readonly MotionInfo[] = [
  {
    id: 'drift',
    label: 'Drift',
    tip: 'The field changes where it is: smooth, never repeating, never jumping',
    a: control('Scale', 0.5, fieldScaleTip),
    b: control('Detail', 0.3, fieldDetailTip),
    spread: fieldSpread,
  },
  {
    id: 'flow',
    label: 'Flow',
    tip: 'The field slides past the taps, so they move one after another',
    a: control('Scale', 0.5, 'Low is broad features; high is fine and busy'),
    b: control(
      'Direction',
      0,
      'Which way it flows, all the way round: which tap it reaches first',
    ),
    spread:
      'How far apart the taps are: close, they move almost together; far, each follows the last a while later',
  },
  {
    id: 'spin',
    label: 'Spin',
    tip:
      'The taps sit on a ring through the field that turns once a cycle: ' +
      'a random shape that repeats, and follows the clock',
    a: control('Bumps', 0.5, 'How many rises and falls a cycle has, from about 2 to 8'),
    b: control(
      'Change',
      0,
      'How much the shape changes from one cycle to the next: at 0% it repeats exactly',
    ),
    spread:
      'How far apart round the ring the taps are: at 100%, a quarter turn each (like the waves); at 0%, all together',
  },
  {
    id: 'rain',
    label: 'Rain',
    tip:
      'Drops land on a pond; their ripples reach each tap in turn. ' +
      'Speed is how fast the ripples travel',
    a: control(
      'Ring',
      0.6,
      'How far a ripple travels before it dies: low, each drop is a blip; high, ripples cross and pile up',
    ),
    b: control('Drops', 0.4, 'How often a drop lands'),
    spread: pondSpread,
  },
  {
    id: 'wave',
    label: 'Wave',
    tip: 'Crests set off from one edge of the pond, cross it and bounce back',
    a: control(
      'Ring',
      0.6,
      'How far a wave travels before it dies: high, it crosses and comes back',
    ),
    b: control('Direction', 0, 'Which edge the crests start from, all the way round'),
    spread: pondSpread,
  },
  {
    id: 'cells',
    label: 'Cells',
    tip:
      'Drifting cells: each tap rises toward a cell’s middle and dips sharply at the ridges between cells',
    a: control('Size', 0.5, 'Low is many small cells (busy); high, a few big ones'),
    b: control(
      'Drift',
      0.3,
      'Low, the cells wander about; high, they stream past in one direction',
    ),
    spread:
      'How far apart among the cells the taps sit: close, usually in the same cell; far, each in its own',
  },
];

/** The source parameters a route can move, in the order of every parameter list. */
export const paramTable: readonly { id: ParamId; label: string }[] = [
  { id: 'rate', label: 'Speed' },
  { id: 'depth', label: 'Depth' },
  { id: 'offset', label: 'Offset' },
  { id: 'phase', label: 'Phase' },
  { id: 'a', label: 'Control 1' },
  { id: 'b', label: 'Control 2' },
  { id: 'spread', label: 'Spread' },
  { id: 'smooth', label: 'Smooth' },
  { id: 'rough', label: 'Rough' },
];

/** Note lengths of a clocked rate, longest first; a beat is a quarter note. */
export const noteLengths: readonly { label: string; beats: number }[] = [
  { label: '8 bars', beats: 32 },
  { label: '4 bars', beats: 16 },
  { label: '2 bars', beats: 8 },
  { label: '1 bar', beats: 4 },
  { label: '1/2', beats: 2 },
  { label: '1/4.', beats: 1.5 },
  { label: '1/4', beats: 1 },
  { label: '1/4T', beats: 2 / 3 },
  { label: '1/8.', beats: 0.75 },
  { label: '1/8', beats: 0.5 },
  { label: '1/8T', beats: 1 / 3 },
  { label: '1/16', beats: 0.25 },
  { label: '1/16T', beats: 1 / 6 },
  { label: '1/32', beats: 0.125 },
];

// Where the editor page's time goes, frame by frame: opens the page build (web/dist) as the
// plug-in's web view shows it, through the page's end-to-end harness, with a stand-in that
// answers every poll with live values like a playing patch's (each source's taps move, four
// trace frames a poll), records a Chromium trace of the steady state and prints, per thread of
// every process, its share of one core and its time per animation frame, and for the page's main
// thread the events that took most of it themselves. The trace file opens in Chromium's DevTools
// (Performance panel).
//
//   cd web && npm run build && npx vite-node ../bench/editor/page_trace.ts -- [--busy]
//       [--warm S] [--seconds S] [--out FILE]
//
// --busy loads bench/editor/busy-patch.json instead of the starting patch. Thread times are CPU
// times, so they compare builds even on a loaded machine; run a build before and after a change
// and compare the two summaries.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openEditor, type StandIn } from '../../web/e2e/harness';

const here = path.dirname(fileURLToPath(import.meta.url));

interface Options {
  busy: boolean;
  warm: number;
  seconds: number;
  out: string;
}

function parseArguments(args: string[]): Options {
  const options: Options = { busy: false, warm: 4, seconds: 4, out: 'page-trace.json' };
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--') continue;
    else if (arg === '--busy') options.busy = true;
    else if (arg === '--warm') options.warm = Number(args[++i]);
    else if (arg === '--seconds') options.seconds = Number(args[++i]);
    else if (arg === '--out') options.out = args[++i];
    else throw new Error(`Unknown argument ${arg}`);
  }
  return options;
}

// --- the stand-in --------------------------------------------------------------------------

const TICK_SECONDS = 0.004; // one trace frame per four 1 ms engine ticks
const FRAMES_PER_POLL = 4; // about one display frame's worth
const FRAME_VALUES = 128; // 64 taps, then 64 outputs

interface PatchLike {
  sources?: { enabled?: boolean }[];
  outputs?: unknown[];
}

/**
 * Live values of a patch whose switched-on sources move: tap t of source s is a sine of
 * 0.25 · (s + 1) Hz, a quarter turn after tap t - 1; output o follows a tap of source o mod 16.
 */
function liveValueStandIn(patch: PatchLike | null): StandIn {
  // The starting patch has its first two sources on and two outputs.
  const on = patch?.sources?.map((source) => source.enabled !== false) ?? [true, true];
  const outputs = patch?.outputs?.length ?? 2;
  let time = 0;
  const frame = () => {
    time += TICK_SECONDS;
    const values = new Array<number>(FRAME_VALUES).fill(0);
    on.forEach((isOn, s) => {
      if (!isOn) return;
      for (let t = 0; t < 4; t++) values[s * 4 + t] = Math.sin(2 * Math.PI * (0.25 * (s + 1) * time + t / 4));
    });
    for (let o = 0; o < outputs; o++) values[64 + o] = 0.5 + 0.5 * values[(o % 16) * 4 + (o >> 4) % 4];
    return values;
  };
  return (cmd) => {
    if (cmd === 'plugin_init') return { value: { cvChannels: 0, patch } };
    if (cmd === 'presets_list') return { value: [] };
    if (cmd !== 'live_values') return { value: null };
    const frames = Array.from({ length: FRAMES_PER_POLL }, frame);
    const last = frames[frames.length - 1];
    return { value: { sources: last.slice(0, 64), outputs: last.slice(64), trace: frames.flat() } };
  };
}

// --- the summary ---------------------------------------------------------------------------

interface TraceEvent {
  name: string;
  ph: string;
  pid: number;
  tid: number;
  ts: number;
  dur?: number;
  tdur?: number;
  args?: { name?: string };
}

// Each complete event's own thread time: its time less that of the events inside it.
function summarise(events: TraceEvent[], seconds: number): void {
  const threadNames = new Map<string, string>();
  const processNames = new Map<number, string>();
  for (const e of events) {
    if (e.ph !== 'M') continue;
    if (e.name === 'thread_name') threadNames.set(`${e.pid}:${e.tid}`, e.args?.name ?? '');
    if (e.name === 'process_name') processNames.set(e.pid, e.args?.name ?? '');
  }
  const timed = events.filter((e) => e.ph === 'X' && e.tdur !== undefined && e.dur !== undefined);
  const frames = events.filter((e) => e.name === 'FireAnimationFrame').length;
  console.log(`${seconds.toFixed(2)} s traced, ${frames} animation frames (${(frames / seconds).toFixed(1)} a second)`);

  const byThread = new Map<string, TraceEvent[]>();
  for (const e of timed) {
    const key = `${e.pid}:${e.tid}`;
    if (!byThread.has(key)) byThread.set(key, []);
    byThread.get(key)!.push(e);
  }
  const perFrame = (us: number) => (us / 1000 / Math.max(frames, 1)).toFixed(2);
  const rows: { label: string; top: number; self: Map<string, number> }[] = [];
  for (const [key, list] of byThread) {
    list.sort((a, b) => a.ts - b.ts || b.dur! - a.dur!);
    const self = new Map<string, number>();
    const open: { end: number; name: string }[] = [];
    let top = 0;
    for (const e of list) {
      while (open.length && open[open.length - 1].end <= e.ts) open.pop();
      const parent = open[open.length - 1];
      if (parent) self.set(parent.name, (self.get(parent.name) ?? 0) - e.tdur!);
      else top += e.tdur!;
      self.set(e.name, (self.get(e.name) ?? 0) + e.tdur!);
      open.push({ end: e.ts + e.dur!, name: e.name });
    }
    const pid = Number(key.split(':')[0]);
    rows.push({ label: `${processNames.get(pid) ?? pid} / ${threadNames.get(key) ?? key}`, top, self });
  }
  rows.sort((a, b) => b.top - a.top);
  console.log('\nthread                                             share of a core   ms/frame');
  for (const row of rows.filter((r) => r.top / 1e4 / seconds >= 0.5)) {
    console.log(`${row.label.padEnd(50)} ${`${(row.top / 1e4 / seconds).toFixed(1)} %`.padStart(15)} ${perFrame(row.top).padStart(10)}`);
  }
  const main = rows.find((row) => row.label.endsWith('CrRendererMain'));
  if (!main) return;
  console.log('\nthe page\'s main thread, own time           ms/frame');
  for (const [name, us] of [...main.self].sort((a, b) => b[1] - a[1]).slice(0, 20)) {
    console.log(`${name.slice(0, 42).padEnd(42)} ${perFrame(us).padStart(9)}`);
  }
}

// --- the run -------------------------------------------------------------------------------

const CATEGORIES = [
  'toplevel',
  'blink',
  'cc',
  'viz',
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.frame',
];

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const patch = options.busy
    ? (JSON.parse(readFileSync(path.join(here, 'busy-patch.json'), 'utf8')) as PatchLike)
    : null;
  const editor = await openEditor(liveValueStandIn(patch));
  try {
    await new Promise((resolve) => setTimeout(resolve, options.warm * 1000));
    const session = await editor.page.context().newCDPSession(editor.page);
    const complete = new Promise<string>((resolve) =>
      session.once('Tracing.tracingComplete', (event) => resolve(event.stream!)),
    );
    await session.send('Tracing.start', {
      transferMode: 'ReturnAsStream',
      traceConfig: { includedCategories: CATEGORIES },
    });
    await new Promise((resolve) => setTimeout(resolve, options.seconds * 1000));
    await session.send('Tracing.end');
    const stream = await complete;
    let text = '';
    for (;;) {
      const chunk = await session.send('IO.read', { handle: stream, size: 1 << 20 });
      text += chunk.base64Encoded ? Buffer.from(chunk.data, 'base64').toString() : chunk.data;
      if (chunk.eof) break;
    }
    await session.send('IO.close', { handle: stream });
    writeFileSync(options.out, text);
    console.log(`Trace saved as ${options.out}`);
    const parsed = JSON.parse(text) as { traceEvents?: TraceEvent[] } | TraceEvent[];
    summarise(Array.isArray(parsed) ? parsed : (parsed.traceEvents ?? []), options.seconds);
  } finally {
    await editor.close();
  }
}

main().catch((error) => {
  console.error(error instanceof Error ? error.message : error);
  process.exit(1);
});

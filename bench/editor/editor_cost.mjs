#!/usr/bin/env node
// What an open editor costs: opens the plug-in's editor through the host tool's editor mode
// (headless Chromium) with the default patch and a busy one, the page visible and hidden, and
// reports per process kind the share of one core in steady state, the page's frame rate, its
// layout and style read-backs per frame and the time from opening the editor to the page's first
// painted frame. Several builds of the plug-in run side by side, in turns, so that a busy machine
// weighs on each alike; the last columns are the ratios of each build to the first.
//
//   node bench/editor/editor_cost.mjs [--host PATH] [--rounds N] [--warm S] [--measure S]
//                                     [--profile DIR] [--only default|busy|visible|hidden]
//                                     [--floor] [LABEL=PLUGIN.clap ...]
//
// Without plug-in files it measures build/release's. Layouts and style recalculations are the
// renderer's own counts (DevTools' Performance.getMetrics); a frame needs at most one of each,
// so more is layout forced by reading it back. Read-backs count the page's calls of the APIs
// that read layout or style. With --profile, a CPU profile of the page's measured seconds is
// saved for each run in DIR (open it in Chromium's DevTools) and its heaviest functions listed;
// profiling slows the page, so take the other numbers from a run without it.
//
// --floor adds two runs of the first plug-in file whose page is taken out of the picture by a
// script run once it has loaded, while its poll goes on as ever: "poll only" shows nothing, so
// the browser paints nothing; "one character" shows a single character that changes every
// animation frame, the least a page that moves can ask the browser to paint. They measure what
// the browser, the DevTools round trip of every poll and the host cost before the page draws
// anything of its own.
import { spawn } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const ticksPerSecond = 100; // USER_HZ, the unit of /proc/<pid>/stat's times on Linux

function parseArguments(args) {
  const options = {
    host: path.join(root, 'build/release/tools/clap-host/clap-host'),
    rounds: 1,
    warm: 4,
    measure: 10,
    profile: null,
    only: [],
    floor: false,
    builds: [],
  };
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg === '--host') options.host = args[++i];
    else if (arg === '--rounds') options.rounds = Number(args[++i]);
    else if (arg === '--warm') options.warm = Number(args[++i]);
    else if (arg === '--measure') options.measure = Number(args[++i]);
    else if (arg === '--profile') options.profile = args[++i];
    else if (arg === '--only') options.only.push(args[++i]);
    else if (arg === '--floor') options.floor = true;
    else if (arg.includes('=')) {
      const [label, file] = arg.split(/=(.*)/s);
      options.builds.push({ label, file });
    } else throw new Error(`Unknown argument ${arg}`);
  }
  if (options.builds.length === 0) {
    options.builds.push({
      label: 'build',
      file: path.join(root, 'build/release/plugins/Korvane Zentrel.clap'),
    });
  }
  if (options.floor) {
    const { file } = options.builds[0];
    options.builds.push({ label: 'poll only', file, takeOut: takeOut(false) });
    options.builds.push({ label: 'one character', file, takeOut: takeOut(true) });
  }
  return options;
}

// --- processes -------------------------------------------------------------------------------

function readStat(pid) {
  try {
    const text = readFileSync(`/proc/${pid}/stat`, 'utf8');
    // The command name is in parentheses and may hold spaces: fields count from after it.
    const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
    return {
      ppid: Number(fields[1]),
      ticks: Number(fields[11]) + Number(fields[12]),
      start: Number(fields[19]),
    };
  } catch {
    return null;
  }
}

function processKind(pid, hostPid) {
  if (pid === hostPid) return 'host';
  let command = '';
  try {
    command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
  } catch {
    return 'gone';
  }
  const type = /--type=([a-z-]+)/.exec(command)?.[1];
  if (type === undefined) return 'browser';
  if (type === 'renderer') return 'renderer';
  if (type === 'zygote') return 'browser';
  return 'gpu/utility';
}

// Every process descended from the host, with its CPU time so far.
function sampleTree(hostPid) {
  const stats = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const stat = readStat(Number(name));
    if (stat) stats.set(Number(name), stat);
  }
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = stats.get(p)?.ppid ?? 0) if (p === hostPid) return true;
    return false;
  };
  const sample = { time: performance.now(), processes: new Map() };
  for (const [pid, stat] of stats) {
    if (inTree(pid)) sample.processes.set(pid, { ...stat, kind: processKind(pid, hostPid) });
  }
  return sample;
}

// The wall-clock time (ms since the epoch) at which a process started.
function startedAt(startTicks) {
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]);
  return Date.now() - (uptime - startTicks / ticksPerSecond) * 1000;
}

// --- the page's side -------------------------------------------------------------------------

// Counts animation frames and the calls that read layout or style back from the document.
const instrument = `(() => {
  const counts = { frames: 0, readBacks: 0 };
  window.__editorCost = counts;
  const frame = () => { counts.frames++; requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
  const count = (owner, name) => {
    const d = Object.getOwnPropertyDescriptor(owner, name);
    if (d.get) Object.defineProperty(owner, name, { ...d, get() { counts.readBacks++; return d.get.call(this); } });
    else owner[name] = function (...a) { counts.readBacks++; return d.value.apply(this, a); };
  };
  for (const n of ['getBoundingClientRect', 'getClientRects', 'clientWidth', 'clientHeight',
                   'clientTop', 'clientLeft', 'scrollWidth', 'scrollHeight', 'scrollTop', 'scrollLeft'])
    count(Element.prototype, n);
  for (const n of ['offsetWidth', 'offsetHeight', 'offsetTop', 'offsetLeft', 'innerText'])
    count(HTMLElement.prototype, n);
  count(window, 'getComputedStyle');
})()`;

const snapshot = `({ at: Date.now(), frames: window.__editorCost.frames,
  readBacks: window.__editorCost.readBacks, visibility: document.visibilityState })`;

// The first frame with the editor's content in it (a first frame of the bare background
// comes earlier).
const firstPaint = `new Promise((resolve) => {
  const look = () => {
    const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
    if (paint || document.visibilityState === 'hidden') {
      resolve(paint ? { at: performance.timeOrigin + paint.startTime, afterNavigation: paint.startTime } : null);
    } else setTimeout(look, 50);
  };
  look();
})`;

// Hides the whole page; with `character`, shows one character instead that changes every frame.
const takeOut = (character) => `(() => {
  const style = document.createElement('style');
  style.textContent = 'body > :not(#floor) { display: none !important; }';
  document.head.append(style);
  if (${character}) {
    const shown = document.createElement('span');
    shown.id = 'floor';
    document.body.append(shown);
    let count = 0;
    const change = () => { shown.textContent = String(count++ % 10); requestAnimationFrame(change); };
    requestAnimationFrame(change);
  }
  return true;
})()`;

const after = (seconds, script) =>
  `new Promise((resolve) => setTimeout(() => resolve(${script}), ${seconds * 1000}))`;

// Each editor starts on a new temporary data folder, so no run inherits another's settings.
function withoutDataFolder() {
  const env = { ...process.env };
  delete env.LOCALAPPDATA;
  return env;
}

// --- one run ---------------------------------------------------------------------------------

function runEditor(options, build, patch, hidden) {
  const seconds = options.warm + options.measure + 8;
  const args = [build.file, '--editor', '--seconds', String(seconds)];
  if (patch) args.push('--patch', patch);
  if (hidden) args.push('--hidden');
  const profiling = options.profile !== null;
  // The requests in turn, each with the name its answer is kept under.
  const requests = [
    ['paintedAt', '--evaluate', firstPaint],
    ['', '--evaluate', instrument],
    ...(build.takeOut ? [['', '--evaluate', build.takeOut]] : []),
    ['', '--devtools', 'Performance.enable'],
    ...(profiling ? [['', '--devtools', 'Profiler.enable']] : []),
    ['start', '--evaluate', after(options.warm, snapshot)],
    ['metricsStart', '--devtools', 'Performance.getMetrics'],
    ...(profiling ? [['', '--devtools', 'Profiler.start']] : []),
    ['end', '--evaluate', after(options.measure, snapshot)],
    ['metricsEnd', '--devtools', 'Performance.getMetrics'],
    ...(profiling ? [['stopped', '--devtools', 'Profiler.stop']] : []),
  ];
  for (const [, option, text] of requests) args.push(option, text);
  return new Promise((resolve, reject) => {
    const host = spawn(options.host, args, {
      env: withoutDataFolder(),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const samples = [];
    const sampler = setInterval(() => samples.push(sampleTree(host.pid)), 250);
    let browserStart = null;
    const starts = setInterval(() => {
      for (const [, process] of samples.at(-1)?.processes ?? []) {
        if (process.kind === 'browser' && browserStart === null) {
          browserStart = startedAt(process.start);
        }
      }
    }, 250);
    let output = '';
    let errors = '';
    host.stdout.on('data', (chunk) => (output += chunk));
    host.stderr.on('data', (chunk) => (errors += chunk));
    host.on('error', reject);
    host.on('close', (code) => {
      clearInterval(sampler);
      clearInterval(starts);
      const answers = output
        .split('\n')
        .map((line) => / (evaluated|devtools) (.*)$/.exec(line)?.[2])
        .filter((answer) => answer !== undefined);
      if (code !== 0 || answers.length !== requests.length || answers.some((a) => a.startsWith('error'))) {
        reject(new Error(`The host failed (${code}): ${answers.join('\n')}\n${errors.slice(-2000)}`));
        return;
      }
      const named = Object.fromEntries(requests.map(([name], i) => [name, JSON.parse(answers[i])]));
      const { paintedAt, start, end, metricsStart, metricsEnd, stopped } = named;
      const metrics = (name) =>
        metricsEnd.metrics.find((m) => m.name === name).value -
        metricsStart.metrics.find((m) => m.name === name).value;
      const counts = {
        layouts: metrics('LayoutCount'),
        recalcs: metrics('RecalcStyleCount'),
        task: metrics('TaskDuration'),
        script: metrics('ScriptDuration'),
      };
      resolve({
        ...summarise({ samples, start, end, paintedAt, browserStart, hidden, counts }),
        profile: stopped?.profile,
      });
    });
  });
}

// CPU per process kind between the page's two snapshots: each process's ticks at the samples
// nearest inside the window.
function summarise({ samples, start, end, paintedAt, browserStart, hidden, counts }) {
  const offset = Date.now() - performance.now();
  const inside = samples.filter((s) => s.time + offset >= start.at && s.time + offset <= end.at);
  const first = inside[0];
  const last = inside.at(-1);
  const seconds = (last.time - first.time) / 1000;
  const shares = { renderer: 0, browser: 0, 'gpu/utility': 0, host: 0 };
  for (const [pid, process] of last.processes) {
    const before = first.processes.get(pid)?.ticks ?? 0;
    if (process.kind in shares) {
      shares[process.kind] += (process.ticks - before) / ticksPerSecond / seconds;
    }
  }
  const frames = end.frames - start.frames;
  return {
    shares,
    total: Object.values(shares).reduce((a, b) => a + b, 0),
    fps: (frames / (end.at - start.at)) * 1000,
    // Per frame, so that builds compare even when a busy machine holds their frame rates apart.
    cpuMsPerFrame: frames > 0 ? (Object.values(shares).reduce((a, b) => a + b, 0) * seconds * 1000) / frames : null,
    taskMsPerFrame: frames > 0 ? (counts.task * 1000) / frames : null,
    scriptMsPerFrame: frames > 0 ? (counts.script * 1000) / frames : null,
    layoutsPerFrame: frames > 0 ? counts.layouts / frames : 0,
    recalcsPerFrame: frames > 0 ? counts.recalcs / frames : 0,
    readBacksPerFrame: frames > 0 ? (end.readBacks - start.readBacks) / frames : 0,
    firstPaintMs: !hidden && paintedAt && browserStart ? paintedAt.at - browserStart : null,
    pagePaintMs: !hidden && paintedAt ? paintedAt.afterNavigation : null,
    visibility: end.visibility,
  };
}

// --- profiles ---------------------------------------------------------------------------------

// Saves the profile and lists the functions that took most of its samples' time themselves.
function saveProfile(folder, label, key, round, profile) {
  mkdirSync(folder, { recursive: true });
  const name = `${label}, ${key}, ${round + 1}`.replace(/[^A-Za-z0-9]+/g, '-');
  writeFileSync(path.join(folder, `${name}.cpuprofile`), JSON.stringify(profile));
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const frame = nodes.get(id).callFrame;
    const where = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber + 1}:${frame.columnNumber + 1}`;
    self.set(where, (self.get(where) ?? 0) + profile.timeDeltas[i] / 1000);
  });
  const lines = [...self].sort((a, b) => b[1] - a[1]).slice(0, 25);
  process.stderr.write(`${name}: self time, ms\n`);
  for (const [where, ms] of lines) process.stderr.write(`${ms.toFixed(1).padStart(9)}  ${where}\n`);
}

// --- the report ------------------------------------------------------------------------------

const percent = (v) => `${(v * 100).toFixed(1)} %`;
const median = (values) => {
  const sorted = values.filter((v) => v !== null && Number.isFinite(v)).sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : null;
};

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const patches = [
    { name: 'default patch', file: null },
    { name: 'busy patch', file: path.join(here, 'busy-patch.json') },
  ];
  const results = new Map();
  for (let round = 0; round < options.rounds; round++) {

    for (const patch of patches) {
      for (const hidden of [false, true]) {
        for (const build of options.builds) {
          const key = `${patch.name}, page ${hidden ? 'hidden' : 'visible'}`;
          if (!options.only.every((word) => key.includes(word))) continue;
          process.stderr.write(`round ${round + 1}: ${build.label}, ${key}\n`);
          const result = await runEditor(options, build, patch.file, hidden);
          if (!results.has(key)) results.set(key, new Map());
          const runs = results.get(key);
          if (!runs.has(build.label)) runs.set(build.label, []);
          runs.get(build.label).push(result);
          if (result.profile) saveProfile(options.profile, build.label, key, round, result.profile);
        }
      }
    }
  }
  const metrics = [
    ['renderer', (r) => r.shares.renderer, percent],
    ['browser', (r) => r.shares.browser, percent],
    ['gpu/utility', (r) => r.shares['gpu/utility'], percent],
    ['host', (r) => r.shares.host, percent],
    ['total', (r) => r.total, percent],
    ['frames/s', (r) => r.fps, (v) => v.toFixed(1)],
    ['CPU ms/frame', (r) => r.cpuMsPerFrame, (v) => v.toFixed(2)],
    ['main thread ms/frame', (r) => r.taskMsPerFrame, (v) => v.toFixed(2)],
    ['script ms/frame', (r) => r.scriptMsPerFrame, (v) => v.toFixed(2)],
    ['layouts/frame', (r) => r.layoutsPerFrame, (v) => v.toFixed(2)],
    ['style recalcs/frame', (r) => r.recalcsPerFrame, (v) => v.toFixed(2)],
    ['read-backs/frame', (r) => r.readBacksPerFrame, (v) => v.toFixed(1)],
    ['first paint ms', (r) => r.firstPaintMs, (v) => v.toFixed(0)],
    ['of it, the page ms', (r) => r.pagePaintMs, (v) => v.toFixed(0)],
  ];
  const labels = options.builds.map((b) => b.label);
  const ratioLabels = labels.slice(1).map((l) => `${l}/${labels[0]}`);
  const widths = [20, ...[...labels, ...ratioLabels].map((l) => Math.max(10, l.length) + 2)];
  console.log(`Median of ${options.rounds} round(s), ${options.measure} s each; CPU as a share of one core.`);

  for (const [key, runs] of results) {
    console.log(`\n${key} (document ${runs.get(labels[0])[0].visibility})`);
    const row = (cells) => cells.map((c, i) => c.padStart(widths[i])).join('');
    console.log(row(['', ...labels, ...ratioLabels]));
    for (const [name, pick, format] of metrics) {
      const values = labels.map((l) => median(runs.get(l).map(pick)));
      if (values.every((v) => v === null)) continue;
      const cells = values.map((v) => (v === null ? '-' : format(v)));
      const ratios = values
        .slice(1)
        .map((v) => (v === null || !values[0] ? '-' : (v / values[0]).toFixed(2)));
      console.log(row([name, ...cells, ...ratios]));
    }
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});

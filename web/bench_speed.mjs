// The speed of the wasm build beside the native one: granulix-tick-speed (tick_busy and tick_inferno)
// run natively and under node in turns, on the very same fields, and the ratio of their times per tick.
//
// usage: node bench_speed.mjs [--rounds N] [--seconds S] [--write FILE] WASM_TICK_SPEED_JS NATIVE_TICK_SPEED
//        node bench_speed.mjs --check WASM_TICK_SPEED_JS NATIVE_TICK_SPEED
// --check times nothing to speak of: it only confirms that both builds tick the same cells to the same
// result, which the figures depend on.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const kTarget = 1.6; // wasm within this factor of native

function fail(message) {
  console.error(`bench_speed: ${message}`);
  process.exit(2);
}

const options = { rounds: 3, seconds: 1, write: null, check: false };
const programs = [];
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; ++i) {
  const arg = argv[i];
  const value = () => {
    if (i + 1 >= argv.length) fail(`${arg} needs a value`);
    return argv[++i];
  };
  if (arg === '--check') options.check = true;
  else if (arg === '--rounds') options.rounds = Number(value());
  else if (arg === '--seconds') options.seconds = Number(value());
  else if (arg === '--write') options.write = value();
  else if (arg.startsWith('--')) fail(`unknown option ${arg}`);
  else programs.push(path.resolve(arg));
}
if (programs.length !== 2) fail('name the wasm granulix-tick-speed.js and the native granulix-tick-speed');
if (!Number.isInteger(options.rounds) || options.rounds < 1 || options.rounds > 20) fail('--rounds is 1..20');
if (!(options.seconds >= 0 && options.seconds <= 60)) fail('--seconds is 0..60');
const [wasm, native] = programs;

function run(command, args) {
  const result = spawnSync(command, args, { encoding: 'utf8' });
  if (result.error) fail(`${command}: ${result.error.message}`);
  if (result.status !== 0) fail(`${command} ${args.join(' ')} failed (${result.status}): ${result.stderr}`);
  const figures = {};
  for (const line of result.stdout.trim().split('\n')) {
    const [name, ...fields] = line.split(' ');
    figures[name] = Object.fromEntries(fields.map((field) => field.split('=')));
  }
  return figures;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const work = mkdtempSync(path.join(os.tmpdir(), 'granulix-tick-speed-'));
let results;
try {
  const fields = path.join(work, 'fields.bin');
  run(native, ['--save', fields]);
  const timing = options.check ? ['0', '1'] : [String(options.seconds), '3'];
  const rounds = options.check ? 1 : options.rounds;
  const times = { native: {}, wasm: {} }; // processor time per tick
  const walls = { native: {}, wasm: {} }; // wall-clock time per tick
  let first = null;
  // In turns, so that whatever else the machine does weighs on both alike.
  for (let round = 0; round < rounds; ++round) {
    for (const [side, command, args] of [
      ['native', native, []],
      ['wasm', process.execPath, [wasm]],
    ]) {
      const figures = run(command, [...args, '--load', fields, ...timing]);
      for (const [name, f] of Object.entries(figures)) {
        (times[side][name] ??= []).push(Number(f.ns_per_tick));
        (walls[side][name] ??= []).push(Number(f.wall_ns_per_tick));
        const work = `${f.start} ${f.run}`;
        first ??= {};
        if (first[name] === undefined) first[name] = work;
        else if (first[name] !== work)
          fail(`${name}: the ${side} build ticked other cells or to another result (${work} vs ${first[name]})`);
      }
    }
  }
  const names = Object.keys(times.native);
  if (names.length === 0 || names.join() !== Object.keys(times.wasm).join()) fail('the builds timed other fields');
  results = names.map((name) => {
    const n = median(times.native[name]);
    const w = median(times.wasm[name]);
    const wallRatio = median(walls.wasm[name]) / median(walls.native[name]);
    return { name, native: n, wasm: w, ratio: w / n, wallRatio };
  });
} finally {
  rmSync(work, { recursive: true, force: true });
}

if (options.check) {
  console.log(`both builds tick the same cells to the same result: ${results.map((r) => r.name).join(', ')}`);
  process.exit(0);
}

const ms = (ns) => (ns / 1e6).toFixed(2);
const table = [
  '| Benchmark | native (ms per tick) | wasm under node (ms per tick) | wasm / native | target | wall-clock wasm / native |',
  '|---|---:|---:|---:|---|---:|',
  ...results.map(
    (r) =>
      `| \`${r.name}\` | ${ms(r.native)} | ${ms(r.wasm)} | ${r.ratio.toFixed(2)} x | < ${kTarget} x: ${r.ratio < kTarget ? 'met' : 'missed'} | ${r.wallRatio.toFixed(2)} x |`,
  ),
].join('\n');
console.log(table);

if (options.write) {
  const cpu = (readFileSync('/proc/cpuinfo', 'utf8').match(/^model name\s*:\s*(.*)$/m) ?? [])[1] ?? 'unknown';
  const text = `# The browser build's speed

\`make bench-web\` runs \`granulix-tick-speed\` (the tick on the fields of \`tick_busy\` and \`tick_inferno\`,
in runs of 30 and 40 ticks from the start field) natively and as wasm under node, in turns, on the very same
cells, and writes this file. The times are processor time per tick (of node as a whole for the wasm build), so
that other work on a shared machine weighs on neither side; the last column gives the ratio of wall-clock
times beside them. Each figure is the median of ${options.rounds} runs of each program, each run the median of 3
repetitions of at least ${options.seconds} s. Target: the wasm build within ${kTarget} x of the native one.

${table}

Measured ${new Date().toISOString().slice(0, 16).replace('T', ' ')} UTC on ${cpu} (${os.cpus().length} cores, load average ${os.loadavg()[0].toFixed(1)}),
node ${process.version}; native: the build of \`make\` (RelWithDebInfo: -O2, link-time optimisation); wasm: the
build of \`make web\` (Emscripten, -O3, link-time optimisation).
`;
  const staged = `${options.write}.part`;
  writeFileSync(staged, text);
  renameSync(staged, options.write);
}

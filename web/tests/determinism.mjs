// The same scenes through the native granulix-sim and its wasm build under node: every dump, frame hash
// and frame file, the error output and the exit status must be the same, byte for byte. The scenes are
// the demonstration scenes, the tools' golden scenes, the benchmarks' busy and burning fields, and
// crowded scenes made here from a fixed seed (every material, fire, explosions, raining clouds, strokes
// with every button, far off the surface too).
//
// usage: node determinism.mjs WASM_SIM_JS NATIVE_SIM SOURCE_DIR
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, openSync, closeSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [wasmSim, nativeSim, sourceDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
if (process.argv.length !== 5) {
  console.error('usage: node determinism.mjs WASM_SIM_JS NATIVE_SIM SOURCE_DIR');
  process.exit(2);
}

// A small generator of its own, so that the scenes are the same wherever they are made.
function random(seed) {
  let state = seed >>> 0;
  return (below) => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state % below;
  };
}

// A crowded field: blocks of every built-in material, strips of fire, explosions, clouds raining a mix,
// strokes with all three buttons (some dragged far beyond the grid), the pause and the slider moved,
// with frame hashes along the way and a dump at the end.
export function crowdedScene(seed, rounds) {
  const pick = random(seed);
  const lines = [`# crowded scene ${seed}`, `seed ${seed}`, `rain ${pick(30)}`];
  for (let round = 0; round < rounds; ++round) {
    for (let i = 0; i < 40; ++i) {
      const x0 = 1 + pick(400);
      const y0 = 1 + pick(290);
      lines.push(`rect ${x0} ${y0} ${Math.min(x0 + pick(40), 424)} ${Math.min(y0 + pick(30), 306)} ${pick(63)}`);
    }
    for (let i = 0; i < 6; ++i) lines.push(`rect ${1 + pick(420)} ${1 + pick(300)} ${1 + pick(420)} ${1 + pick(300)} 4`);
    for (let x = 1 + pick(3); x <= 424; x += 3) lines.push(`cell ${x} ${1 + pick(10)} 11 ${pick(200)} 0 ${pick(63)} 0 0`);
    for (const m of [28, 39, 42]) lines.push(`cell ${1 + pick(424)} ${1 + pick(305)} ${m}`);
    lines.push(`select ${pick(63)}`, `radius ${[1, 2, 4, 8, 16, 24, 32][pick(7)]}`);
    const button = ['left', 'middle', 'right'][pick(3)];
    lines.push(`move ${pick(425)} ${pick(305)}`, `press ${button}`, `brush ${1 + pick(20)}`);
    if (button === 'left') lines.push(`move ${-pick(5000)} ${pick(3000000) - 1000000}`, 'brush 3');
    lines.push(`move ${pick(425)} ${pick(305)}`, `brush ${pick(10)}`, 'release');
    if (pick(4) === 0) lines.push('pause', `tick ${1 + pick(5)}`, 'framehash', 'pause');
    lines.push(`rain ${pick(51)}`, `tick ${20 + pick(40)}`, 'framehash');
  }
  lines.push('dump', 'framehash');
  return `${lines.join('\n')}\n`;
}

function digest(file) {
  return createHash('sha256').update(readFileSync(file)).digest('hex');
}

// Plays `script` with one program in a folder of its own; what it printed and wrote, as digests.
function play(command, args, script, folder) {
  const out = path.join(folder, '.stdout');
  const err = path.join(folder, '.stderr');
  const outFd = openSync(out, 'w');
  const errFd = openSync(err, 'w');
  const run = spawnSync(command, [...args, script], { cwd: folder, stdio: ['ignore', outFd, errFd] });
  closeSync(outFd);
  closeSync(errFd);
  if (run.error) throw run.error;
  const files = {};
  for (const name of readdirSync(folder).sort())
    if (!name.startsWith('.')) files[name] = digest(path.join(folder, name));
  return {
    status: run.status,
    signal: run.signal,
    stdout: digest(out),
    stdoutBytes: readFileSync(out).length,
    // Emscripten's file system takes node's standard error for a terminal even when it is a file, so
    // the wasm build shows how far a long command has got there; that line, cleared at its end, is no
    // output of the scene.
    stderr: readFileSync(err, 'utf8').replace(/\r[^\r\n]*\r\x1b\[K/g, ''),
    files,
  };
}

function compare(name, text, status = 0) {
  const work = mkdtempSync(path.join(os.tmpdir(), 'granulix-determinism-'));
  try {
    const script = path.join(work, `${name}.scene`);
    writeFileSync(script, text);
    const nativeDir = mkdtempSync(path.join(work, 'native-'));
    const wasmDir = mkdtempSync(path.join(work, 'wasm-'));
    const native = play(nativeSim, [], script, nativeDir);
    const wasm = play(process.execPath, [wasmSim], script, wasmDir);
    assert.equal(native.status, status, `native granulix-sim on ${name}: ${native.stderr}`);
    assert.ok(native.stdoutBytes > 0, `${name} printed nothing`);
    assert.deepEqual(wasm, native);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

const sceneFiles = (folder) =>
  readdirSync(path.join(sourceDir, folder))
    .filter((name) => name.endsWith('.scene'))
    .sort()
    .map((name) => ({ name: path.basename(name, '.scene'), file: path.join(sourceDir, folder, name) }));

describe('wasm granulix-sim plays as the native one', () => {
  for (const folder of ['scenes', 'tests/tools/golden'])
    for (const { name, file } of sceneFiles(folder))
      it(`${folder}/${name}`, () => compare(name, readFileSync(file, 'utf8')));

  // The benchmarks' fields say nothing themselves: a dump and a frame hash at the end.
  for (const { name, file } of sceneFiles('bench/scenes'))
    it(`bench/scenes/${name}`, () => compare(name, `${readFileSync(file, 'utf8')}\ndump\nframehash\n`));

  for (const seed of [1, 29, 4242])
    it(`crowded scene ${seed}`, () => compare(`crowded-${seed}`, crowdedScene(seed, 6)));

  it('a faulty script', () => compare('faulty', 'tick 2\nframehash\nrain 51\ntick\n', 2));
});

// The same scenes through the native granulix-sim and the scene player built for node: every dump and
// frame hash, the error output and the exit status must be the same, byte for byte, and every frame the
// same, pixel for pixel (the native tool writes PNG files, the node one PPM files under the same names).
// The scenes are the demonstration scenes, the tools' golden scenes, the benchmarks' busy and burning
// fields, and crowded scenes made here from a fixed seed (every material, fire, explosions, raining clouds,
// strokes with every button, far off the surface too).
//
// usage: node determinism.mjs WASM_SIM_JS NATIVE_SIM SOURCE_DIR
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, openSync, closeSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { inflateSync } from 'node:zlib';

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

// A PNG file as the native tool writes it (8-bit RGB, not interlaced): its size and its pixels as R, G, B
// bytes, row by row from the top. libpng picks a filter for each row; the demonstration scenes' frames
// between them use all five.
export function decodePng(bytes) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
  assert.ok(bytes.subarray(0, 8).equals(signature), 'not a PNG file');
  let width = 0;
  let height = 0;
  const idat = [];
  for (let at = 8; at + 8 <= bytes.length; ) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.deepEqual([...data.subarray(8, 13)], [8, 2, 0, 0, 0], 'not an 8-bit RGB PNG without interlacing');
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const filtered = inflateSync(Buffer.concat(idat));
  const stride = 3 * width;
  assert.equal(filtered.length, height * (stride + 1), 'the PNG holds too few or too many bytes');
  const rgb = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = filtered[y * (stride + 1)];
    const row = filtered.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const at = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= 3 ? rgb[at + i - 3] : 0;
      const up = y > 0 ? rgb[at - stride + i] : 0;
      const upLeft = y > 0 && i >= 3 ? rgb[at - stride + i - 3] : 0;
      let predicted;
      if (filter === 0) predicted = 0;
      else if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      } else assert.fail(`row ${y} has the unknown filter ${filter}`);
      rgb[at + i] = (row[i] + predicted) & 0xff;
    }
  }
  return { width, height, rgb };
}

// A binary PPM file ("P6", 255 levels) as the node scene player writes it.
export function decodePpm(bytes) {
  const header = /^P6\n(\d+) (\d+)\n255\n/.exec(bytes.toString('latin1', 0, 32));
  assert.ok(header, 'not a binary PPM file');
  const [width, height] = [Number(header[1]), Number(header[2])];
  const rgb = bytes.subarray(header[0].length);
  assert.equal(rgb.length, 3 * width * height, 'the PPM holds too few or too many bytes');
  return { width, height, rgb };
}

// Fails at the first pixel where the two frames differ, naming it.
export function assertSameFrame(name, native, wasm) {
  assert.ok(native.width > 0 && native.height > 0, `${name} is empty`);
  assert.deepEqual([wasm.width, wasm.height], [native.width, native.height], `${name}: another size`);
  if (wasm.rgb.equals(native.rgb)) return;
  const i = Math.floor(wasm.rgb.findIndex((byte, at) => byte !== native.rgb[at]) / 3);
  const pixel = (rgb) => [...rgb.subarray(3 * i, 3 * i + 3)].join(',');
  assert.fail(`${name}: pixel (${i % native.width}, ${Math.floor(i / native.width)}) is ` +
              `${pixel(wasm.rgb)} in wasm, ${pixel(native.rgb)} natively`);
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
  return {
    status: run.status,
    signal: run.signal,
    stdout: digest(out),
    stdoutBytes: readFileSync(out).length,
    // Emscripten's file system takes node's standard error for a terminal even when it is a file, so
    // the wasm build shows how far a long command has got there; that line, cleared at its end, is no
    // output of the scene.
    stderr: readFileSync(err, 'utf8').replace(/\r[^\r\n]*\r\x1b\[K/g, ''),
    files: readdirSync(folder).filter((name) => !name.startsWith('.')).sort(),
  };
}

// Writes `text` as a script in `folder`, named so that the folder's listing leaves it out.
function writeScene(folder, text) {
  const script = path.join(folder, '.reopen.scene');
  writeFileSync(script, text);
  return script;
}

// `more` looks further at the two folders before they go.
function compare(name, text, status = 0, more = () => {}) {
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
    for (const frame of native.files.filter((name) => name.endsWith('.png')))
      assertSameFrame(frame, decodePng(readFileSync(path.join(nativeDir, frame))),
                      decodePpm(readFileSync(path.join(wasmDir, frame))));
    more(nativeDir, wasmDir);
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

  // Saved fields and recordings: the wasm runner's files are the native one's, and each opens the other's.
  it('saved fields and recordings', () => {
    const scene = `${crowdedScene(7, 2)}\nsave f.granulix\nrecord r.granulix-zaznam\ntick 4\nload f.granulix\n` +
                  'framehash\ndump\nreplay r.granulix-zaznam 3\nframehash\ntick 2\ndump\n';
    compare('files', scene, 0, (nativeDir, wasmDir) => {
      const reopen = 'load f.granulix\ntick 3\ndump\nreplay r.granulix-zaznam\nframehash\ndump\n';
      const own = play(nativeSim, [], writeScene(nativeDir, reopen), nativeDir);
      const others = play(nativeSim, [], writeScene(wasmDir, reopen), wasmDir);
      assert.equal(own.status, 0, own.stderr);
      assert.deepEqual(others, own);
    });
  });
});

describe('frames are compared pixel for pixel', () => {
  // Walls, sand, water and fire: frames with plain and busy rows, which libpng stores with several of its
  // row filters.
  const scene =
    'rect 60 250 360 255 1\nrect 90 60 150 120 2\nrect 220 100 330 160 7\ntick 30\nframe a.png\n' +
    'rect 50 200 60 210 28\ntick 9\nframe b.png\nframehash\n';

  it('finds the frames the same', () =>
    compare('frames', scene, 0, (nativeDir) => {
      for (const frame of ['a.png', 'b.png']) {
        const native = decodePng(readFileSync(path.join(nativeDir, frame)));
        assert.ok(new Set(native.rgb).size > 2, `${frame} is plain`);
      }
    }));

  // One colour channel of one pixel off by one: the first pixel, one in the middle and the last.
  for (const [x, y, channel] of [[0, 0, 0], [7, 100, 1], [424, 304, 2]])
    it(`catches one pixel off at (${x}, ${y})`, () =>
      compare('one-pixel', scene, 0, (nativeDir, wasmDir) => {
        const native = decodePng(readFileSync(path.join(nativeDir, 'b.png')));
        const wasm = decodePpm(readFileSync(path.join(wasmDir, 'b.png')));
        assertSameFrame('b.png', native, wasm);
        wasm.rgb[3 * (y * wasm.width + x) + channel] ^= 1;
        assert.throws(() => assertSameFrame('b.png', native, wasm), new RegExp(`pixel \\(${x}, ${y}\\)`));
      }));

  it('catches a frame of another size', () =>
    compare('other-size', scene, 0, (nativeDir) => {
      const native = decodePng(readFileSync(path.join(nativeDir, 'a.png')));
      const cut = { width: native.width, height: native.height - 1, rgb: native.rgb.subarray(3 * native.width) };
      assert.throws(() => assertSameFrame('a.png', native, cut), /another size/);
    }));
});

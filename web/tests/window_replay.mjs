// A game played in the real window under a virtual X server (tests/ui/e2e_replay_xvfb.sh: strokes with
// all three buttons, picks, the pause, steps, an undo, the recording saved through the file dialog),
// replayed by the scene runner built for node: the same frame hashes and dumps, byte for byte, as the
// native runner's at every tick the script asks for.
//
// usage: node window_replay.mjs WASM_SIM_JS NATIVE_BUILD SOURCE_DIR
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const SKIP = 77;
if (process.argv.length !== 5) {
  console.error('usage: node window_replay.mjs WASM_SIM_JS NATIVE_BUILD SOURCE_DIR');
  process.exit(2);
}
const [wasmSim, nativeBuild, sourceDir] = process.argv.slice(2).map((arg) => path.resolve(arg));
const folder = mkdtempSync(path.join(os.tmpdir(), 'granulix-window-replay-'));
try {
  const played = spawnSync(
    path.join(sourceDir, 'tests/ui/e2e_replay_xvfb.sh'),
    [path.join(nativeBuild, 'granulix'), path.join(nativeBuild, 'granulix-sim'), folder],
    { stdio: 'inherit', env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } },
  );
  if (played.error) throw played.error;
  if (played.status === SKIP) process.exit(SKIP);
  assert.equal(played.status, 0, 'the game in the window and its native replay');

  const replayed = spawnSync(process.execPath, [wasmSim, 'window_replay.scene'], { cwd: folder });
  if (replayed.error) throw replayed.error;
  assert.equal(replayed.status, 0, `the wasm runner failed: ${replayed.stderr}`);
  const native = readFileSync(path.join(folder, 'window_replay.out'), 'utf8').split('\n');
  const wasm = replayed.stdout.toString('utf8').split('\n');
  const hashes = native.filter((line) => line.startsWith('framehash')).length;
  assert.ok(hashes >= 6, `the native runner gave ${hashes} frame hashes`);
  const first = native.findIndex((line, at) => line !== wasm[at]);
  assert.equal(first === -1 && native.length === wasm.length, true,
               `line ${first + 1} differs: wasm "${wasm[first]}", native "${native[first]}"`);
  console.log(`the window's recording replays in wasm to the same ${hashes} frame hashes and ` +
              `${native.length} lines as natively`);
} finally {
  rmSync(folder, { recursive: true, force: true });
}

// The page's parts that need no browser: the frame and brush rhythm, the replay's pace, the touch
// gestures, the kit's keys (by the module's table of them, kit_table.json, which the page's end-to-end
// test holds to the module's own), the unpacking of saved fields, and the texts the page writes itself,
// which must stay those of the window.
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { FrameClock, FrameRateMeter, kMostStampsPerFrame } from '../frame_clock.js';
import { TouchGestures, kLongPressMs } from '../touch_gestures.js';
import { kitKeyAction, replayKeyAction } from '../kit_keys.js';
import { kFastestFrameBudgetMs, kReplaySpeeds, nextReplaySpeed, playReplayFrame } from '../replay_pace.js';
import { stampedName } from '../player_kit.js';
import { unpackAtMost } from '../field_file.js';
import { deflateSync } from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = process.env.GRANULIX_SOURCE_DIR ?? path.join(here, '..', '..');
const kitTable = JSON.parse(readFileSync(path.join(here, 'kit_table.json'), 'utf8'));

// Plays animation frames at the given times; the stamps and the times of the ticks.
function play(times, painting = () => true) {
  const clock = new FrameClock();
  let stamps = 0;
  const ticks = [];
  for (const now of times) {
    const work = clock.frame(now, painting(now));
    assert.ok(work.stamps >= 0 && work.stamps <= kMostStampsPerFrame, `${work.stamps} stamps at ${now}`);
    stamps += work.stamps;
    if (work.tick) ticks.push(now);
  }
  return { stamps, ticks, clock };
}

const frames = (from, to, step) => Array.from({ length: Math.floor((to - from) / step) + 1 }, (_, i) => from + i * step);

describe('frame clock', () => {
  it('ticks at most every 30 ms: every second frame at 60 Hz, every frame at 30 Hz', () => {
    for (const [step, every] of [
      [1000 / 60, 2],
      [1000 / 30, 1],
      [1000 / 144, 5],
    ]) {
      const { ticks } = play(frames(0, 2000, step));
      for (let i = 1; i < ticks.length; ++i) assert.ok(ticks[i] - ticks[i - 1] >= 30);
      assert.equal(ticks.length, Math.floor(2000 / step / every) + 1, `at ${step} ms a frame`);
    }
  });

  it('stamps once for every millisecond a button is held, and not before the first has passed', () => {
    const times = frames(0, 1000, 1000 / 60);
    assert.equal(play(times).stamps, Math.floor(times.at(-1)));
    const idle = play(frames(0, 1000, 1000 / 60), () => false);
    assert.equal(idle.stamps, 0);
    // Pressed at 500 ms: the timer starts with the press.
    const late = play(frames(0, 1000, 1000 / 60), (now) => now >= 500);
    assert.ok(Math.abs(late.stamps - 500) <= 17, `${late.stamps} stamps`);
  });

  it('does one frame of work at most after a tab hidden for minutes', () => {
    const clock = new FrameClock();
    clock.frame(0, true);
    clock.frame(16, true);
    const back = clock.frame(16 + 5 * 60 * 1000, true);
    assert.equal(back.stamps, kMostStampsPerFrame);
    assert.equal(back.tick, true);
    // And the rhythm goes on from there, without a backlog.
    const next = clock.frame(16 + 5 * 60 * 1000 + 16, true);
    assert.equal(next.stamps, 16);
    assert.equal(next.tick, false);
  });

  it('starts afresh when the clock goes back', () => {
    const clock = new FrameClock();
    clock.frame(10000, true);
    const back = clock.frame(50, true);
    assert.equal(back.tick, true);
    assert.equal(back.stamps, 0);
    assert.equal(clock.frame(60, true).stamps, 10);
  });

  it('measures the frame rate as the window does', () => {
    const { clock } = play(frames(0, 3000, 1000 / 60));
    assert.equal(clock.frameRate, 30);
    const meter = new FrameRateMeter();
    meter.count(0);
    meter.count(500);
    assert.equal(meter.rate, 0); // no full second yet
    meter.count(1000);
    assert.equal(meter.rate, 2);
  });
});

// A recording of `length` ticks played frame by frame, on a clock each tick moves on by `tickMs`
// (`failsAfter`: the module stops the replay after that many ticks).
function fakeReplay({ length = 1000, tickMs = 1, failsAfter = Infinity } = {}) {
  const replay = { played: 0, time: 0 };
  replay.frame = (options) =>
    playReplayFrame({
      left: length - replay.played,
      now: () => replay.time,
      playTick: () => {
        if (replay.played >= failsAfter) return false;
        ++replay.played;
        replay.time += tickMs;
        return true;
      },
      ...options,
    });
  return replay;
}

describe('replay pace', () => {
  it('plays as many recorded ticks a frame as the speed asks, and no more than are left', () => {
    const cases = [
      // speed, clock ticks, held, recording: what the frame plays
      [1, true, false, {}, 1],
      [1, false, false, {}, 0],
      [2, true, false, {}, 2],
      [4, true, false, {}, 4],
      [8, true, false, {}, 8],
      [8, false, false, {}, 0], // between the clock's ticks
      [8, true, true, {}, 0], // held
      ['max', true, true, {}, 0],
      [8, true, false, { length: 5 }, 5],
      [8, true, false, { length: 0 }, 0],
      ['max', true, false, { length: 0 }, 0],
      [8, true, false, { failsAfter: 3 }, 3], // a player's input took over meanwhile
      ['max', true, false, { failsAfter: 3, tickMs: 0.01 }, 3],
      // As fast as the machine goes: on every animation frame, what fits the budget, at least one.
      ['max', false, false, { tickMs: 1 }, kFastestFrameBudgetMs],
      ['max', true, false, { tickMs: 1 }, kFastestFrameBudgetMs],
      ['max', false, false, { tickMs: 3 }, 3], // a fourth would end at 12 ms
      ['max', false, false, { tickMs: 5 }, 2],
      ['max', false, false, { tickMs: 40 }, 1], // slower than the budget: still one
      ['max', false, false, { tickMs: 0.001, length: 50 }, 50],
    ];
    for (const [speed, clockTicks, held, recording, expected] of cases) {
      const replay = fakeReplay(recording);
      const played = replay.frame({ speed, clockTicks, held });
      const what = `speed ${speed}, clock ${clockTicks}, held ${held}, ${JSON.stringify(recording)}`;
      assert.equal(played, expected, what);
      assert.equal(replay.played, expected, `${what}: ticks played`);
    }
  });

  it('plays every tick of the recording once, whatever the speeds and holds on the way', () => {
    const replay = fakeReplay({ length: 1234, tickMs: 0.7 });
    let frames = 0;
    let speed = kReplaySpeeds[0];
    while (replay.played < 1234) {
      ++frames;
      if (frames % 7 === 0) speed = nextReplaySpeed(speed);
      const before = replay.played;
      const played = replay.frame({ speed, clockTicks: frames % 2 === 0, held: frames % 11 === 0 });
      assert.equal(replay.played - before, played);
      assert.ok(frames < 10000, 'the replay never ends');
    }
    assert.equal(replay.played, 1234);
    assert.equal(replay.frame({ speed: 'max', clockTicks: true, held: false }), 0);
  });

  it('takes the speeds in turn with R, round to ×1 after the fastest', () => {
    const seen = [kReplaySpeeds[0]];
    for (let i = 0; i < kReplaySpeeds.length; ++i) seen.push(nextReplaySpeed(seen.at(-1)));
    assert.deepEqual(seen, [1, 2, 4, 8, 'max', 1]);
  });
});

function recorder() {
  const calls = [];
  return {
    calls,
    mouse: {
      move: (x, y) => calls.push(`move ${x} ${y}`),
      down: (right) => calls.push(right ? 'down right' : 'down left'),
      up: () => calls.push('up'),
    },
  };
}

describe('touch gestures', () => {
  it('one finger paints as the left button', () => {
    const { calls, mouse } = recorder();
    const touches = new TouchGestures(mouse);
    touches.down(1, 10, 20, 0);
    touches.move(1, 40, 20);
    touches.poll(kLongPressMs * 3);
    touches.up(1);
    assert.deepEqual(calls, ['move 10 20', 'down left', 'move 40 20', 'up']);
  });

  it('a second finger paints clouds at the fingers centre until the last one lifts', () => {
    const { calls, mouse } = recorder();
    const touches = new TouchGestures(mouse);
    touches.down(1, 10, 20, 0);
    touches.down(2, 30, 40, 5);
    touches.down(3, 20, 30, 6); // a third changes nothing but the centre
    touches.up(3);
    touches.up(1);
    touches.up(2);
    touches.up(2); // lifted twice: the browser can report both an end and a lost capture
    assert.deepEqual(calls, [
      'move 10 20',
      'down left',
      'move 20 30',
      'down right',
      'move 20 30',
      'move 20 30',
      'move 30 40',
      'up',
    ]);
  });

  it('a finger held still turns to clouds; one that moves away does not', () => {
    const still = recorder();
    const held = new TouchGestures(still.mouse);
    held.down(7, 100, 100, 1000);
    held.move(7, 103, 104); // within the slop
    held.poll(1000 + kLongPressMs - 1);
    assert.deepEqual(still.calls.slice(-1), ['move 103 104']);
    held.poll(1000 + kLongPressMs);
    held.poll(1000 + kLongPressMs * 2);
    assert.deepEqual(still.calls, ['move 100 100', 'down left', 'move 103 104', 'down right']);

    const moving = recorder();
    const drawn = new TouchGestures(moving.mouse);
    drawn.down(7, 100, 100, 1000);
    drawn.move(7, 150, 100);
    drawn.move(7, 100, 100); // back where it began: still a drawing finger
    drawn.poll(1000 + kLongPressMs * 2);
    assert.ok(!moving.calls.includes('down right'));
  });
});

describe('the page keeps the window texts', () => {
  const window = readFileSync(path.join(source, 'ui', 'wd_hlavni_okno.cpp'), 'utf8');
  const page = readFileSync(path.join(source, 'web', 'index.html'), 'utf8');
  const constant = (name) => {
    const found = window.match(new RegExp(`constexpr [^=]*\\b${name}\\b[^=]*=\\s*([^;]*);`));
    assert.ok(found, `${name} is not in the window's source`);
    return found[1];
  };

  it('title, credits and the slider', () => {
    const title = JSON.parse(constant('kTitle'));
    assert.ok(page.includes(`<title>${title}</title>`));
    const credits = [...constant('kCredits').matchAll(/"([^"]*)"/g)].map((m) => m[1]);
    assert.equal(credits.length, 2);
    assert.ok(page.includes(credits.map((text) => `<span>${text}</span>`).join('')), 'the status bar credits');
    const slider = page.match(/<input id="ScrollBar1"[^>]*>/)[0];
    assert.ok(slider.includes(`title="${JSON.parse(constant('kRainSliderHint'))}"`));
    assert.ok(slider.includes(`data-panel="${JSON.parse(constant('kRainSliderPanel'))}"`));
    assert.ok(slider.includes(`max="${constant('kRainSliderMaximum')}"`));
    assert.ok(slider.includes('min="0"') && slider.includes('value="0"'));
  });
});

describe("the kit's keys", () => {
  it('ask for the actions the window gives them', () => {
    const cases = [
      [{ key: ' ' }, 'pause'],
      [{ key: '.' }, 'step'],
      [{ key: 'ArrowRight' }, 'step'],
      [{ key: 'Delete' }, 'clear'],
      [{ key: 'z', ctrlKey: true }, 'undo'],
      [{ key: 'Z', ctrlKey: true, shiftKey: true }, 'redo'],
      [{ key: 'y', ctrlKey: true }, 'redo'],
      [{ key: 'z', metaKey: true }, 'undo'],
      [{ key: 's', ctrlKey: true }, 'save'],
      [{ key: 'S', ctrlKey: true, shiftKey: true }, 'saveRecording'],
      [{ key: 't' }, 'timeline'],
      [{ key: 'o', ctrlKey: true }, 'open'],
      [{ key: 'F12' }, 'screenshot'],
      [{ key: 'F1' }, 'help'],
      [{ key: 'Escape' }, 'closeHelp'],
      [{ key: '1' }, { brushSize: 0 }],
      [{ key: '7' }, { brushSize: 6 }],
      [{ key: '3', shiftKey: true }, { brushSize: 2 }], // the top row of a Czech keyboard
      [{ key: '.', shiftKey: true }, 'step'],
      // Left to the browser and to the controls.
      [{ key: '8' }, null],
      [{ key: '0' }, null],
      [{ key: 'z' }, null],
      [{ key: 'z', ctrlKey: true, altKey: true }, null],
      [{ key: 'q', ctrlKey: true }, null],
      [{ key: 'ArrowLeft' }, null],
      [{ key: 'ArrowRight', shiftKey: true }, null],
      [{ key: 'Delete', shiftKey: true }, null],
      [{ key: 'F1', shiftKey: true }, null],
      [{ key: 'Home' }, null],
      [{ key: 'Tab' }, null],
      [{ key: '12' }, null],
      [{}, null],
    ];
    for (const [event, action] of cases)
      assert.deepEqual(kitKeyAction(kitTable.kitKeys, event), action, JSON.stringify(event));
  });

  it('give every key of the table its row\'s action, Cmd as Ctrl, and none with Alt', () => {
    for (const row of kitTable.kitKeys) {
      const [own, other] = row.replaying ? [replayKeyAction, kitKeyAction] : [kitKeyAction, replayKeyAction];
      row.keys.forEach((binding, index) => {
        const wanted = row.perKey ? { [row.action]: index } : row.action;
        for (const command of binding.ctrl ? ['ctrlKey', 'metaKey'] : [null]) {
          const event = { key: binding.key, shiftKey: binding.shift, ...(command && { [command]: true }) };
          const what = `${row.action}: ${JSON.stringify(event)}`;
          assert.deepEqual(own(kitTable.kitKeys, event), wanted, what);
          assert.equal(other(kitTable.kitKeys, event), null, what);
          assert.equal(own(kitTable.kitKeys, { ...event, altKey: true }), null, `${what} with Alt`);
        }
      });
    }
  });

  it("of the replay bar are P and R alone, none of them the kit's, and the help names them", () => {
    const cases = [
      [{ key: 'p' }, 'holdReplay'],
      [{ key: 'P' }, 'holdReplay'], // Caps Lock
      [{ key: 'r' }, 'replaySpeed'],
      [{ key: 'R' }, 'replaySpeed'],
      [{ key: 'P', shiftKey: true }, null],
      [{ key: 'p', ctrlKey: true }, null], // the browser's printing
      [{ key: 'r', ctrlKey: true }, null], // the browser's reload
      [{ key: 'r', metaKey: true }, null],
      [{ key: 'p', altKey: true }, null],
      [{ key: ' ' }, null], // the game's pause, which takes the game over
      [{ key: 't' }, null],
      [{}, null],
    ];
    for (const [event, action] of cases) {
      assert.equal(replayKeyAction(kitTable.kitKeys, event), action, JSON.stringify(event));
      if (action !== null)
        assert.equal(kitKeyAction(kitTable.kitKeys, event), null, `${JSON.stringify(event)} is the kit's too`);
    }
    // After the key that opens a recording.
    const keys = kitTable.help.map((row) => row.keys);
    assert.deepEqual(keys.slice(keys.indexOf('Ctrl+O') + 1, keys.indexOf('Ctrl+O') + 3), ['P', 'R']);
  });
});

describe('saved fields on the page', () => {
  const texts = { packedCutShort: 'cut short', packedDamaged: 'damaged' };
  const state = Uint8Array.from({ length: 5000 }, (_, i) => (i * 7) % 251);
  const packed = new Uint8Array(deflateSync(state));

  it('unpack to the length the header gives, and one byte more of a stream that goes on', async () => {
    assert.deepEqual((await unpackAtMost(packed, state.length, texts)).bytes, state);
    const over = await unpackAtMost(packed, 1000, texts);
    assert.equal(over.bytes.length, 1001);
    assert.deepEqual(over.bytes, state.subarray(0, 1001));
    assert.equal((await unpackAtMost(packed, 0, texts)).bytes.length, 1);
  });

  it('are refused when the stream is cut short or damaged', async () => {
    const flipped = Uint8Array.from(packed);
    flipped[packed.length - 2] ^= 0xff; // the check at the end
    for (const [bytes, fault] of [
      [packed.subarray(0, packed.length - 6), 'cut short'],
      [packed.subarray(0, 1), 'cut short'],
      [flipped, 'damaged'],
      [new TextEncoder().encode('no stream at all'), 'damaged'],
    ])
      assert.deepEqual(await unpackAtMost(bytes, state.length, texts), { fault }, `${bytes.length} bytes`);
  });

  it('are named for when they were taken', () => {
    assert.equal(stampedName(new Date(2026, 0, 2, 3, 4, 5), 'png'), 'granulix-2026-01-02-030405.png');
    assert.equal(stampedName(new Date(2026, 11, 31, 23, 59, 59), 'granulix'), 'granulix-2026-12-31-235959.granulix');
  });
});

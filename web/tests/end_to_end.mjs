// The page in headless Chromium: built from the module's tables, painting with the mouse and with touch,
// pausing, raining and holding up under bad input, as the window does. Screenshots of every step go to
// the artifacts folder.
//
// The player's kit is checked against the native scene runner: a field the page saves opens there as
// the same field, and one saved there opens on the page and looks as the runner draws it.
//
// usage: node end_to_end.mjs PAGE_FOLDER ARTIFACTS_FOLDER NATIVE_GRANULIX_SIM
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { servePage } from './serve.mjs';

const [pageFolder, artifacts, nativeSim] = process.argv.slice(2);
if (!pageFolder || !artifacts || !nativeSim) {
  console.error('usage: node end_to_end.mjs PAGE_FOLDER ARTIFACTS_FOLDER NATIVE_GRANULIX_SIM');
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'package.json'));
const { chromium } = require('playwright-core');

// Catalogue colours of the materials the test paints.
const kSand = [248, 205, 33];
const kWall = [128, 128, 128];
const kOil = [103, 44, 50];
const kCloud = [63, 63, 63];
const kWidth = 425;
const kHeight = 305;

let server;
let profile;
let context;
let page;
let cdp; // Chromium's own protocol, for touches and a phone's screen
const problems = [];

async function shot(name) {
  await page.screenshot({ path: path.join(artifacts, `${name}.png`) });
}

// How many pixels of the surface have colour `rgb`, and the mean row of those, within an optional box.
async function colourCount(rgb, box = { x0: 0, y0: 0, x1: kWidth - 1, y1: kHeight - 1 }) {
  return page.evaluate(
    ({ rgb, box }) => {
      const canvas = document.getElementById('DXDraw1');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      let rows = 0;
      for (let y = box.y0; y <= box.y1; ++y)
        for (let x = box.x0; x <= box.x1; ++x) {
          const i = (y * canvas.width + x) * 4;
          if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) {
            ++count;
            rows += y;
          }
        }
      return { count, meanRow: count > 0 ? rows / count : -1 };
    },
    { rgb, box },
  );
}

// A fingerprint of the whole surface as shown.
async function surfaceHash() {
  return page.evaluate(() => {
    const canvas = document.getElementById('DXDraw1');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let hash = 2166136261;
    for (let i = 0; i < data.length; ++i) hash = Math.imul(hash ^ data[i], 16777619) >>> 0;
    return hash;
  });
}

// The page point at the centre of cell (x, y) as the canvas is shown now.
async function pointOf(x, y) {
  const box = await page.locator('#DXDraw1').boundingBox();
  return { x: box.x + ((x + 0.5) * box.width) / kWidth, y: box.y + ((y + 0.5) * box.height) / kHeight };
}

// A mouse drag over cells, with the button held from the first to the last point.
async function drag(button, cells) {
  const first = await pointOf(...cells[0]);
  await page.mouse.move(first.x, first.y);
  await page.mouse.down({ button });
  for (const cell of cells.slice(1)) {
    const p = await pointOf(...cell);
    await page.mouse.move(p.x, p.y, { steps: 4 });
    await nextFrames();
  }
  await page.mouse.up({ button });
}

const wait = (ms) => page.waitForTimeout(ms);

// Until the page has run two more animation frames: the brush has stamped where the pointer is now.
const nextFrames = () =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Until the page has ticked at least once more (a tick comes at most every 30 ms, on an animation frame).
async function nextTick() {
  await nextFrames();
  await wait(35);
  await nextFrames();
}

// Polls `probe` until `good` holds of its answer (the machine may be busy and the frames slow).
async function until(probe, good, what, timeoutMs = 10000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await probe();
    if (good(answer)) return answer;
    if (Date.now() > end) assert.fail(`${what}: still ${JSON.stringify(answer)} after ${timeoutMs} ms`);
    await wait(50);
  }
}

// The status line's message once it reads `text` (a string, or a pattern).
async function statusSays(text) {
  return until(
    () => page.evaluate(() => {
      const status = document.getElementById('statusMessage');
      return status.hidden ? '' : status.textContent;
    }),
    (message) => (typeof text === 'string' ? message === text : text.test(message)),
    `the status message ${text}`,
  );
}

// The surface as shown, once the page has ticked.
async function settledHash() {
  await nextTick();
  return surfaceHash();
}

// Plays a scene script in the native scene runner; its standard output.
function native(script) {
  return execFileSync(nativeSim, ['-'], { input: script, encoding: 'utf8' });
}

// The field of a saved file as the runner dumps it after one tick. The files here are saved while
// paused, and a paused tick changes nothing but the marks of the cells that moved in the tick before:
// a page that has shown a field once holds just this, however often it has shown it since.
const shownField = (file) => native(`load ${file}\ntick\ndump\n`);

// How the surface on the page compares with a PNG picture the native runner drew: the pictures' size
// and how many of the R, G, B, A bytes differ.
async function comparedWithPicture(pngPath) {
  return page.evaluate(async (png) => {
    const canvas = document.getElementById('DXDraw1');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const picture = new Image();
    picture.src = `data:image/png;base64,${png}`;
    await picture.decode();
    const drawn = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
    drawn.drawImage(picture, 0, 0);
    const expected = drawn.getImageData(0, 0, picture.width, picture.height).data;
    let differing = 0;
    for (let i = 0; i < shown.length; ++i) if (shown[i] !== expected[i]) ++differing;
    return { differing, size: [picture.width, picture.height] };
  }, (await readFile(pngPath)).toString('base64'));
}

// What a download from `act` holds, kept in the artifacts under its own name.
async function downloaded(act) {
  const [download] = await Promise.all([page.waitForEvent('download'), act()]);
  const name = download.suggestedFilename();
  const file = path.join(artifacts, name);
  await download.saveAs(file);
  return { name, file, bytes: await readFile(file) };
}

const paused = () => page.evaluate(() => document.getElementById('SpeedButton24').classList.contains('held'));

// The replay bar's position: the recorded ticks played and all the recording holds.
async function replayPosition() {
  const text = await page.textContent('#replayPosition');
  const [, played, length] = text.match(/^Záznam: (\d+) \/ (\d+)$/);
  return { played: Number(played), length: Number(length) };
}

// The page's field held at tick `played` of `recording`, against the frame the native runner draws there.
async function comparedWithReplayAt(recording, played) {
  const picture = path.join(artifacts, `replay-at-${played}.png`);
  native(`replay ${recording} ${played}\nframe ${picture}\n`);
  return comparedWithPicture(picture);
}

before(async () => {
  await mkdir(artifacts, { recursive: true });
  server = await servePage(pageFolder);
  profile = await mkdtemp(path.join(os.tmpdir(), 'granulix-chromium-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1100, height: 760 },
    hasTouch: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-quic',
    ],
  });
  page = context.pages()[0] ?? (await context.newPage());
  cdp = await context.newCDPSession(page);
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('requestfailed', (request) => problems.push(`request failed: ${request.url()}`));
  await page.goto(server.url);
  await page.waitForFunction(() => document.body.dataset.ready === 'true', null, { timeout: 30000 });
  await wait(300);
});

after(async () => {
  await context?.close();
  await server?.close();
  if (profile) await rm(profile, { recursive: true, force: true });
});

describe('the page', () => {
  it('loads whole, under 1 MB, without errors', async () => {
    assert.equal(await page.title(), 'Granulix');
    await shot('01-loaded');
    assert.ok(server.transferred() < 1000000, `the page transferred ${server.transferred()} bytes`);
    assert.equal(await page.isHidden('#replayBar'), true, 'the replay bar shows with no recording playing');
    assert.deepEqual(problems, []);
  });

  it('shows the palette: 31 materials, the eraser and the pause in the window groups, with their hints', async () => {
    await until(
      () => page.evaluate(() => [...document.images].every((img) => img.complete)),
      (done) => done,
      'the pictures loading',
    );
    const palette = await page.evaluate(() => {
      const pictures = [...document.querySelectorAll('.speed-button:not([hidden]) img')];
      return {
        shown: pictures.filter((img) => img.complete && img.naturalWidth > 0 && img.offsetWidth === 32).length,
        // Of them, the pictures of the materials one paints: not the pause, not the eraser (material 0).
        materials: pictures.filter((img) => Number(img.parentElement.dataset.material) > 0).length,
        panels: [...document.querySelectorAll('.panel')].map((panel) => panel.id),
        sand: document.getElementById('SpeedButton6').title,
        sandPanel: document.getElementById('SpeedButton6').parentElement.id,
        pause: document.getElementById('SpeedButton24').title,
        hiddenCaption: document.getElementById('SpeedButton30').hidden,
        slider: document.getElementById('ScrollBar1').parentElement.id,
        credits: [...document.querySelectorAll('#StatusBar1 span:not(#statusMessage)')].map((s) => s.textContent),
        sizes: document.querySelectorAll('#tool-buttons .tool-button img').length,
        kit: [...document.querySelectorAll('#kit-buttons .tool-button')].map((b) => b.title),
      };
    });
    assert.equal(palette.shown, 33);
    assert.equal(palette.materials, 31);
    assert.deepEqual(palette.panels.sort(), ['Panel1', 'Panel2', 'Panel3', 'Panel4', 'Panel5', 'Panel6', 'Panel7', 'Panel8']);
    assert.equal(palette.sand, 'Písek');
    assert.equal(palette.sandPanel, 'Panel3');
    assert.equal(palette.pause, 'Pauza');
    assert.equal(palette.hiddenCaption, true);
    assert.equal(palette.slider, 'Panel7');
    assert.deepEqual(palette.credits, ['Granulix 1.0', 'Padající písek a živly']);
    assert.equal(palette.sizes, 8); // the brush and its seven sizes
    assert.deepEqual(palette.kit, [
      'Zpět (Ctrl+Z)',
      'Znovu (Ctrl+Shift+Z)',
      'Vyčistit pole (Delete)',
      'Jeden krok při pauze (.)',
      'Uložit pole (Ctrl+S)',
      'Otevřít pole (Ctrl+O)',
      'Snímek obrazovky (F12)',
      'Nápověda (F1)',
    ]);
  });

  it("has the kit's keys and help from the module's table, and the recording's buttons on a panel of their own", async () => {
    // The table page_parts.test.mjs feeds the page's keys is the module's own.
    const table = await page.evaluate(async () => {
      const { default: createGranulix } = await import('./granulix.js');
      const module = await createGranulix();
      const controls = JSON.parse(module.UTF8ToString(module._granulix_controls()));
      return { kitKeys: controls.kitKeys, help: controls.help };
    });
    const fixture = JSON.parse(await readFile(path.join(here, 'kit_table.json'), 'utf8'));
    assert.deepEqual(table, fixture, "web/tests/kit_table.json is not the module's table: write it anew from it");

    const panel = await page.evaluate(() => {
      const statusTop = () => document.getElementById('StatusBar1').getBoundingClientRect().top;
      const panel = document.getElementById('Panel9');
      const box = panel.getBoundingClientRect();
      const above = document.getElementById('Panel2').getBoundingClientRect();
      const withPanel = statusTop();
      panel.hidden = true;
      const withoutPanel = statusTop();
      panel.hidden = false;
      return {
        column: panel.parentElement.id,
        underTheColumn: box.top > above.bottom && box.left === above.left,
        movesTheStatusBar: withPanel !== withoutPanel,
        buttons: [...panel.querySelectorAll('button')].map((button) => {
          const img = button.querySelector('img');
          return [button.id, button.title, img.complete && img.naturalWidth > 0 && img.offsetWidth === 32];
        }),
      };
    });
    assert.deepEqual(panel, {
      column: 'panels-beside',
      underTheColumn: true,
      movesTheStatusBar: false,
      buttons: [
        ['timelineButton', 'Časová osa (T)', true],
        ['saveRecordingButton', 'Uložit záznam hry (Ctrl+Shift+S)', true],
      ],
    });
  });

  it('marks the picked material and holds "Pauza" while paused', async () => {
    const marks = () =>
      page.evaluate(() => ({
        picked: [...document.querySelectorAll('.speed-button.picked')].map((b) => b.id),
        held: document.getElementById('SpeedButton24').classList.contains('held'),
      }));
    // "Zeď" is picked at start.
    await page.waitForFunction(() => document.querySelector('.speed-button.picked') !== null);
    assert.deepEqual(await marks(), { picked: ['SpeedButton1'], held: false });
    await page.click('#SpeedButton3'); // water
    await page.waitForFunction(() => document.getElementById('SpeedButton3').classList.contains('picked'));
    assert.deepEqual(await marks(), { picked: ['SpeedButton3'], held: false });
    await page.click('#SpeedButton24');
    await page.waitForFunction(() => document.getElementById('SpeedButton24').classList.contains('held'));
    assert.deepEqual(await marks(), { picked: ['SpeedButton3'], held: true });
    await page.click('#SpeedButton24');
    await page.waitForFunction(() => !document.getElementById('SpeedButton24').classList.contains('held'));
  });

  it('paints sand with the left button, which then falls', async () => {
    await page.click('#SpeedButton6');
    await page.click('#ToolButton6'); // brush of 4 rings
    await drag('left', [
      [150, 40],
      [200, 40],
      [250, 40],
    ]);
    const painted = await until(() => colourCount(kSand), (c) => c.count > 50, 'sand pixels');
    await shot('02-sand-painted');
    await until(() => colourCount(kSand), (c) => c.meanRow > painted.meanRow + 5 && c.count > 50, 'fallen sand');
    await shot('03-sand-fallen');
  });

  it('stops all motion under "Pauza", and names the sand under the cursor', async () => {
    await page.click('#SpeedButton24');
    await nextTick();
    const still = await surfaceHash();
    await wait(300);
    await nextTick();
    assert.equal(await surfaceHash(), still, 'the field moved while paused');
    const grain = await page.evaluate((rgb) => {
      const canvas = document.getElementById('DXDraw1');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4)
        if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2])
          return [(i / 4) % canvas.width, Math.floor(i / 4 / canvas.width)];
      return null;
    }, kSand);
    assert.ok(grain !== null);
    const p = await pointOf(...grain);
    await page.mouse.move(p.x, p.y);
    await page.waitForFunction(() => document.getElementById('info').textContent === 'Písek');
    const empty = await pointOf(20, 20);
    await page.mouse.move(empty.x, empty.y);
    await page.waitForFunction(() => document.getElementById('info').textContent === '');
    await shot('04-paused');
    await page.click('#SpeedButton24');
    await until(surfaceHash, (hash) => hash !== still, 'the field after the second "Pauza"');
  });

  it('keeps clouds dry with the slider at its end, and lets them rain below it', async () => {
    await page.click('#SpeedButton4'); // oil: nothing on the field is oil yet
    await page.focus('#ScrollBar1');
    await page.keyboard.press('End');
    assert.equal(await page.inputValue('#ScrollBar1'), '50');
    await drag('right', [
      [60, 30],
      [120, 30],
      [180, 30],
    ]);
    const clouds = await until(() => colourCount(kCloud), (c) => c.count > 20, 'cloud pixels');
    await wait(1000);
    await shot('05-clouds-dry');
    assert.equal((await colourCount(kOil)).count, 0, 'clouds rained with the slider at its end');
    await page.focus('#ScrollBar1');
    await page.keyboard.press('Home');
    assert.equal(await page.inputValue('#ScrollBar1'), '0');
    await until(() => colourCount(kOil), (c) => c.count > 10 && c.meanRow > clouds.meanRow, 'oil rained below the clouds');
    await shot('06-clouds-raining');
  });

  it('paints with one finger, and clouds with two or a long press', async () => {
    await page.click('#SpeedButton1'); // wall stays where it is painted
    await page.click('#ToolButton3'); // one ring
    const before = await colourCount(kWall, { x0: 0, y0: 230, x1: kWidth - 1, y1: 270 });
    const touch = async (type, points) =>
      cdp.send('Input.dispatchTouchEvent', {
        type,
        touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id, radiusX: 1, radiusY: 1, force: 1 })),
      });
    await touch('touchStart', [await pointOf(50, 250)]);
    for (let x = 60; x <= 200; x += 10) {
      await touch('touchMove', [await pointOf(x, 250)]);
      await nextFrames();
    }
    await touch('touchEnd', []);
    await nextTick();
    const walled = await colourCount(kWall, { x0: 0, y0: 230, x1: kWidth - 1, y1: 270 });
    await shot('07-touch-wall');
    assert.ok(walled.count - before.count > 100, `a touch drag painted ${walled.count - before.count} pixels`);
    assert.ok(Math.abs(walled.meanRow - 250) < 3);
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page zoomed');

    const cloudsBefore = (await colourCount(kCloud, { x0: 250, y0: 150, x1: 420, y1: 220 })).count;
    await touch('touchStart', [await pointOf(300, 180), await pointOf(340, 180)]);
    await touch('touchMove', [await pointOf(295, 180), await pointOf(370, 180)]); // spread: a pinch
    await nextFrames();
    await touch('touchEnd', []);
    const cloudsAfter = (
      await until(
        () => colourCount(kCloud, { x0: 250, y0: 150, x1: 420, y1: 220 }),
        (c) => c.count > cloudsBefore,
        'clouds under two fingers',
      )
    ).count;
    await shot('08-touch-clouds');
    assert.ok(cloudsAfter > cloudsBefore, 'a two-finger touch made no clouds');
    assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'the page zoomed');

    // A finger held still: first the selected wall, then clouds.
    const pressBox = { x0: 90, y0: 110, x1: 110, y1: 130 };
    const cloudsUnder = (await colourCount(kCloud, pressBox)).count;
    await touch('touchStart', [await pointOf(100, 120)]);
    await wait(800);
    await nextTick();
    await touch('touchEnd', []);
    await until(() => colourCount(kCloud, pressBox), (c) => c.count > cloudsUnder, 'clouds under a long press');
  });

  it('swaps the frame-rate prefix on a click', async () => {
    await page.waitForFunction(() => /^FPS: \d+$/.test(document.getElementById('Label1').textContent));
    const rate = Number((await page.textContent('#Label1')).slice(5));
    assert.ok(rate >= 10 && rate <= 40, `frame rate ${rate}`);
    await page.click('#Label1');
    await page.waitForFunction(() => /^LOL: \d+$/.test(document.getElementById('Label1').textContent));
  });

  it('undoes a stroke, a step and a clear, and redoes them, from the keys and the buttons', async () => {
    if (!(await paused())) await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause from the space bar');
    await page.click('#SpeedButton6'); // sand
    await page.keyboard.press('3'); // a brush of 4 rings
    const before = await settledHash();
    await drag('left', [
      [300, 60],
      [360, 60],
    ]);
    const stroke = await until(settledHash, (hash) => hash !== before, 'the stroke while paused');
    await shot('10-stroke-paused');

    // Undo gives back the field, not the choices: what the player picked since stays, and shows.
    await page.click('#SpeedButton3'); // water
    await page.click('#ToolButton9'); // 24 rings
    await page.$eval('#ScrollBar1', (input) => {
      input.value = '30';
      input.dispatchEvent(new Event('input'));
    });
    await page.keyboard.press('Control+z');
    await statusSays('Vráceno zpět.');
    assert.equal(await settledHash(), before, 'undo did not take the stroke back');
    assert.deepEqual(
      await page.evaluate(() => ({
        picked: document.querySelector('.speed-button.picked').id,
        sizes: [...document.querySelectorAll('#tool-buttons .tool-button.held')].map((b) => b.id),
        slider: document.getElementById('ScrollBar1').value,
      })),
      { picked: 'SpeedButton3', sizes: ['ToolButton1', 'ToolButton9'], slider: '30' },
    );
    await page.keyboard.press('Control+Shift+Z');
    await statusSays('Znovu provedeno.');
    assert.equal(await settledHash(), stroke, 'redo did not bring the stroke back');
    await page.keyboard.press('Control+y');
    await statusSays('Není co znovu provést.');

    // One step while paused: the sand moves once and no more.
    await page.keyboard.press('.');
    const stepped = await until(settledHash, (hash) => hash !== stroke, 'the field after a step');
    await wait(200);
    assert.equal(await settledHash(), stepped, 'the field went on after one step');
    await page.click('#undoButton');
    assert.equal(await settledHash(), stroke, 'undo did not take the step back');
    await page.click('#redoButton');
    assert.equal(await settledHash(), stepped);

    await page.keyboard.press('Delete');
    await statusSays('Pole vyčištěno.');
    const cleared = await settledHash();
    assert.equal((await colourCount(kSand)).count, 0, 'sand left after the clear');
    await page.click('#clearButton');
    await page.click('#undoButton');
    assert.equal(await settledHash(), cleared);
    await page.click('#undoButton');
    assert.equal(await settledHash(), stepped, 'undo did not take the clear back');
    await shot('11-clear-undone');

    // A step only while paused; the space bar lets go and pauses again.
    await page.keyboard.press(' ');
    await until(paused, (held) => !held, 'going on from the space bar');
    await page.click('#stepButton');
    await statusSays('Krok jde jen při pauze (mezerník).');
    await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause again');
    assert.deepEqual(problems, []);
  });

  it('saves a field the native runner opens as the same, and opens what the runner saved', async () => {
    assert.ok(await paused());
    const saved = await downloaded(() => page.keyboard.press('Control+s'));
    assert.match(saved.name, /^granulix-\d{4}-\d\d-\d\d-\d{6}\.granulix$/);
    await statusSays(`Uloženo do ${saved.name}`);
    assert.equal(saved.bytes.subarray(0, 8).toString('latin1'), 'GRANULIX');
    const pageField = shownField(saved.file);
    assert.match(pageField, /^state tick=\d+ seed=\d+$/m);

    // The runner's own field: sand and water on a wall, run on and paused there.
    const nativeFile = path.join(artifacts, 'runner.granulix');
    const nativePicture = path.join(artifacts, 'runner.png');
    native(
      `select 2\nradius 4\nmove 200 100\npress left\nbrush 20\nmove 260 100\nbrush 20\nrelease\n` +
        `rect 150 200 300 205 1\ntick 40\npause\nsave ${nativeFile}\ntick\nframe ${nativePicture}\n`,
    );
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
    await chooser.setFiles(nativeFile);
    await statusSays('Otevřeno: runner.granulix');
    await nextTick();
    await shot('12-opened-runner-field');
    const same = await comparedWithPicture(nativePicture);
    assert.deepEqual(same, { differing: 0, size: [kWidth, kHeight] }, 'the field looks other than the runner drew it');

    // Saved again from the page, it is the runner's field still.
    const again = await downloaded(() => page.click('#saveButton'));
    assert.equal(shownField(again.file), shownField(nativeFile));

    // Opening is an action to undo; a file dropped on the surface opens too.
    await page.keyboard.press('Control+z');
    await statusSays('Vráceno zpět.');
    const dropped = await page.evaluateHandle(
      ({ bytes, name }) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], name));
        return transfer;
      },
      { bytes: [...saved.bytes], name: 'upuštěné.granulix' },
    );
    await page.dispatchEvent('#DXDraw1', 'drop', { dataTransfer: dropped });
    await statusSays('Otevřeno: upuštěné.granulix');
    const reopened = await downloaded(() => page.click('#saveButton'));
    assert.equal(shownField(reopened.file), pageField);
    assert.deepEqual(problems, []);
  });

  it('refuses a file that is not a good saved field, and leaves the field as it was', async () => {
    const good = (await downloaded(() => page.keyboard.press('Control+s'))).bytes;
    const flipped = Buffer.from(good);
    for (let i = 60; i < Math.min(flipped.length, 90); ++i) flipped[i] ^= 0x5a;
    const longer = Buffer.from(good);
    longer.writeUInt32LE(longer.readUInt32LE(20) - 1, 20); // the state said to be a byte shorter
    const shorter = Buffer.from(good);
    shorter.writeUInt32LE(shorter.readUInt32LE(20) + 1, 20);
    // The packed stream itself cut short, or followed by more, with the header saying so.
    const packedAs = (bytes) => {
      const file = Buffer.concat([good.subarray(0, 36), bytes]);
      file.writeBigUInt64LE(BigInt(bytes.length), 28);
      return file;
    };
    const cutStream = packedAs(good.subarray(36, good.length - 10));
    const followedStream = packedAs(Buffer.concat([good.subarray(36), Buffer.from([1, 2, 3])]));
    const state = good.readUInt32LE(20);
    const cases = [
      ['text.granulix', Buffer.from('nějaký text'), 'není to uložené pole Granulixu'],
      ['prázdný.granulix', Buffer.alloc(0), 'soubor je prázdný'],
      ['hlavička.granulix', good.subarray(0, 20), 'je zkrácený: hlavička má 36 bajtů'],
      ['useknutý.granulix', good.subarray(0, good.length - 5), 'je zkrácený: komprimovaných dat má být'],
      ['poškozený.granulix', flipped, 'je poškozený'],
      ['delší.granulix', longer, 'je poškozený: data se rozbalí na víc než'],
      ['kratší.granulix', shorter, `je poškozený: data se rozbalí na ${state} bajtů místo ${state + 1} bajtů`],
      ['konec.granulix', cutStream, 'je zkrácený: komprimovaná data končí předčasně'],
      ['přívěsek.granulix', followedStream, 'je poškozený: za komprimovanými daty zbývají bajty navíc'],
    ];
    // The clear is the latest action: undo must find it, not one of the refused files.
    await page.keyboard.press('Delete');
    const before = await settledHash();
    for (const [name, buffer, fault] of cases) {
      await page.setInputFiles('#fieldChooser', { name, mimeType: 'application/octet-stream', buffer });
      await page.waitForSelector('#faultDialog[open]');
      const shown = await page.evaluate(() => ({
        title: document.querySelector('#faultDialog h2').textContent,
        message: document.querySelector('#faultDialog p').textContent,
      }));
      assert.equal(shown.title, 'Pole nelze otevřít', name);
      assert.ok(shown.message.startsWith(`Soubor „${name}“ nelze otevřít: ${fault}`), `${name}: ${shown.message}`);
      if (name === 'poškozený.granulix') await shot('13-damaged-file');
      await page.keyboard.press('Delete'); // the dialog has the keys: the field is not cleared
      await page.click('#faultDialog button');
      await page.waitForSelector('#faultDialog:not([open])', { state: 'attached' });
      assert.equal(await settledHash(), before, `${name} changed the field`);
    }
    // Two bad files dropped one right after the other: both are told, one after the other.
    for (const name of ['první.granulix', 'druhý.granulix']) {
      const dropped = await page.evaluateHandle((name) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array([1, 2, 3])], name));
        return transfer;
      }, name);
      await page.dispatchEvent('#ToolBar1', 'drop', { dataTransfer: dropped });
    }
    for (const name of ['první.granulix', 'druhý.granulix']) {
      await page.waitForSelector('#faultDialog[open]');
      assert.ok((await page.textContent('#faultDialog p')).startsWith(`Soubor „${name}“`), name);
      await page.click('#faultDialog button');
    }
    await page.waitForSelector('#faultDialog:not([open])', { state: 'attached' });
    assert.equal(await settledHash(), before);

    // None of them went into the history.
    await page.keyboard.press('Control+z');
    await statusSays('Vráceno zpět.');
    assert.notEqual(await settledHash(), before);
    await page.keyboard.press('Control+Shift+z');
    assert.equal(await settledHash(), before);
    await page.keyboard.press('Control+z'); // the busy field again, for what comes after
    assert.deepEqual(problems, []);
  });

  it('takes a screenshot of the surface, and shows the keys', async () => {
    const picture = await downloaded(() => page.click('#screenshotButton'));
    assert.match(picture.name, /^granulix-\d{4}-\d\d-\d\d-\d{6}\.png$/);
    await statusSays(`Snímek uložen do ${picture.name}`);
    assert.equal(picture.bytes.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([picture.bytes.readUInt32BE(16), picture.bytes.readUInt32BE(20)], [kWidth, kHeight]);

    await page.keyboard.press('F1');
    await page.waitForSelector('#helpOverlay:not([hidden])');
    const help = await page.textContent('#helpOverlay');
    const expected = [
      'Klávesy',
      'Mezerník',
      'Ctrl+Shift+Z, Ctrl+Y',
      'stáhne soubor .granulix',
      'Ctrl+Shift+S',
      'stáhne soubor .granulix-zaznam',
      'při přehrávání záznamu: zastavit, nebo pokračovat',
      'Zpět vrátí pole',
    ];
    for (const text of expected) assert.ok(help.includes(text), `the help lacks ${text}`);
    // Every row of the kit's table the page has, in the table's order.
    const rows = await page.$$eval('#helpOverlay tr', (lines) =>
      lines.map((line) => ({ keys: line.cells[0].textContent, what: line.cells[1].textContent })),
    );
    const { help: tableRows } = JSON.parse(await readFile(path.join(here, 'kit_table.json'), 'utf8'));
    assert.deepEqual(rows, tableRows);
    assert.ok(!help.includes('Ctrl+Q'), 'the page has no key to quit');
    await shot('14-help');
    await page.click('#helpOverlay');
    await page.waitForSelector('#helpOverlay[hidden]', { state: 'attached' });
    await page.click('#helpButton');
    await page.waitForSelector('#helpOverlay:not([hidden])');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#helpOverlay[hidden]', { state: 'attached' });

    // Digits pick the brush sizes.
    await page.keyboard.press('5');
    assert.ok(await page.evaluate(() => document.getElementById('ToolButton8').classList.contains('held')));
    await page.keyboard.press('1');
    assert.ok(await page.evaluate(() => document.getElementById('ToolButton3').classList.contains('held')));
    await page.keyboard.press(' '); // going on, as the tests after this expect
    await until(paused, (held) => !held, 'going on');
    assert.deepEqual(problems, []);
  });

  it('plays a recording the native runner made to the very frame the runner drew', async () => {
    const recording = path.join(artifacts, 'runner.granulix-zaznam');
    const picture = path.join(artifacts, 'runner-replayed.png');
    if (await paused()) await page.keyboard.press(' ');
    await until(paused, (held) => !held, 'going on from the space bar');
    // Sand, then a cloud of water; at the end the runner pauses, so the page stops on the same frame.
    native(
      `select 2\nradius 4\nmove 120 60\npress left\nbrush 20\nmove 180 70\nbrush 20\nrelease\ntick 30\n` +
        `select 7\nmove 150 40\npress right\nbrush 5\nrelease\ntick 30\npause\ntick\n` +
        `record ${recording}\nframe ${picture}\n`,
    );
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
    await chooser.setFiles(recording);
    await statusSays('Přehrává se záznam runner.granulix-zaznam (vlastní tah ho převezme)');
    await until(paused, (held) => held, 'the pause the recording ends with');
    await nextTick();
    await shot('15-replayed-recording');
    const same = await comparedWithPicture(picture);
    assert.deepEqual(same, { differing: 0, size: [kWidth, kHeight] }, 'the replayed field looks other than the runner drew it');
    // The game is the player's again: a saved field is the runner's at the end of the recording.
    const saved = await downloaded(() => page.keyboard.press('Control+s'));
    assert.equal(shownField(saved.file), native(`replay ${recording}\ntick\ndump\n`));
  });

  it('saves the whole game as a recording that the native runner replays to the same field', async () => {
    await page.click('#SpeedButton6'); // sand, in a stroke of the page's own
    await drag('left', [
      [100, 100],
      [140, 110],
    ]);
    if (!(await paused())) await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause from the space bar');
    await nextTick();
    const recording = await downloaded(() => page.keyboard.press('Control+Shift+S'));
    assert.match(recording.name, /^granulix-\d{4}-\d\d-\d\d-\d{6}\.granulix-zaznam$/);
    await statusSays(`Záznam hry uložen do ${recording.name}`);
    const field = await downloaded(() => page.keyboard.press('Control+s'));
    // Everything the page has played since it opened, its files and undos included, played again.
    assert.equal(native(`replay ${recording.file}\ntick\ndump\n`), shownField(field.file));
  });

  it('shows any moment of the game on the timeline, and goes on from one', async () => {
    if (!(await paused())) await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause from the space bar');
    await nextTick();
    const present = await downloaded(() => page.keyboard.press('Control+s'));
    assert.equal(await page.isHidden('#timeline'), true);
    await page.keyboard.press('t');
    await page.waitForSelector('#timeline', { state: 'visible' });
    const [first, last] = await page.$eval('#timeline', (input) => [Number(input.min), Number(input.max)]);
    assert.equal(first, 0);
    assert.ok(last > 50, `the timeline ends at ${last}`);
    // A moment in the middle, as the native runner plays the page's recording to it.
    const moment = Math.floor(last / 2);
    await page.$eval(
      '#timeline',
      (input, value) => {
        input.value = String(value);
        input.dispatchEvent(new Event('input'));
      },
      moment,
    );
    await shot('16-timeline');
    const recording = await downloaded(() => page.keyboard.press('Control+Shift+S'));
    const picture = path.join(artifacts, 'timeline-moment.png');
    native(`replay ${recording.file} ${moment}\nframe ${picture}\n`);
    const shown = await comparedWithPicture(picture);
    assert.deepEqual(
      shown,
      { differing: 0, size: [kWidth, kHeight] },
      'the timeline shows the moment other than the runner drew it',
    );
    // A stroke goes on from that moment; undo takes the stroke back, and once more brings the present.
    await page.click('#SpeedButton1'); // wall
    await drag('left', [
      [200, 150],
      [220, 150],
    ]);
    await nextTick();
    assert.equal(await page.$eval('#timeline', (input) => input.value === input.max), true);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+z');
    await statusSays('Vráceno zpět.');
    const back = await downloaded(() => page.keyboard.press('Control+s'));
    assert.equal(shownField(back.file), shownField(present.file));
    await page.keyboard.press('Escape');
    assert.equal(await page.isHidden('#timeline'), true);
  });

  it("opens the timeline and saves the game's recording from the recording panel's buttons", async () => {
    if (!(await paused())) await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause from the space bar');
    await nextTick();
    assert.equal(await page.isHidden('#timeline'), true);
    await page.click('#timelineButton');
    await page.waitForSelector('#timeline', { state: 'visible' });
    assert.equal(await page.$eval('#timeline', (input) => Number(input.max) > 0 && input.value === input.max), true);
    await page.click('#timelineButton');
    await page.waitForSelector('#timeline', { state: 'hidden' });

    const recording = await downloaded(() => page.click('#saveRecordingButton'));
    assert.match(recording.name, /^granulix-\d{4}-\d\d-\d\d-\d{6}\.granulix-zaznam$/);
    await statusSays(`Záznam hry uložen do ${recording.name}`);
    // The buttons took no focus: the keys are still the kit's.
    const field = await downloaded(() => page.keyboard.press('Control+s'));
    assert.equal(native(`replay ${recording.file}\ntick\ndump\n`), shownField(field.file));
    assert.deepEqual(problems, []);
  });

  it('plays a recording faster and holds it on the replay bar, each tick the runner\'s, until taken over', async () => {
    const recording = path.join(artifacts, 'runner-long.granulix-zaznam');
    const kLength = 6000;
    // A basin; sand, and a cloud raining water into it; midway oil poured in and set on fire: inputs
    // between the ticks too.
    native(
      `rect 20 280 400 290 1\nrect 20 180 30 280 1\nrect 390 180 400 280 1\n` +
        `select 2\nradius 4\nmove 120 60\npress left\nbrush 20\nmove 180 70\nbrush 20\nrelease\ntick 300\n` +
        `rain 30\nselect 7\nmove 250 40\npress right\nbrush 5\nrelease\ntick 2700\n` +
        `rect 250 100 330 115 3\ntick 150\nselect 4\nmove 330 238\npress left\nbrush 3\nrelease\ntick 2850\n` +
        `record ${recording}\n`,
    );
    const bar = page.getByRole('group', { name: 'Přehrávání záznamu' });
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Control+o')]);
    await chooser.setFiles(recording);
    await statusSays('Přehrává se záznam runner-long.granulix-zaznam (vlastní tah ho převezme)');
    await bar.waitFor({ state: 'visible' });
    const pressed = (name) => page.getByRole('button', { name, exact: true }).getAttribute('aria-pressed');
    assert.equal(await pressed('×1'), 'true', 'a recording starts at its own speed');
    assert.equal(await pressed('×8'), 'false');

    // P holds the replay: it stands still at its tick.
    await page.keyboard.press('p');
    assert.equal(await pressed('Zastavit přehrávání, nebo v něm pokračovat (P)'), 'true');
    await nextTick();
    const start = await replayPosition();
    const still = await surfaceHash();
    await wait(300);
    await nextTick();
    assert.deepEqual(await replayPosition(), start, 'the held replay went on');
    assert.equal(await surfaceHash(), still, 'the held replay changed the field');
    assert.equal(start.length, kLength);

    // ×8: eight ticks a frame, every one of them played.
    await page.getByRole('button', { name: '×8', exact: true }).click();
    await page.keyboard.press('p');
    await until(replayPosition, (at) => at.played >= start.played + 160, 'the replay at ×8');
    await page.keyboard.press('p');
    await nextTick();
    const atEight = await replayPosition();
    await shot('17-replay-x8-held');
    assert.equal((atEight.played - start.played) % 8, 0, `from ${start.played} to ${atEight.played} at ×8`);
    assert.deepEqual(
      await comparedWithReplayAt(recording, atEight.played),
      { differing: 0, size: [kWidth, kHeight] },
      `at tick ${atEight.played}, played at ×8, the field looks other than the runner drew it`,
    );

    // R takes the next speed, the fastest; the space bar presses the bar's button Tab has reached.
    await page.keyboard.press('r');
    assert.equal(await pressed('Přehrávat co nejrychleji (R)'), 'true');
    await page.focus('#replayHold');
    await page.keyboard.press(' ');
    await until(replayPosition, (at) => at.played >= atEight.played + 600, 'the replay as fast as it goes');
    await page.keyboard.press(' ');
    await nextTick();
    const atMost = await replayPosition();
    assert.ok(atMost.played < kLength, 'the replay played out before it was held');
    await shot('18-replay-max-held');
    assert.deepEqual(
      await comparedWithReplayAt(recording, atMost.played),
      { differing: 0, size: [kWidth, kHeight] },
      `at tick ${atMost.played}, played as fast as it goes, the field looks other than the runner drew it`,
    );
    assert.equal(await bar.isVisible(), true, 'the space bar on the bar took the game over');

    // "Převzít": the game is the player's from that tick; the bar goes, and the keys are the game's.
    const held = await surfaceHash();
    await page.getByRole('button', { name: 'Převzít' }).click();
    await page.waitForSelector('#replayBar', { state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
    await until(surfaceHash, (hash) => hash !== held, 'the game going on after the take-over');
    await shot('19-replay-taken-over');
    if (!(await paused())) await page.keyboard.press(' ');
    await until(paused, (held) => held, 'the pause from the space bar');
    await nextTick();
    const game = await downloaded(() => page.keyboard.press('Control+Shift+S'));
    const field = await downloaded(() => page.keyboard.press('Control+s'));
    // The page's recording: the runner's up to the take-over, then the player's own frames.
    assert.equal(native(`replay ${game.file}\ntick\ndump\n`), shownField(field.file));
    const frameAt = (file) => native(`replay ${file} ${atMost.played}\nframehash\n`);
    assert.equal(frameAt(game.file), frameAt(recording));

    // Opened again, the recording plays from its start at its own speed, and the game's pause key takes
    // it over, as ever.
    await page.setInputFiles('#fieldChooser', recording);
    await statusSays('Přehrává se záznam runner-long.granulix-zaznam (vlastní tah ho převezme)');
    await bar.waitFor({ state: 'visible' });
    assert.equal(await pressed('×1'), 'true');
    assert.equal(await pressed('Zastavit přehrávání, nebo v něm pokračovat (P)'), 'false');
    assert.ok((await replayPosition()).played < atMost.played);
    await page.keyboard.press(' ');
    await page.waitForSelector('#replayBar', { state: 'hidden' });
    assert.deepEqual(problems, []);
  });

  it('holds up under a drag far outside and a resize mid-stroke', async () => {
    // The field runs, so that it goes on changing after the stroke (undo leaves the pause as it is).
    if (await paused()) await page.keyboard.press(' ');
    await until(paused, (held) => !held, 'going on from the space bar');
    await page.click('#SpeedButton1');
    const start = await pointOf(100, 150);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    for (const [x, y] of [
      [-100000, -100000],
      [5e7, 3e7],
      [-1e9, 4e9],
      [start.x, start.y],
    ])
      await page.mouse.move(x, y);
    await wait(100);
    // A phone's screen, mid-stroke: three screen pixels to a CSS pixel.
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await wait(100);
    const target = await pointOf(60, 120);
    await page.mouse.move(target.x, target.y);
    await nextFrames();
    await page.mouse.up();
    const wall = await until(
      () => colourCount(kWall, { x0: 58, y0: 118, x1: 62, y1: 122 }),
      (c) => c.count >= 5,
      'the stroke after the resize',
    );
    // Taken through the protocol: Playwright's own screenshot would put its viewport back first.
    const phone = await cdp.send('Page.captureScreenshot', { format: 'png' });
    await writeFile(path.join(artifacts, '09-phone.png'), Buffer.from(phone.data, 'base64'));
    assert.ok(wall.count >= 5, 'the stroke did not follow the cursor after the resize');
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('DXDraw1').getBoundingClientRect();
      const beside = document.getElementById('panels-beside').getBoundingClientRect();
      return {
        canvasRight: canvas.right,
        canvasWidth: canvas.width,
        canvasBottom: canvas.bottom,
        paletteTop: beside.top,
        pageWidth: document.documentElement.scrollWidth,
      };
    });
    assert.ok(layout.canvasRight <= 390, `the surface is ${layout.canvasRight} px wide`);
    // Whole screen pixels per cell: 425 cells on 2 x 425 of the phone's 3 x 390 screen pixels.
    assert.equal(Math.round(layout.canvasWidth * 3), 2 * 425);
    assert.ok(layout.paletteTop >= layout.canvasBottom, 'the palette does not wrap below the surface');
    assert.ok(layout.pageWidth <= 390, `the page is ${layout.pageWidth} px wide`);
    const frames = await surfaceHash();
    await until(surfaceHash, (hash) => hash !== frames, 'the field after the stroke');
    assert.deepEqual(problems, []);
  });
});

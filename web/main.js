// The page: the window's controls built from the module's tables, its events turned into calls of the
// core's input API, and the surface shown straight from the module's memory.
import createGranulix from './granulix.js';
import { FrameClock } from './frame_clock.js';
import { TouchGestures } from './touch_gestures.js';
import { PlayerKit } from './player_kit.js';
import { ReplayBar } from './replay_bar.js';
import { element, picture } from './elements.js';

// Cursor positions handed to the core stay within this: far beyond the grid, well inside 32 bits.
const kFarthest = 1000000;
const kLeft = 0;
const kMiddle = 1;
const kRight = 2;

const module = await createGranulix();
if (!module._granulix_start()) throw new Error('Granulix: not enough memory for the field');
const controls = JSON.parse(module.UTF8ToString(module._granulix_controls()));
const width = module._granulix_surface_width();
const height = module._granulix_surface_height();

const canvas = document.getElementById('DXDraw1');
const context = canvas.getContext('2d', { alpha: false });
const info = document.getElementById('info');
const frameRate = document.getElementById('Label1');
canvas.width = width;
canvas.height = height;

// The tool bar: the brush (always held), a separator, the brush sizes (exactly one held), the read-outs,
// a separator and the kit's buttons.
const brushSizeButtons = [];
function buildToolBar() {
  const bar = document.getElementById('tool-buttons');
  const brush = element('button', 'tool-button held');
  brush.id = 'ToolButton1';
  brush.append(picture(controls.brushPicture, 16));
  bar.append(brush, element('span', 'separator'));
  for (const row of controls.brushSizes) {
    const button = element('button', 'tool-button');
    button.id = row.name;
    button.title = row.hint;
    button.append(picture(row.picture, 16));
    button.addEventListener('mousedown', (event) => event.preventDefault()); // the keys keep their focus
    button.addEventListener('click', () => {
      module._granulix_radius(row.radius);
      showPicks();
    });
    brushSizeButtons.push(button);
    bar.append(button);
  }
  frameRate.textContent = controls.frameRateStartText;
  frameRate.addEventListener('click', (event) => {
    if (event.button === kLeft) module._granulix_click_label();
  });
  // The window's separator after the read-outs.
  document.getElementById('kit-buttons').before(element('span', 'separator'));
}

// The palette: the window's panels with their buttons in their places, beside the surface or below it.
function buildPalette() {
  const slider = document.getElementById('ScrollBar1');
  const panels = new Map();
  for (const row of controls.panels) {
    const panel = element('div', 'control panel');
    panel.id = row.name;
    panel.style.width = `${row.width}px`;
    panel.style.height = `${row.height}px`;
    const beside = row.left >= width; // the window's panels right of the surface
    document.getElementById(beside ? 'panels-beside' : 'panels-below').append(panel);
    panels.set(row.name, panel);
  }
  for (const row of controls.buttons) {
    const button = element('button', 'speed-button');
    paletteButtons.push({ button, row });
    button.id = row.name;
    button.title = row.hint;
    if (!row.pause) button.dataset.material = row.material;
    button.style.left = `${row.left}px`;
    button.style.top = `${row.top}px`;
    button.style.width = button.style.height = `${controls.buttonSize}px`;
    if (row.picture) button.append(picture(row.picture, controls.pictureSize));
    else button.textContent = row.caption;
    button.hidden = !row.visible;
    button.addEventListener('mousedown', (event) => event.preventDefault()); // the keys keep their focus
    button.addEventListener('click', (event) => {
      if (event.button !== kLeft) return;
      if (row.pause) module._granulix_toggle_pause();
      else module._granulix_select(row.material);
    });
    if (row.name === controls.flowerButton) {
      // A right press gives "Kytka" its second picture, for good; it selects nothing.
      button.addEventListener('mousedown', (event) => {
        if (event.button === kRight) button.querySelector('img').src = controls.alternativeFlowerPicture;
      });
    }
    panels.get(row.panel).append(button);
  }
  panels.get(slider.dataset.panel).append(slider);
  slider.addEventListener('input', () => module._granulix_rain(Number(slider.value)));
  // Moved with the mouse, the slider gives the keys back to the kit (→ steps, the space bar pauses).
  slider.addEventListener('pointerup', () => slider.blur());
  // The window has no menus: none on its controls either.
  document.getElementById('wd_main').addEventListener('contextmenu', (event) => event.preventDefault());
}

// The surface scaled by the largest whole number of screen pixels per cell that fits: beside the
// palette when the viewport is wide enough, else above it with the palette wrapping below.
function fitSurface() {
  const ratio = window.devicePixelRatio || 1;
  const room = document.documentElement.clientWidth - 16;
  const besideWidth = document.getElementById('panels-beside').offsetWidth + 7;
  const reserved = 33 + 113 + 27 + 16; // tool bar, panels below, status bar, margins
  const tall = Math.max(1, window.innerHeight - reserved);
  const fits = (w) => Math.floor(Math.min((w * ratio) / width, (tall * ratio) / height));
  let scale = fits(room - besideWidth);
  if (scale < Math.ceil(ratio)) scale = Math.floor((room * ratio) / width);
  // Narrower than one screen pixel a cell: the surface shrinks to fit, crisp or not.
  const shown = scale >= 1 ? (width * scale) / ratio : Math.max(1, room);
  canvas.style.width = `${shown}px`;
  canvas.style.height = `${(shown * height) / width}px`;
}

// The cell under a point of the page; far-off points stay far off, within 32 bits.
function cellAt(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const clamp = (v) => Math.max(-kFarthest, Math.min(kFarthest, Number.isFinite(v) ? Math.floor(v) : 0));
  return {
    x: clamp(((clientX - box.left) * width) / box.width),
    y: clamp(((clientY - box.top) * height) / box.height),
  };
}

function overSurface(cell) {
  return cell.x >= 0 && cell.x < width && cell.y >= 0 && cell.y < height;
}

let lastMove = null;
function reportMove(cell) {
  lastMove = cell;
  const name = module._granulix_mouse_move(cell.x, cell.y);
  if (name !== 0) info.textContent = module.UTF8ToString(name);
}

// The mouse as the window routes it. A left button held since a press keeps everything for what it was
// pressed on (the surface, a control, or the window's background); otherwise an event goes to what is
// under the cursor. Moves over the surface are reported, and with the left button held since a press on
// the surface, moves anywhere. The surface hears the release of every button pressed on it, wherever the
// cursor is, and the releases that come to it; so does the window's background, which ends painting too.
function watchMouse() {
  let pressedHere = 0; // the buttons (as a bit set) pressed on the surface and not yet released
  let leftHolder = null; // 'surface', 'background' or 'control' while the left button is held
  const bit = (button) => 1 << button;
  const painting = (button) => button === kLeft || button === kMiddle || button === kRight;
  const placeOf = (target) => {
    if (target === canvas) return 'surface';
    if (target instanceof Element && target.closest('.control') !== null) return 'control';
    return 'background';
  };

  canvas.addEventListener('mousedown', (event) => {
    event.preventDefault(); // no middle-button scrolling, no text selection
    if (leftHolder !== null && leftHolder !== 'surface') return; // the left button holds the mouse elsewhere
    if (!painting(event.button)) return;
    pressedHere |= bit(event.button);
    const cell = cellAt(event.clientX, event.clientY);
    const followed = (pressedHere & bit(kLeft)) !== 0 || overSurface(cell);
    if (followed && (lastMove === null || lastMove.x !== cell.x || lastMove.y !== cell.y)) reportMove(cell);
    module._granulix_mouse_down(event.button === kRight ? 1 : 0);
  });
  // Capturing, so that the holder is known before any control sees the press.
  window.addEventListener(
    'mousedown',
    (event) => {
      if (event.button === kLeft) leftHolder = placeOf(event.target);
    },
    true,
  );
  window.addEventListener('mousemove', (event) => {
    // event.buttons uses 1 for the left button: one let go where the page could not see it is forgotten.
    if ((event.buttons & 1) === 0) {
      pressedHere &= ~bit(kLeft);
      leftHolder = null;
    }
    const cell = cellAt(event.clientX, event.clientY);
    if ((pressedHere & bit(kLeft)) !== 0) reportMove(cell);
    else if (leftHolder === null && event.target === canvas && overSurface(cell)) reportMove(cell);
  });
  window.addEventListener('mouseup', (event) => {
    const holder = leftHolder;
    if (event.button === kLeft) leftHolder = null;
    if (!painting(event.button)) return;
    const pressedOnSurface = (pressedHere & bit(event.button)) !== 0;
    pressedHere &= ~bit(event.button);
    const receiver = holder ?? placeOf(event.target);
    if (pressedOnSurface || receiver === 'surface' || receiver === 'background') module._granulix_mouse_up();
  });
}

// Touches on the surface paint; the surface keeps the fingers that came down on it.
const touches = new TouchGestures({
  move: (x, y) => reportMove(cellAt(x, y)),
  down: (right) => module._granulix_mouse_down(right ? 1 : 0),
  up: () => module._granulix_mouse_up(),
});
function watchTouches() {
  const isTouch = (event) => event.pointerType === 'touch';
  canvas.addEventListener('pointerdown', (event) => {
    if (!isTouch(event)) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    touches.down(event.pointerId, event.clientX, event.clientY, performance.now());
  });
  canvas.addEventListener('pointermove', (event) => {
    if (isTouch(event)) touches.move(event.pointerId, event.clientX, event.clientY);
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
    canvas.addEventListener(type, (event) => {
      if (isTouch(event)) touches.up(event.pointerId);
    });
  }
  // No pinch zoom and no scrolling while a finger paints, wherever the other fingers are.
  document.addEventListener(
    'touchmove',
    (event) => {
      if (touches.active) event.preventDefault();
    },
    { passive: false },
  );
}

let pixels = null;
function showSurface() {
  const address = module._granulix_shown_pixels();
  // The view is made again only when the module's memory has grown (which replaces its buffer).
  if (pixels === null || pixels.data.buffer !== module.HEAPU8.buffer || pixels.address !== address) {
    const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, address, width * height * 4);
    pixels = { data: bytes, image: new ImageData(bytes, width, height), address };
  }
  context.putImageData(pixels.image, 0, 0);
}

// The controls show what the World holds: the picked material's button marked, "Pauza" held while
// paused, the brush size held and the slider where the rain threshold is. Read after every frame's work
// and every action of the kit, so that a choice made anywhere, or given back by an undo or a file, shows.
const paletteButtons = [];
function showPicks() {
  const selected = module._granulix_selected();
  const paused = module._granulix_is_paused() !== 0;
  for (const { button, row } of paletteButtons) {
    if (row.pause) button.classList.toggle('held', paused);
    else button.classList.toggle('picked', row.material === selected);
  }
  const radius = module._granulix_brush_radius();
  controls.brushSizes.forEach((row, i) => brushSizeButtons[i].classList.toggle('held', row.radius === radius));
  // Compared with what the slider shows, which the player may have just moved.
  const slider = document.getElementById('ScrollBar1');
  const rain = String(module._granulix_rain_threshold());
  if (slider.value !== rain) slider.value = rain;
}

const clock = new FrameClock();
function animationFrame(now) {
  touches.poll(now);
  const work = clock.frame(now, module._granulix_is_painting() !== 0);
  if (work.stamps > 0) module._granulix_brush(work.stamps);
  showPicks();
  // A recording being played gives the frame as many of its ticks as the replay bar's speed asks for
  // (drawn once); without one, the game's own frame.
  const replayed = replayBar.play(work.tick);
  if (replayed === null ? work.tick : replayed > 0) {
    if (replayed === null) module._granulix_tick();
    kit.followTimeline();
    showSurface();
  }
  if (work.tick) frameRate.textContent = module.UTF8ToString(module._granulix_frame_rate_label(clock.frameRate));
  replayBar.show();
  requestAnimationFrame(animationFrame);
}

// What an action of the kit changed shows at once, paused or not.
function showAll() {
  showSurface();
  showPicks();
}

buildToolBar();
buildPalette();
showPicks();
const replayBar = new ReplayBar({
  module,
  texts: controls.texts,
  keys: controls.kitKeys,
  view: showAll,
  faultDialog: document.getElementById('faultDialog'),
});
const kit = new PlayerKit({
  module,
  controls,
  canvas,
  view: showAll,
  brushSize: (index) => brushSizeButtons[index]?.click(),
  replayStarted: () => replayBar.start(),
});
kit.build();
replayBar.build();
fitSurface();
window.addEventListener('resize', fitSurface);
watchMouse();
watchTouches();
document.body.dataset.ready = 'true';
requestAnimationFrame(animationFrame);

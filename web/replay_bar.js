// The replay bar: shown in the tool bar while a recording opened from a file plays, and only then. It
// holds the replay or lets it go on, sets its speed, shows how far it has played, and hands the game to
// the player ("Převzít"). Holding is the bar's own: the game's pause is a recorded input, and the game's
// keys and the player's strokes still take the game over from the recording, as without the bar.
import { element } from './elements.js';
import { kReplaySpeeds, nextReplaySpeed, playReplayFrame } from './replay_pace.js';
import { replayKeyAction } from './kit_keys.js';

const kSvg = 'http://www.w3.org/2000/svg';

// The hold button's two faces, 16 pixels square: two bars while it plays, a triangle while it is held.
function icon(held) {
  const svg = document.createElementNS(kSvg, 'svg');
  svg.setAttribute('viewBox', '0 0 16 16');
  svg.setAttribute('width', '16');
  svg.setAttribute('height', '16');
  svg.setAttribute('aria-hidden', 'true');
  const shape = document.createElementNS(kSvg, 'path');
  shape.setAttribute('d', held ? 'M4 2 L13 8 L4 14 Z' : 'M3 2 H7 V14 H3 Z M9 2 H13 V14 H9 Z');
  svg.append(shape);
  return svg;
}

// The bar's own words; the rest are the window's replay controls' (the module's texts), which name
// their keys.
const kBarName = 'Přehrávání záznamu';
const kSpeedsName = 'Rychlost přehrávání (R)';
const kPositionHint = 'Přehrané tiky záznamu a jeho délka';
const kFastestCaption = '»'; // as on the window's button

export class ReplayBar {
  // `view` shows what the World holds after the bar changed it (taking over ends a stroke); `keys` are
  // the kit's table of keys, the replay's among them.
  constructor({ module, texts, keys, view, faultDialog }) {
    this.module = module;
    this.texts = texts;
    this.keys = keys;
    this.view = view;
    this.faultDialog = faultDialog;
    this.bar = document.getElementById('replayBar');
    this.held = false;
    this.speed = kReplaySpeeds[0];
    this.shownPosition = '';
  }

  build() {
    const texts = this.texts;
    this.bar.setAttribute('aria-label', kBarName);
    this.holdButton = this.button(texts.replayHold, () => this.act('holdReplay'));
    this.holdButton.id = 'replayHold';
    const speeds = element('span', 'replay-speeds');
    speeds.setAttribute('role', 'group');
    speeds.setAttribute('aria-label', kSpeedsName);
    this.speedButtons = kReplaySpeeds.map((speed) => {
      const fastest = speed === 'max';
      const hint = fastest ? texts.replayFastest : speed === 1 ? texts.replayRealSpeed : texts.replayFaster;
      const button = this.button(hint.replace('%1', speed), () => this.setSpeed(speed));
      button.id = `replaySpeed-${speed}`;
      button.classList.add('text');
      button.textContent = fastest ? kFastestCaption : `×${speed}`;
      if (fastest) button.setAttribute('aria-label', button.title); // "»" says nothing read aloud
      speeds.append(button);
      return { speed, button };
    });
    this.position = element('span', 'read-out');
    this.position.id = 'replayPosition';
    this.position.title = kPositionHint;
    const takeOver = this.button(texts.takeOverHint, () => this.takeOver());
    takeOver.id = 'replayTakeOver';
    takeOver.classList.add('text');
    takeOver.textContent = texts.takeOver;
    this.bar.append(element('span', 'separator'), this.holdButton, speeds, this.position, takeOver);
    this.showControls();
    window.addEventListener('keydown', (event) => this.keyDown(event));
  }

  // A tool button with a hint; a mouse press does not take the keys' focus (the space bar keeps
  // pausing the game), while Tab still reaches it.
  button(hint, click) {
    const button = element('button', 'tool-button');
    button.type = 'button';
    button.title = hint;
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', click);
    return button;
  }

  replaying() {
    return this.module._granulix_is_replaying() !== 0;
  }

  // A recording has just started to play: it plays at its own speed, as every recording starts.
  start() {
    this.held = false;
    this.speed = kReplaySpeeds[0];
    this.showControls();
    this.show();
  }

  keyDown(event) {
    if (this.faultDialog.open || !this.replaying()) return;
    const action = replayKeyAction(this.keys, event);
    if (action === null) return;
    event.preventDefault();
    if (!event.repeat) this.act(action);
  }

  act(action) {
    if (action === 'holdReplay') this.held = !this.held;
    else if (action === 'replaySpeed') this.speed = nextReplaySpeed(this.speed);
    this.showControls();
  }

  setSpeed(speed) {
    this.speed = speed;
    this.showControls();
  }

  takeOver() {
    this.module._granulix_take_over();
    this.view();
    this.show();
  }

  // The recorded ticks of this animation frame, `clockTicks` when the frame clock ticks on it: how many
  // were played, or null when no recording plays it (then the game's own frame comes, which also hands
  // a recording played out to the player).
  play(clockTicks) {
    const m = this.module;
    if (!this.replaying()) return null;
    const left = m._granulix_replay_length() - m._granulix_replay_played();
    if (left <= 0 && !this.held) return null; // held at its end, it waits there too
    return playReplayFrame({
      held: this.held,
      speed: this.speed,
      clockTicks,
      left,
      playTick: () => m._granulix_replay_tick() !== 0,
      now: () => performance.now(),
    });
  }

  // Shown while a recording plays, with how far it has played; called on every animation frame.
  show() {
    const replaying = this.replaying();
    if (this.bar.hidden === replaying) {
      // A button that goes with the bar gives the keys back to the page.
      if (!replaying && this.bar.contains(document.activeElement)) document.activeElement.blur();
      this.bar.hidden = !replaying;
    }
    if (!replaying) return;
    const m = this.module;
    const position = this.texts.replayPosition
      .replace('%1', String(m._granulix_replay_played()))
      .replace('%2', String(m._granulix_replay_length()));
    if (position !== this.shownPosition) {
      this.position.textContent = position;
      this.shownPosition = position;
    }
  }

  showControls() {
    this.holdButton.setAttribute('aria-pressed', String(this.held));
    this.holdButton.replaceChildren(icon(this.held));
    for (const { speed, button } of this.speedButtons)
      button.setAttribute('aria-pressed', String(speed === this.speed));
  }
}

// The player's kit on the page, as in the window: undo, redo, clear and a step, saved fields, screenshots,
// the help, the timeline and saved recordings, from their buttons and from the keys (the kit's table).
// Saving downloads a .granulix file; opening takes one from the file chooser or dropped on the surface.
import {
  cannotOpenText,
  cannotSaveText,
  fieldFileBytes,
  kCannotPack,
  openFieldFile,
  recordingFileBytes,
} from './field_file.js';
import { kitKeyAction } from './kit_keys.js';
import { element, picture } from './elements.js';

// The window's tool buttons are this wide; its recording panel's buttons show pictures this big.
const kToolButtonWidth = 25;
const kPanelPictureSize = 32;
const kRecordingPanel = 'Panel9';

// A file name for now: granulix-2026-12-18-031500 and the extension, as the window names screenshots.
export function stampedName(date, extension) {
  const two = (n) => String(n).padStart(2, '0');
  const day = `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
  const time = `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}`;
  return `granulix-${day}-${time}.${extension}`;
}

// A fault the page did not foresee, with the browser's own words for it.
function unexpected(error) {
  return `nečekaná chyba (${error})`;
}

function download(blob, name) {
  const link = element('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

export class PlayerKit {
  // `view` shows what the World holds after an action (the surface, the picks); `brushSize(index)`
  // presses a brush-size button; `replayStarted()` is told when an opened recording starts to play.
  constructor({ module, controls, canvas, view, brushSize, replayStarted = () => {} }) {
    this.module = module;
    this.controls = controls;
    this.texts = controls.texts;
    this.canvas = canvas;
    this.view = view;
    this.brushSize = brushSize;
    this.replayStarted = replayStarted;
    this.fileWork = Promise.resolve(); // files are opened one after another, never two at once
    this.statusTimer = 0;
    this.status = document.getElementById('statusMessage');
    this.help = document.getElementById('helpOverlay');
    this.faultDialog = document.getElementById('faultDialog');
    this.chooser = document.getElementById('fieldChooser');
    this.timeline = document.getElementById('timeline');
  }

  build() {
    this.buildButtons();
    this.buildHelp();
    // Dragged, the timeline shows the game as it was at that tick; the player's next input goes on
    // from there (the module sees to it).
    this.timeline.addEventListener('input', () => {
      this.module._granulix_timeline_show(Number(this.timeline.value));
      this.view();
    });
    this.timeline.addEventListener('change', () => this.timeline.blur());
    this.faultDialog.querySelector('button').addEventListener('click', () => this.faultDialog.close());
    this.chooser.addEventListener('change', () => {
      const [file] = this.chooser.files;
      this.chooser.value = '';
      if (file) this.open(file);
    });
    // A file dropped anywhere on the page opens, rather than the browser showing it in the tab.
    const page = document.getElementById('wd_main');
    page.addEventListener('dragover', (event) => {
      if (event.dataTransfer && [...event.dataTransfer.types].includes('Files')) event.preventDefault();
    });
    page.addEventListener('drop', (event) => {
      event.preventDefault();
      const [file] = event.dataTransfer ? event.dataTransfer.files : [];
      if (file) this.open(file);
    });
    window.addEventListener('keydown', (event) => this.keyDown(event));
  }

  // The kit's buttons at the tool bar's right, in the window's groups (undo, redo, clear, step | save,
  // open, screenshot | help: a gap between two buttons in the window is a separator here), and the
  // recording's buttons on a panel of their own under the palette's right column, as in the window.
  buildButtons() {
    const bar = document.getElementById('kit-buttons');
    let right = null;
    for (const row of this.controls.kitButtons) {
      if (right !== null && row.left > right) bar.append(element('span', 'separator'));
      right = row.left + kToolButtonWidth;
      bar.append(this.button(element('button', 'tool-button'), row, 16));
    }
    const panel = element('div', 'control recording-panel');
    panel.id = kRecordingPanel;
    for (const row of this.controls.recordingButtons) {
      const button = this.button(element('button', 'panel-button'), row, kPanelPictureSize);
      button.style.left = `${row.left}px`;
      panel.append(button);
    }
    document.getElementById('panels-beside').append(panel);
  }

  button(button, row, pictureSize) {
    button.id = row.name;
    button.title = row.hint;
    button.append(picture(row.picture, pictureSize));
    // A press does not take the keys' focus, so that the space bar keeps pausing.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => this.act(row.action));
    return button;
  }

  buildHelp() {
    const title = element('h2');
    title.textContent = this.texts.helpTitle;
    const table = element('table');
    for (const row of this.controls.help) {
      const line = table.insertRow();
      const keys = element('th');
      keys.textContent = row.keys;
      line.append(keys);
      line.insertCell().textContent = row.what;
    }
    const notes = [this.texts.helpUndoNote, this.texts.helpCloseNote].map((text) =>
      Object.assign(element('p'), { textContent: text }),
    );
    this.help.append(title, table, ...notes);
    this.help.addEventListener('mousedown', (event) => {
      event.preventDefault();
      this.help.hidden = true;
    });
  }

  keyDown(event) {
    if (this.faultDialog.open) return; // the dialog has the keys until it is closed
    const action = kitKeyAction(this.controls.kitKeys, event);
    if (action === null) return;
    // The space bar presses a replay bar's button that Tab has reached, rather than pause the game.
    if (action === 'pause' && event.target instanceof Element && event.target.closest('#replayBar') !== null)
      return;
    // The slider, when the keys move it, keeps its arrows.
    if (event.key === 'ArrowRight' && event.target instanceof HTMLInputElement && event.target.type === 'range')
      return;
    event.preventDefault();
    // A held key repeats the undo, the redo and the step, not what opens or downloads something.
    if (event.repeat && ['help', 'save', 'saveRecording', 'open', 'screenshot', 'timeline'].includes(action))
      return;
    if (typeof action === 'object') return this.brushSize(action.brushSize);
    if (action === 'closeHelp') {
      this.help.hidden = true;
      if (!this.timeline.hidden) this.act('timeline');
      return;
    }
    this.act(action);
  }

  act(action) {
    const m = this.module;
    switch (action) {
      case 'pause':
        m._granulix_toggle_pause();
        break;
      case 'undo':
        this.say(m._granulix_undo() ? this.texts.undone : this.texts.nothingToUndo);
        break;
      case 'redo':
        this.say(m._granulix_redo() ? this.texts.redone : this.texts.nothingToRedo);
        break;
      case 'clear':
        m._granulix_clear();
        this.say(this.texts.cleared);
        break;
      case 'step':
        if (!m._granulix_step()) this.say(this.texts.stepOnlyWhenPaused);
        break;
      case 'save':
        this.save();
        break;
      case 'saveRecording':
        this.save(true);
        break;
      case 'open':
        this.chooser.click();
        break;
      case 'screenshot':
        this.screenshot();
        break;
      case 'help':
        this.help.hidden = !this.help.hidden;
        break;
      case 'timeline':
        // Closed, the field shows the present again, as it was.
        if (!this.timeline.hidden) m._granulix_timeline_present();
        this.timeline.hidden = !this.timeline.hidden;
        this.followTimeline();
        break;
    }
    this.view();
  }

  // The field, or with `recording` the game's recording from its start, as a download.
  async save(recording = false) {
    const name = stampedName(new Date(), recording ? 'granulix-zaznam' : 'granulix');
    if (typeof CompressionStream !== 'function')
      return this.fault(this.texts.cannotSave, cannotSaveText(this.module, name, kCannotPack));
    let bytes;
    try {
      bytes = await (recording ? recordingFileBytes : fieldFileBytes)(this.module);
    } catch (error) {
      return this.fault(this.texts.cannotSave, cannotSaveText(this.module, name, unexpected(error)));
    }
    download(new Blob([bytes], { type: 'application/octet-stream' }), name);
    this.say((recording ? this.texts.recordingSaved : this.texts.saved).replace('%1', name));
  }

  // While the timeline is open and shows the present, its end follows the game; once the player goes on
  // from a moment of the past, it shows the present again.
  followTimeline() {
    if (this.timeline.hidden || this.module._granulix_timeline_showing_past() !== 0) return;
    this.timeline.min = String(this.module._granulix_timeline_first());
    this.timeline.max = String(this.module._granulix_timeline_last());
    this.timeline.value = this.timeline.max;
  }

  // Files open one after another; the fault of each is shown, and closed, before the next is read.
  open(file) {
    this.fileWork = this.fileWork
      .then(async () => {
        const fault = await openFieldFile(this.module, file, this.texts);
        if (fault !== null) return this.fault(this.texts.cannotOpen, fault);
        this.view();
        const replaying = this.module._granulix_is_replaying() !== 0;
        if (replaying) this.replayStarted();
        this.say((replaying ? this.texts.replaying : this.texts.opened).replace('%1', file.name));
      })
      .catch((error) => {
        // Nothing here should throw; if something does, it is shown, and the next file still opens.
        return this.fault(this.texts.cannotOpen, cannotOpenText(this.module, file.name, unexpected(error)));
      });
    return this.fileWork;
  }

  screenshot() {
    const name = stampedName(new Date(), 'png');
    this.canvas.toBlob((blob) => {
      const text = this.texts;
      if (blob === null) return this.fault(text.cannotScreenshot, text.cannotWriteFile.replace('%1', name));
      download(blob, name);
      this.say(this.texts.screenshotSaved.replace('%1', name));
    }, 'image/png');
  }

  say(message) {
    this.status.textContent = message;
    this.status.title = message; // a long name may not fit
    this.status.hidden = false;
    clearTimeout(this.statusTimer);
    this.statusTimer = setTimeout(() => {
      this.status.hidden = true;
    }, this.controls.statusMessageMs);
  }

  // Shows `message` under `title` in the dialog; resolves once the player has closed it.
  async fault(title, message) {
    const dialog = this.faultDialog;
    while (dialog.open) await new Promise((resolve) => dialog.addEventListener('close', resolve, { once: true }));
    dialog.querySelector('h2').textContent = title;
    dialog.querySelector('p').textContent = message;
    dialog.showModal();
    await new Promise((resolve) => dialog.addEventListener('close', resolve, { once: true }));
  }
}

// The window's keys on the page: which of the kit's actions a key press asks for. Keys are told by the
// character they type, as the window tells them, so Ctrl+Z is the key marked Z on any keyboard.

// The kit's actions in the order of the window's KitAction, which the module's tables number.
export const kKitActions = ['undo', 'redo', 'clear', 'step', 'save', 'open', 'screenshot', 'help'];

// The action a keydown asks for: one of kKitActions, 'saveRecording' and 'timeline' (the page's own), 'pause',
// 'closeHelp', { brushSize: index } for the digits 1 to 7, or null for a key the page leaves to the
// browser.
export function kitKeyAction({ key, ctrlKey = false, metaKey = false, shiftKey = false, altKey = false }) {
  if (altKey || typeof key !== 'string') return null;
  const command = ctrlKey || metaKey; // Cmd on a Mac does what Ctrl does elsewhere
  const letter = key.length === 1 ? key.toLowerCase() : key;
  if (command) {
    if (letter === 'z') return shiftKey ? 'redo' : 'undo';
    if (letter === 'y' && !shiftKey) return 'redo';
    if (letter === 's') return shiftKey ? 'saveRecording' : 'save';
    if (letter === 'o' && !shiftKey) return 'open';
    return null;
  }
  // A character may need Shift on some keyboards (the digits on a Czech one); the other keys go without.
  switch (key) {
    case ' ':
      return 'pause';
    case '.':
      return 'step';
  }
  if (key >= '1' && key <= '7' && key.length === 1) return { brushSize: Number(key) - 1 };
  if (shiftKey) return null;
  switch (key) {
    case 't':
    case 'T':
      return 'timeline';
    case 'ArrowRight':
      return 'step';
    case 'Delete':
      return 'clear';
    case 'F12':
      return 'screenshot';
    case 'F1':
      return 'help';
    case 'Escape':
      return 'closeHelp';
  }
  return null;
}

// The replay bar's keys, heard only while a recording plays (else the browser keeps them, as before):
// P holds the replay or lets it go on, R takes the next speed. The game's own keys (the space bar's
// pause among them) still take the game over from the recording.
export function replayKeyAction({ key, ctrlKey = false, metaKey = false, shiftKey = false, altKey = false }) {
  if (ctrlKey || metaKey || shiftKey || altKey || typeof key !== 'string') return null;
  switch (key) {
    case 'p':
    case 'P':
      return 'holdReplay';
    case 'r':
    case 'R':
      return 'replaySpeed';
  }
  return null;
}

// The help's rows for them, after the row of the key that opens a recording.
export const kReplayHelpAfter = 'Ctrl+O';
export const kReplayHelpRows = [
  { keys: 'P', what: 'při přehrávání záznamu: zastavit, nebo pokračovat' },
  { keys: 'R', what: 'při přehrávání záznamu: rychlost ×1, ×2, ×4, ×8, co nejrychleji' },
];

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

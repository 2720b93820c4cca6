// The window's keys on the page: which of the kit's actions a key press asks for, by the kit's table
// (the module's controls.kitKeys: per action its keys, each a KeyboardEvent.key with Ctrl and Shift).
// Keys are told by the character they type, as the window tells them, so Ctrl+Z is the key marked Z on
// any keyboard; Cmd on a Mac does what Ctrl does elsewhere.

function matches(binding, key, command, shiftKey) {
  if (binding.ctrl !== command) return false;
  if (key.length !== 1) return key === binding.key && shiftKey === binding.shift;
  if (key.toLowerCase() !== binding.key) return false; // Caps Lock gives the capital
  // A character other than a letter may need Shift on some keyboards (the digits on a Czech one).
  const letter = key.toLowerCase() !== key.toUpperCase();
  return shiftKey === binding.shift || (!command && !letter);
}

// The action of the first row of `bindings` that `replaying` picks out whose keys hold the event's key:
// the row's action, or { [action]: index } for a row whose every key is an action of its own.
function actionOf(bindings, replaying, { key, ctrlKey = false, metaKey = false, shiftKey = false, altKey = false }) {
  if (altKey || typeof key !== 'string' || key.length === 0) return null;
  const command = ctrlKey || metaKey;
  for (const row of bindings) {
    if (row.replaying !== replaying) continue;
    const index = row.keys.findIndex((binding) => matches(binding, key, command, shiftKey));
    if (index >= 0) return row.perKey ? { [row.action]: index } : row.action;
  }
  return null;
}

// The action a keydown asks for: 'undo', 'pause', 'closeHelp', { brushSize: index } for the digits 1 to
// 7 and so on, or null for a key the page leaves to the browser.
export function kitKeyAction(bindings, event) {
  return actionOf(bindings, false, event);
}

// The replay bar's keys, heard only while a recording plays (else the browser keeps them, as before):
// P holds the replay or lets it go on, R takes the next speed. The game's own keys (the space bar's
// pause among them) still take the game over from the recording.
export function replayKeyAction(bindings, event) {
  return actionOf(bindings, true, event);
}

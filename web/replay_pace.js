// How many of a recording's ticks an animation frame plays, for the speed the replay bar is set to.
// Every tick is played, in order, at every speed: a faster replay plays more of them between two
// pictures, never other ones, so the field after N ticks is the same whatever the speed.

// Recorded ticks per tick of the frame clock (one every 30 ms, as the game's own frames), and 'max'.
export const kReplaySpeeds = [1, 2, 4, 8, 'max'];

// At 'max', the time an animation frame may spend on ticks: of the 16.7 ms a 60 Hz display gives a
// frame, the rest is left to drawing the field and to the browser's own work.
export const kFastestFrameBudgetMs = 10;

// Plays the recorded ticks of one animation frame and gives how many it played.
// - held: the replay stands still; nothing is played.
// - speed: one of kReplaySpeeds. A number plays that many ticks on a frame the frame clock ticks on
//   (`clockTicks`), none on the frames between. 'max' plays on every animation frame, at least one tick,
//   and then one more while the time the ticks so far took on average still fits the budget.
// - left: the recorded ticks not yet played; no more than these are played.
// - playTick(): plays one; false when it could not (the module stopped the replay meanwhile).
// - now(): a clock in ms (performance.now on the page).
export function playReplayFrame({ held, speed, clockTicks, left, playTick, now, budgetMs = kFastestFrameBudgetMs }) {
  if (held || !(left > 0)) return 0;
  if (speed !== 'max') {
    if (!clockTicks) return 0;
    let played = 0;
    while (played < Math.min(speed, left) && playTick()) ++played;
    return played;
  }
  const start = now();
  let played = 0;
  while (played < left && playTick()) {
    ++played;
    const spent = now() - start;
    if (spent + spent / played > budgetMs) break;
  }
  return played;
}

// The speed after `speed`, round to ×1 again after 'max'.
export function nextReplaySpeed(speed) {
  const at = kReplaySpeeds.indexOf(speed);
  return kReplaySpeeds[(at + 1) % kReplaySpeeds.length];
}

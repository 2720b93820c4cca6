// The window's two timers, driven by the page's animation frames: a tick at most every 30 ms, and while
// a button is held a brush stamp for every millisecond that has passed. An animation frame never does
// more than one frame's work, however long the page was away (a hidden tab gets no animation frames).

export const kFrameIntervalMs = 30;
export const kBrushIntervalMs = 1;
// The stamps one animation frame may make up for: a display refreshing 30 times a second waits ~33 ms.
export const kMostStampsPerFrame = 33;

// Ticks per second, from the times of the ticks, as the window measures them: a window of about a
// second opens at a tick; the ticks after it, up to the one that closes it, give the rate.
export class FrameRateMeter {
  static windowMs = 1000;

  constructor() {
    this.windowStart = -1;
    this.events = 0;
    this.rate = 0;
  }

  count(nowMs) {
    if (this.windowStart < 0 || nowMs < this.windowStart) {
      this.windowStart = nowMs;
      this.events = 0;
      return;
    }
    ++this.events;
    const elapsed = nowMs - this.windowStart;
    if (elapsed < FrameRateMeter.windowMs) return;
    this.rate = Math.floor((this.events * FrameRateMeter.windowMs + Math.floor(elapsed / 2)) / elapsed);
    this.windowStart = nowMs;
    this.events = 0;
  }
}

export class FrameClock {
  constructor() {
    this.lastTick = null; // no tick yet
    this.brushFrom = null; // when the brush timer's next interval began; null while no button is held
    this.meter = new FrameRateMeter();
  }

  // The work of the animation frame at `now` (ms): how many brush stamps, and whether to tick.
  // `painting` says whether a button is held on the surface.
  frame(now, painting) {
    let stamps = 0;
    if (!painting) {
      this.brushFrom = null;
    } else if (this.brushFrom === null || now < this.brushFrom) {
      this.brushFrom = now; // the timer starts with the press: its first event comes an interval later
    } else {
      stamps = Math.floor((now - this.brushFrom) / kBrushIntervalMs);
      if (stamps > kMostStampsPerFrame) {
        // Away too long: the stamps missed meanwhile are dropped, as the window's timer drops them.
        stamps = kMostStampsPerFrame;
        this.brushFrom = now;
      } else {
        this.brushFrom += stamps * kBrushIntervalMs;
      }
    }
    // The clock can go back (a page restored from the back-forward cache): that starts a new rhythm.
    const tick = this.lastTick === null || now - this.lastTick >= kFrameIntervalMs || now < this.lastTick;
    if (tick) {
      this.lastTick = now;
      this.meter.count(now);
    }
    return { stamps, tick };
  }

  get frameRate() {
    return this.meter.rate;
  }
}

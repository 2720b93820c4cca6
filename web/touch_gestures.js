// Touches on the surface as mouse buttons: one finger paints as the left button; a second finger, or one
// finger held still for a while, paints clouds as the right button; lifting the last finger releases.
// The brush follows the fingers' centre.

export const kLongPressMs = 500;
// A finger that strays this far (CSS pixels) from where it came down is drawing, not pressing long.
export const kLongPressSlop = 10;

export class TouchGestures {
  // `mouse` receives move(x, y) in CSS pixels of the page, down(rightButton) and up().
  constructor(mouse) {
    this.mouse = mouse;
    this.fingers = new Map(); // id -> {x, y}
    this.longPress = null; // {id, x, y, due} while a single finger may still become a long press
    this.clouds = false;
  }

  get active() {
    return this.fingers.size > 0;
  }

  centre() {
    let x = 0;
    let y = 0;
    for (const finger of this.fingers.values()) {
      x += finger.x;
      y += finger.y;
    }
    return { x: x / this.fingers.size, y: y / this.fingers.size };
  }

  down(id, x, y, now) {
    this.fingers.set(id, { x, y });
    const { x: cx, y: cy } = this.centre();
    this.mouse.move(cx, cy);
    if (this.fingers.size === 1) {
      this.clouds = false;
      this.longPress = { id, x, y, due: now + kLongPressMs };
      this.mouse.down(false);
    } else {
      this.longPress = null;
      if (!this.clouds) {
        this.clouds = true;
        this.mouse.down(true);
      }
    }
  }

  move(id, x, y) {
    const finger = this.fingers.get(id);
    if (finger === undefined) return;
    finger.x = x;
    finger.y = y;
    const lp = this.longPress;
    if (lp !== null && lp.id === id && Math.hypot(x - lp.x, y - lp.y) > kLongPressSlop) this.longPress = null;
    const { x: cx, y: cy } = this.centre();
    this.mouse.move(cx, cy);
  }

  // A finger lifted, or taken away by the browser (a cancelled touch).
  up(id) {
    if (!this.fingers.delete(id)) return;
    if (this.longPress !== null && this.longPress.id === id) this.longPress = null;
    if (this.fingers.size === 0) {
      this.clouds = false;
      this.mouse.up();
    } else {
      const { x, y } = this.centre();
      this.mouse.move(x, y);
    }
  }

  // Called from time to time (every animation frame): a finger held still long enough turns to clouds.
  poll(now) {
    const lp = this.longPress;
    if (lp === null || now < lp.due) return;
    this.longPress = null;
    if (this.fingers.size === 1 && this.fingers.has(lp.id) && !this.clouds) {
      this.clouds = true;
      this.mouse.down(true);
    }
  }
}

// Touches on the game: a tap is one press of a key, a long press opens a
// menu. The touches are the page's own (no scrolling, no zoom, no mouse
// events made from them), so every tap counts once, however quick.
'use strict';

// Calls `tap()` for every finger lifted before `longMs`, and `longPress(x, y)`
// (client pixels) once a finger has stayed down that long.
function BompTouch(target, { tap, longPress, longMs = 500 }) {
  const down = new Map();  // touch identifier -> its long-press timer, or null once fired

  target.addEventListener('touchstart', (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const { clientX, clientY } = t;
      down.set(t.identifier, setTimeout(() => {
        down.set(t.identifier, null);
        longPress(clientX, clientY);
      }, longMs));
    }
  }, { passive: false });

  const lift = (e, counts) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (!down.has(t.identifier)) continue;
      const timer = down.get(t.identifier);
      down.delete(t.identifier);
      if (timer === null) continue;  // it was a long press
      clearTimeout(timer);
      if (counts) tap();
    }
  };
  target.addEventListener('touchend', (e) => lift(e, true), { passive: false });
  target.addEventListener('touchcancel', (e) => lift(e, false), { passive: false });

  return {
    // Whether a finger is down: the browser's own long-press menu is not
    // wanted then.
    active: () => down.size > 0,
  };
}

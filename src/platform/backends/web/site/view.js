// The window's picture in the page: the canvas, painted only where the
// backend says the picture changed and only at an animation frame that
// something asked for; the caret over it; the canvas's size on the page;
// and the frames the game's short sleeps wait for.
'use strict';

// The view of `canvas`; `heap()` gives the module's memory, `room()` the
// page's size left for the canvas ({width, height}, CSS pixels).
function BompView(canvas, heap, room) {
  // Opaque: every pixel the game draws is, and the browser composes an
  // opaque canvas without blending it with the page under it.
  const context = canvas.getContext('2d', { alpha: false });
  // Past this many boxes waiting for a frame, they are painted as one.
  const mostBoxes = 64;
  // Boxes waiting for a frame are joined where their union covers at most
  // this many pixels more than they do: each put costs about as much.
  const joinSlack = 4096;
  let source = null;  // {ptr, width, height}: the picture handed over last
  let image = null;   // an ImageData over the source, while the memory stays
  let boxes = [];     // [x, y, width, height], waiting for the next frame
  let caret = null, caretOn = true, caretShown = null;
  let asked = false;
  let framing = false;  // in a frame, before its painting: what is handed over now is painted in it
  let atFrame = [];     // what waits for the next frame (atFrame)

  function ask() {
    if (!asked && !framing) {
      asked = true;
      requestAnimationFrame(frame);
    }
  }

  function imageOfSource() {
    const buffer = heap().buffer;
    const { ptr, width, height } = source;
    if (!image || image.data.buffer !== buffer || image.data.byteOffset !== ptr || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(buffer, ptr, width * height * 4), width, height);
    }
    return image;
  }

  // What waits for the frame runs first (the game's sleeps: the module runs
  // in them and hands its picture over), then the frame is painted.
  function frame() {
    asked = false;
    const waiting = atFrame;
    atFrame = [];
    framing = true;
    try {
      for (const callback of waiting) callback();
    } finally {
      framing = false;
    }
    paintNow();
  }

  // A hidden page gets no frames, nor does a page in a frame of another
  // page while it is out of sight: what waits for one is called at once
  // (and waits otherwise, see framesCome).
  let inSight = true;
  function noFrames() {
    const waiting = atFrame;
    atFrame = [];
    for (const callback of waiting) callback();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') noFrames();
  });
  // Only a page inside another's frame loses its frames to scrolling: a
  // page of its own has them while it is shown, wherever the canvas is, and
  // is spared the observer's work at every frame.
  if (window.top !== window) {
    new IntersectionObserver((entries) => {
      inSight = entries[entries.length - 1].isIntersecting;
      if (!inSight) noFrames();
    }).observe(canvas);
  }

  const area = ([, , w, h]) => w * h;
  function union([ax, ay, aw, ah], [bx, by, bw, bh]) {
    const x = Math.min(ax, bx), y = Math.min(ay, by);
    return [x, y, Math.max(ax + aw, bx + bw) - x, Math.max(ay + ah, by + bh) - y];
  }

  // The boxes joined where that costs few pixels more: the hand-overs of
  // two ticks between two frames mostly cover the same places.
  function joined(list) {
    const out = [];
    for (let box of list) {
      for (let i = 0; i < out.length;) {
        const both = union(out[i], box);
        if (area(both) <= area(out[i]) + area(box) + joinSlack) {
          box = both;
          out[i] = out[out.length - 1];
          out.pop();
          i = 0;
        } else {
          ++i;
        }
      }
      out.push(box);
    }
    return out;
  }

  // Puts the waiting boxes into the canvas, and the caret over them: the
  // box under the caret last drawn is put again, which takes it away.
  function paintNow() {
    if (!source) return;
    const picture = imageOfSource();
    const put = joined(boxes);
    boxes = [];
    if (caretShown) put.push([caretShown.x, caretShown.y, caretShown.w, caretShown.h]);
    for (const [x, y, w, h] of put) context.putImageData(picture, 0, 0, x, y, w, h);
    caretShown = caret && caretOn ? caret : null;
    if (caretShown) {
      context.globalCompositeOperation = 'difference';
      context.fillStyle = '#fff';
      context.fillRect(caretShown.x, caretShown.y, caretShown.w, caretShown.h);
      context.globalCompositeOperation = 'source-over';
    }
    // When the first picture was shown, from the page's start (for measurements).
    if (!document.body.dataset.firstFrameMs) document.body.dataset.firstFrameMs = performance.now().toFixed(1);
  }

  // Whole factors while one fits, else the largest scale that fits (and
  // always that in fullscreen). Nearest neighbour where the screen's pixels
  // are whole multiples of the picture's, or small enough beside them not
  // to show their unevenness; smoothed elsewhere, so that no line of one
  // pixel drops out of a picture made smaller.
  function fit() {
    const full = document.fullscreenElement != null;
    const { width, height } = full ? { width: innerWidth, height: innerHeight } : room();
    const largest = Math.min(width / canvas.width, height / canvas.height);
    const factor = full || largest < 1 ? largest : Math.floor(largest);
    canvas.style.width = canvas.width * factor + 'px';
    canvas.style.height = canvas.height * factor + 'px';
    const device = factor * (window.devicePixelRatio || 1);
    const whole = Math.abs(device - Math.round(device)) < 0.01;
    canvas.style.imageRendering = whole || device >= 3 ? 'pixelated' : 'auto';
    return factor;
  }

  let blinkMs = 0, blinking = 0;

  // The caret's blink starts anew, shown first, or stops.
  function blink(on) {
    clearInterval(blinking);
    caretOn = true;
    blinking = on && blinkMs > 0 ? setInterval(() => {
      caretOn = !caretOn;
      ask();
    }, blinkMs) : 0;
  }

  return {
    fit,
    // The caret's blink: shown, then hidden, for `ms` each.
    setBlink(ms) {
      blinkMs = ms;
    },
    // A new window of width x height.
    open(width, height) {
      canvas.width = width;
      canvas.height = height;
      source = null;
      image = null;
      boxes = [];
      caretShown = null;
      fit();
    },
    // The backend's hand-over: the picture at `ptr` and the boxes of it
    // that changed, four numbers each.
    paint(ptr, width, height, changed) {
      source = { ptr, width, height };
      for (let i = 0; i + 3 < changed.length; i += 4) boxes.push([changed[i], changed[i + 1], changed[i + 2], changed[i + 3]]);
      if (boxes.length > mostBoxes) {
        let [x0, y0, x1, y1] = [width, height, 0, 0];
        for (const [x, y, w, h] of boxes) {
          x0 = Math.min(x0, x); y0 = Math.min(y0, y); x1 = Math.max(x1, x + w); y1 = Math.max(y1, y + h);
        }
        boxes = [[x0, y0, x1 - x0, y1 - y0]];
      }
      ask();
    },
    // Whether animation frames come: the page is shown and the canvas in sight.
    framesCome() {
      return inSight && document.visibilityState !== 'hidden';
    },
    // Calls `callback` at the next animation frame, before it is painted
    // (at once if frames stop coming before that frame).
    atFrame(callback) {
      atFrame.push(callback);
      if (!asked) {
        asked = true;
        requestAnimationFrame(frame);
      }
    },
    // As in the desktop's window: a caret placed shows at once and blinks
    // from then on; a hidden one stops blinking, so a screen without a
    // caret wakes the page for none.
    setCaret(shown, x, y, w, h) {
      const was = caret;
      caret = shown ? { x, y, w, h } : null;
      blink(caret !== null);
      if (JSON.stringify(was) !== JSON.stringify(caret) || (caret && !caretShown)) ask();
    },
    // The window goes: its last picture stays, painted now, without the
    // caret; the memory behind it may go.
    close() {
      caret = null;
      blink(false);
      paintNow();
      source = null;
      image = null;
    },
  };
}

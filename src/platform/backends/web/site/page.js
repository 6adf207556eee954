// The page around the game: it starts the WebAssembly module, serves the web
// backend (src/platform/backends/web/web_platform.cpp reaches it as Module.page) and,
// with ?input=SCRIPT[&score=TABLE], runs a headless session instead and shows
// its results in the page.
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const headless = params.has('input');
  const home = '/home/web_user';
  const workDir = home + '/bomp';
  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const keys = $('keys');
  const status = $('status');
  let module = null;

  // Event kinds of the backend's records.
  const EV = { keyDown: 1, keyUp: 2, text: 3, buttonPress: 4, doubleClick: 5, focusIn: 6, focusOut: 7,
               close: 8, command: 9 };
  // kept: a key the page keeps for itself, which the module only notes.
  const MOD = { shift: 1, ctrl: 2, alt: 4, kept: 8 };

  function log(text) {
    $('log').textContent += text + '\n';
    console.log(text);
  }

  function base64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }

  // Files every run finds: the fonts, and the machine-wide settings that name
  // the error-text library (built in).
  function installFiles(FS, fonts) {
    FS.mkdirTree('/fonts');
    FS.writeFile('/fonts/bomp-mincho.ttf', fonts[0]);
    FS.writeFile('/fonts/bomp-gothic.ttf', fonts[1]);
    FS.mkdirTree('/etc/xdg/bomp');
    FS.writeFile('/etc/xdg/bomp/runtime.ini', '[Environment]\nErrorTextDirectory=/usr/lib/bomp\n');
  }

  // ---- The window: canvas, caret, scaling (view.js) -------------------------
  // The room the page leaves the canvas: the viewport less the lines below it.
  function room() {
    let below = 0;
    for (const id of ['bar', 'storage-note', 'hint']) below += $(id).getBoundingClientRect().height;
    return { width: document.documentElement.clientWidth, height: window.innerHeight - below };
  }
  const view = BompView(canvas, () => module.HEAPU8, room);
  let shown = false;  // whether the game's window is there

  // ---- Events ---------------------------------------------------------------
  const queue = [];
  let waiter = null;

  // `number` is a mouse button or a command; a key's event carries the
  // browser's key value and code, which the module turns into the Windows
  // keyboard's events; a text event carries its text as `key`.
  function push(kind, number = 0, x = 0, y = 0, modifiers = 0, key = '', code = '') {
    if (headless || !shown) return;
    queue.push({ kind, number, x, y, modifiers, key, code });
    if (waiter) {
      const wake = waiter;
      waiter = null;
      wake();
    }
  }

  function modifiersOf(e) {
    return (e.shiftKey ? MOD.shift : 0) | (e.ctrlKey ? MOD.ctrl : 0) | (e.altKey ? MOD.alt : 0);
  }

  function pushKey(kind, e, kept = false) {
    push(kind, 0, 0, 0, modifiersOf(e) | (kept ? MOD.kept : 0), e.key, e.code);
  }

  // Keys left to the browser: reload, fullscreen and its tools.
  function browserKey(e) {
    return ['F5', 'F11', 'F12'].includes(e.key) || (e.ctrlKey && e.shiftKey && e.key === 'I') ||
      (e.ctrlKey && (e.key === 'r' || e.key === 'R'));
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      $('stage').requestFullscreen().catch((e) => log('fullscreen: ' + e));
    }
  }

  let composing = false;

  function onKeyDown(e) {
    if ($('box').open || !shown) return;
    if (!$('menu').hidden) {
      menuKey(e);
      return;
    }
    if (composing || e.isComposing || e.keyCode === 229) return;
    if (e.altKey && e.key === 'Enter') {
      e.preventDefault();
      toggleFullscreen();
      pushKey(EV.keyDown, e, true);
      return;
    }
    if (browserKey(e)) {
      pushKey(EV.keyDown, e, true);
      return;
    }
    e.preventDefault();
    pushKey(EV.keyDown, e);
  }

  function onKeyUp(e) {
    if ($('box').open || !shown || composing) return;
    const kept = browserKey(e);
    if (!kept) e.preventDefault();
    pushKey(EV.keyUp, e, kept);
  }

  function imagePoint(e) {
    const rect = canvas.getBoundingClientRect();
    const factor = rect.width / canvas.width;
    return [Math.floor((e.clientX - rect.left) / factor), Math.floor((e.clientY - rect.top) / factor)];
  }

  // ---- The copy menu ----------------------------------------------------------
  // Opens the menu at (x, y), moved in so that all of it is on the screen
  // (a long press near a phone's edge).
  function openMenu(x, y) {
    const menu = $('menu');
    menu.hidden = false;
    const { width, height } = menu.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(x, document.documentElement.clientWidth - width)) + 'px';
    menu.style.top = Math.max(0, Math.min(y, window.innerHeight - height)) + 'px';
  }

  function choose(item) {
    $('menu').hidden = true;
    keys.focus();
    if (item) push(EV.command, Number(item.dataset.command));
  }

  // Writes `label` into `element`, the letter after its "&" underlined;
  // that letter, the item's key.
  function writeLabel(element, label) {
    const at = label.indexOf('&');
    if (at < 0 || at + 1 >= label.length) {
      element.textContent = label;
      return '';
    }
    const key = document.createElement('u');
    key.textContent = label[at + 1];
    element.replaceChildren(label.slice(0, at), key, label.slice(at + 2));
    return label[at + 1].toLowerCase();
  }

  // The menu as the module describes it: {label, items: [[command, label], ...]}.
  function buildMenu({ label, items }) {
    const title = document.createElement('div');
    title.className = 'title';
    writeLabel(title, label);
    const entries = items.map(([command, text]) => {
      const item = document.createElement('div');
      item.className = 'item';
      item.setAttribute('role', 'menuitem');
      item.dataset.command = String(command);
      item.dataset.label = text;
      item.dataset.key = writeLabel(item, text);
      item.addEventListener('click', () => choose(item));
      return item;
    });
    $('menu').replaceChildren(title, ...entries);
  }

  function menuKey(e) {
    e.preventDefault();
    const item = [...document.querySelectorAll('#menu .item')].find((i) => i.dataset.key === e.key.toLowerCase());
    if (item || e.key === 'Escape') choose(item);
  }

  // ---- Message boxes, beep, clipboard ---------------------------------------
  const icons = ['⛔', '⚠️', 'ℹ️'];

  function messageBox(title, text, icon, help) {
    const box = $('box');
    box.querySelector('.title').textContent = title;
    box.querySelector('.icon').textContent = icons[icon] || '';
    box.querySelector('.text').textContent = text;
    box.querySelector('.help').hidden = !help;
    return new Promise((resolve) => {
      const ok = box.querySelector('.ok');
      const done = () => {
        ok.removeEventListener('click', done);
        box.removeEventListener('cancel', cancel);
        box.close();
        keys.focus();
        resolve();
      };
      const cancel = (e) => {
        e.preventDefault();
        done();
      };
      ok.addEventListener('click', done);
      box.addEventListener('cancel', cancel);
      box.showModal();
      ok.focus();
    });
  }

  // The beep's audio. The browser lets sound out only after the player did
  // something in the page: the start unlocks it, in its click. Between beeps
  // it is suspended, for a running context costs the browser a few per cent
  // of a core even in silence.
  let audio = null;
  let beeping = 0;

  function unlockAudio() {
    try {
      audio = audio || new AudioContext();
      audio.resume().then(() => {
        document.body.dataset.audio = 'unlocked';
        if (!beeping) return audio.suspend();
      }).catch((e) => log('audio: ' + e));
    } catch (e) {
      log('audio: ' + e);
    }
  }

  function beep() {
    try {
      audio = audio || new AudioContext();
      audio.resume().catch(() => {});
      const oscillator = audio.createOscillator();
      const gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = 880;
      gain.gain.value = 0.1;
      oscillator.connect(gain).connect(audio.destination);
      ++beeping;
      oscillator.onended = () => {
        if (--beeping === 0) audio.suspend().catch(() => {});
      };
      oscillator.start();
      oscillator.stop(audio.currentTime + 0.15);
    } catch (e) {
      log('beep: ' + e);
    }
  }

  async function clipboardText(text) {
    try {
      await navigator.clipboard.writeText(text);
      return 1;
    } catch (e) {
      log('clipboard: ' + e);
      return 0;
    }
  }

  async function clipboardPng(bytes) {
    try {
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': new Blob([bytes], { type: 'image/png' }) })]);
      return 1;
    } catch (e) {
      log('clipboard: ' + e);
      return 0;
    }
  }

  // ---- The fault box ----------------------------------------------------------
  const fault = { title: '', statement: 0, show: 0, name: '' };

  function showFault() {
    if (!fault.show || !module) return;
    const number = fault.statement ? new Uint16Array(module.HEAPU8.buffer, fault.statement, 1)[0] : 0;
    messageBox(fault.title, '続行不可能なエラーが発生しました ' + fault.name + ' [' + number + '行]', 0, false);
  }

  // ---- Pauses -------------------------------------------------------------------
  // The game's pauses keep their pace in a hidden tab, as the desktop game's
  // do behind another window: a hidden page's timers run at most once a
  // second, a worker's keep their time, and the worker's message wakes the
  // page.
  const pacedTimeout = (() => {
    const waiting = new Map();
    let worker = null, next = 0;
    try {
      const source = 'onmessage = (e) => setTimeout(() => postMessage(e.data.id), e.data.ms);';
      worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      worker.onmessage = (e) => {
        const callback = waiting.get(e.data);
        waiting.delete(e.data);
        if (callback) callback();
      };
    } catch (e) {
      log('pauses: no worker (' + e + '); a hidden tab slows the play');
    }
    // While the tab is shown the page's own timers keep time, at less cost
    // than a worker's round trip at every pause; those waiting as the tab
    // goes hidden move to the worker for what is left of them.
    const shownTimers = new Map();  // id -> [timer, callback, deadline]
    document.addEventListener('visibilitychange', () => {
      if (!worker || document.visibilityState !== 'hidden') return;
      for (const [id, [timer, callback, deadline]] of shownTimers) {
        clearTimeout(timer);
        waiting.set(id, callback);
        worker.postMessage({ id, ms: Math.max(0, deadline - performance.now()) });
      }
      shownTimers.clear();
    });
    return (callback, ms) => {
      if (!worker) return setTimeout(callback, ms);
      const id = ++next;
      if (document.visibilityState === 'hidden') {
        waiting.set(id, callback);
        worker.postMessage({ id, ms });
        return;
      }
      const timer = setTimeout(() => {
        shownTimers.delete(id);
        callback();
      }, ms);
      shownTimers.set(id, [timer, callback, performance.now() + ms]);
    };
  })();

  // The longest sleep that ends at an animation frame rather than a timer:
  // a frame and a half.
  const FRAME_SLEEP_MS = 25;

  // Wakes the module from a sleep, from the page's own callback: the module
  // runs until its next wait, and when it ends the run, its exit comes back
  // as an ExitStatus thrown through here (onExit handles the exit itself).
  function resume(wake) {
    try {
      wake();
    } catch (e) {
      if (!e || e.name !== 'ExitStatus') throw e;
    }
  }

  // ---- The start, the keys, fullscreen and touch --------------------------------
  // The page starts with an overlay over the game: a click, a tap or a key on
  // it gives the game the keyboard and lets the beep be heard. From then on
  // the keys stay with the game: a press elsewhere in the page does not take
  // the focus, and when something else has it all the same, the hint says
  // that a click on the game brings the keys back.
  let startedByPlayer = false;

  function startByPlayer() {
    if (startedByPlayer) return;
    startedByPlayer = true;
    $('start').hidden = true;
    unlockAudio();
    keys.focus();
    document.body.dataset.startedByPlayer = '1';
  }

  function showKeysAway(away) {
    $('hint').classList.toggle('away', away);
  }

  function setUpStart() {
    const start = $('start');
    start.addEventListener('click', startByPlayer);
    // A key on it starts too, and is the game's first key.
    start.addEventListener('keydown', (e) => {
      if (browserKey(e)) return;
      startByPlayer();
      onKeyDown(e);
    });
    start.focus();
    // Presses outside the controls of the page leave the focus where it is.
    document.addEventListener('mousedown', (e) => {
      if (startedByPlayer && !e.target.closest('button, a, dialog, #menu, input, select')) e.preventDefault();
    });
    keys.addEventListener('focus', () => showKeysAway(false));
    keys.addEventListener('blur', () => {
      // A box or the menu takes the keys for a while, and gives them back.
      setTimeout(() => showKeysAway(startedByPlayer && shown && document.activeElement !== keys &&
                                    !$('box').open && $('menu').hidden), 0);
    });
    // The page's buttons give the keys back to the game once pressed.
    for (const id of ['close', 'fullscreen', 'keyboard']) {
      $(id).addEventListener('click', () => { if (startedByPlayer) keys.focus(); });
    }
    $('fullscreen').addEventListener('click', toggleFullscreen);
  }

  // A tap on the game is the space bar; a long press opens the copy menu, as
  // the right button does. Once a touch is seen, the soft keyboard comes only
  // with its button: a tap does not bring it up.
  function setUpTouch() {
    document.addEventListener('pointerdown', (e) => {
      if (e.pointerType !== 'touch') return;
      keys.inputMode = 'none';
      $('keyboard').hidden = false;
    }, true);
    const touch = BompTouch(canvas, {
      tap() {
        if (!$('menu').hidden) {
          choose(null);
        } else if (shown && !$('box').open) {
          push(EV.keyDown, 0, 0, 0, 0, ' ', 'Space');
          push(EV.keyUp, 0, 0, 0, 0, ' ', 'Space');
        }
      },
      longPress(x, y) {
        if (shown) openMenu(x, y);
      },
    });
    canvas.addEventListener('contextmenu', (e) => {
      if (!touch.active()) return;
      e.preventDefault();
      e.stopImmediatePropagation();
    }, true);
    $('keyboard').addEventListener('click', () => {
      keys.inputMode = 'text';
      keys.blur();
      keys.focus();
    });
  }

  // ---- The backend's side -----------------------------------------------------
  const page = {
    takeEvent(record, key, keySize, code, codeSize) {
      const e = queue.shift();
      if (!e) return 0;
      const keyLength = e.key ? module.stringToUTF8(e.key, key, keySize) : 0;
      const codeLength = e.code ? module.stringToUTF8(e.code, code, codeSize) : 0;
      const heap = new Int32Array(module.HEAPU8.buffer, record, 7);
      heap.set([e.kind, e.number, e.x, e.y, e.modifiers, keyLength, codeLength]);
      return 1;
    },
    eventArrived() {
      return queue.length ? Promise.resolve() : new Promise((resolve) => { waiter = resolve; });
    },
    // Wakes the module once the deadline has passed, at once if it has. A
    // sleep that ends within a frame or so (the play's ticks) ends at the
    // first animation frame after it, which then paints what the module
    // drew: the page wakes once a frame, as any page that animates does.
    // Longer sleeps, and every sleep while no frames come (a hidden tab, a
    // page out of sight in another's frame), take a timer; a timer may fire
    // a fraction of a millisecond early, and is then set again.
    sleepUntil(deadline, wake) {
      const wait = () => {
        const left = deadline - performance.now();
        if (left <= 0) resume(wake);
        else if (left <= FRAME_SLEEP_MS && view.framesCome()) view.atFrame(wait);
        else pacedTimeout(wait, Math.ceil(left));
      };
      if (deadline <= performance.now()) wake();
      else wait();
    },
    // Wakes the module once the page has handled what is waiting for it.
    yield(wake) {
      pacedTimeout(() => resume(wake), 0);
    },
    // What the module holds one copy of for every window: the caret's blink
    // and the copy menu (JSON, see buildMenu).
    windowRules(blinkMs, menu) {
      view.setBlink(blinkMs);
      buildMenu(JSON.parse(menu));
    },
    // The tab keeps the page's own title; the window's is the canvas's.
    createWindow(title, width, height) {
      canvas.dataset.title = title;
      view.open(width, height);
      canvas.classList.remove('ended');
      shown = true;
      $('close').disabled = false;
      if (startedByPlayer) keys.focus();
    },
    paint: view.paint,
    setCaret: view.setCaret,
    destroyWindow() {
      shown = false;
      queue.length = 0;
      // The last picture stays, dimmed.
      view.close();
      canvas.classList.add('ended');
    },
    messageBox, beep, clipboardText, clipboardPng, storage: bompStorage,
    faultSetup(title, statement, show) { Object.assign(fault, { title, statement, show }); },
    faultName(name) { fault.name = name; },
  };

  // ---- Start-up ---------------------------------------------------------------
  function ended(code) {
    bompStorage.releaseAll();  // a run may end between a read and its write
    shown = false;
    status.textContent = 'ゲームは終了しました (' + code + ')';
    $('again').hidden = false;
    $('close').disabled = true;
    document.body.dataset.ended = String(code);
  }

  async function startInteractive() {
    const { wasm, fonts } = await bompLoad.files;
    module = await createBomp({
      wasmBinary: wasm, page, print: log, printErr: log, thisProgram: 'bomp',
      onExit: (code) => ended(code),
      onAbort: (what) => { log('abort: ' + what); showFault(); ended('abort'); },
    });
    window.bompModule = module;
    const FS = module.FS;
    installFiles(FS, fonts);
    FS.mkdirTree(home);
    await bompStorage.open(FS, home, workDir + '/score', log);
    FS.mkdirTree(workDir);
    FS.chdir(workDir);
    status.textContent = '';
    document.body.dataset.started = '1';
    module.callMain([]);
  }

  // The files the shots of the script at `path` are saved to, as the
  // module's reader of scripts finds them (web/script_shots.cpp).
  function shotsOf(m, path) {
    const size = m.lengthBytesUTF8(path) + 1;
    const name = m._malloc(size);
    m.stringToUTF8(path, name, size);
    const files = m.UTF8ToString(m._bomp_script_shots(name));
    m._free(name);
    return files.split('\n').filter((file) => file);
  }

  // The bytes of a file the headless mode is given: a URL of this site only,
  // read no further than `limit` bytes.
  async function fetchGiven(name, text, limit) {
    let url;
    try {
      url = new URL(text, location.href);
    } catch (e) {
      throw new Error(`${name}: not a URL: ${text}`);
    }
    if (!/^https?:$/.test(url.protocol) || url.origin !== location.origin) {
      throw new Error(`${name}: only http(s) URLs of this site (${location.origin}) are read, not ${text}`);
    }
    const tooLarge = () => new Error(`${name}: the file is too large (more than ${limit} bytes)`);
    const response = await fetch(url.href, { mode: 'same-origin', credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    if (Number(response.headers.get('Content-Length')) > limit) {
      response.body.cancel();
      throw tooLarge();
    }
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw tooLarge();
      }
      chunks.push(value);
    }
    return new Uint8Array(await new Blob(chunks).arrayBuffer());
  }

  // The run reads its script and its table no further than the module's
  // reader of scripts would (kMaxScriptBytes, platform/input_script.h).
  async function startHeadless() {
    const runDir = '/run';
    const { wasm, fonts } = await bompLoad.files;
    let exited;
    const finished = new Promise((resolve) => { exited = resolve; });
    module = await createBomp({
      wasmBinary: wasm, page, print: log, printErr: log, thisProgram: 'bomp',
      onExit: (code) => exited(code),
      onAbort: (what) => { log('abort: ' + what); exited('abort'); },
    });
    window.bompModule = module;
    const limit = module._bomp_script_limit();
    const [script, score] = await Promise.all([
      fetchGiven('input', params.get('input'), limit),
      params.has('score') ? fetchGiven('score', params.get('score'), limit) : Promise.resolve(null),
    ]);
    const FS = module.FS;
    installFiles(FS, fonts);
    FS.mkdirTree(runDir);
    FS.writeFile(runDir + '/input', script);
    if (score) FS.writeFile(runDir + '/score', score);
    FS.chdir(runDir);
    const shots = shotsOf(module, runDir + '/input');
    const started = performance.now();
    module.callMain(['--headless', '--input', runDir + '/input']);
    const code = await finished;
    document.body.dataset.runMs = (performance.now() - started).toFixed(1);
    const out = $('score-file');
    try {
      out.textContent = base64(FS.readFile(runDir + '/score'));
    } catch (e) {
      out.dataset.missing = '1';
    }
    for (const file of shots) {
      try {
        const img = document.createElement('img');
        img.dataset.name = file;
        img.src = 'data:image/png;base64,' + base64(FS.readFile(file));
        $('shots').appendChild(img);
      } catch (e) {
        log('shot ' + file + ': ' + e);
      }
    }
    document.body.dataset.exitCode = String(code);
    document.body.dataset.ended = String(code);
    status.textContent = 'headless: ' + code;
  }

  // ---- Wiring ----------------------------------------------------------------
  // The module's exit arrives as an ExitStatus thrown through the promise of
  // the wait it ended in; the exit itself is handled by onExit.
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  });
  if (!headless) {
    keys.addEventListener('keydown', onKeyDown);
    keys.addEventListener('keyup', onKeyUp);
    keys.addEventListener('compositionstart', () => { composing = true; });
    keys.addEventListener('compositionend', (e) => {
      composing = false;
      if (e.data) push(EV.text, 0, 0, 0, 0, e.data);
      keys.value = '';
    });
    // Text that comes without a key press the page handled: the soft
    // keyboard's, or a tool's.
    keys.addEventListener('input', (e) => {
      if (composing || e.isComposing) return;
      keys.value = '';
      if (e.inputType === 'insertText' && e.data) push(EV.text, 0, 0, 0, 0, e.data);
      else if (e.inputType === 'insertLineBreak') push(EV.keyDown, 0, 0, 0, 0, 'Enter', 'Enter');
      else if (e.inputType === 'deleteContentBackward') push(EV.keyDown, 0, 0, 0, 0, 'Backspace', 'Backspace');
    });
    keys.addEventListener('focus', () => push(EV.focusIn));
    keys.addEventListener('blur', () => push(EV.focusOut));
    document.addEventListener('copy', (e) => { if (shown) e.preventDefault(); });
    canvas.addEventListener('mousedown', (e) => {
      e.preventDefault();
      keys.focus();
      const [x, y] = imagePoint(e);
      push(EV.buttonPress, [1, 3, 2][e.button] || 1, x, y);
    });
    canvas.addEventListener('dblclick', (e) => {
      const [x, y] = imagePoint(e);
      push(EV.doubleClick, [1, 3, 2][e.button] || 1, x, y);
    });
    canvas.addEventListener('contextmenu', (e) => {
      e.preventDefault();
      if (shown) openMenu(e.clientX, e.clientY);
    });
    document.addEventListener('mousedown', (e) => {
      if (!$('menu').hidden && !$('menu').contains(e.target)) choose(null);
    });
    $('close').addEventListener('click', () => push(EV.close));
    $('again').addEventListener('click', () => location.reload());
    window.addEventListener('resize', view.fit);
    // The lines under the game change height too (a note shown, a line wrapped).
    const below = new ResizeObserver(() => view.fit());
    for (const id of ['bar', 'storage-note', 'hint']) below.observe($(id));
    document.addEventListener('fullscreenchange', view.fit);
    setUpStart();
    setUpTouch();
    startInteractive().catch((e) => { status.textContent = String(e); log(String(e)); });
  } else {
    $('start').hidden = true;
    startHeadless().catch(async (e) => {
      log(String(e));
      await bompLoad.files.catch(() => {});  // the loader shows its progress until then
      status.textContent = 'headless: ' + ((e && e.message) || String(e));
      document.body.dataset.ended = 'error';
      document.body.dataset.exitCode = 'error';
    });
  }
})();

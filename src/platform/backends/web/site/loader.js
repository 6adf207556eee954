// What the game needs before it can start: the WebAssembly module and the two
// fonts, fetched all at once as the page opens, with the bytes loaded shown
// in the page's progress bar. page.js takes them from bompLoad.files. Once
// they are in, the service worker (sw.js) is registered, which keeps the site
// for visits without a network.
'use strict';

const bompLoad = (() => {
  // The sizes of the files, from the build (scripts/web_site.py).
  const sizes = /* sizes: filled in by the build */ {};
  const wasmFile = 'bomp.wasm';
  const fontFiles = ['fonts/bomp-mincho.ttf', 'fonts/bomp-gothic.ttf'];
  const total = [wasmFile, ...fontFiles].reduce((sum, name) => sum + (sizes[name] || 0), 0);
  let loaded = 0;
  let done = false;

  const kilobytes = (bytes) => Math.round(bytes / 1024).toLocaleString('ja-JP');

  function show() {
    const bar = document.getElementById('progress');
    const status = document.getElementById('status');
    if (!bar || !status) return;
    bar.hidden = done;
    status.classList.toggle('loading', !done);
    if (done) return;
    if (total) {
      bar.max = total;
      bar.value = Math.min(loaded, total);
    } else {
      bar.removeAttribute('value');
    }
    status.textContent = '読み込み中… ' + kilobytes(loaded) + (total ? ' / ' + kilobytes(total) : '') + ' KB';
  }

  // The whole body of `url`, counted into the progress as it arrives (the
  // decoded bytes, as the sizes are).
  async function fetchCounted(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const chunks = [];
    let length = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done: end, value } = await reader.read();
      if (end) break;
      chunks.push(value);
      length += value.length;
      loaded += value.length;
      show();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const files = Promise.all([wasmFile, ...fontFiles].map(fetchCounted)).then(([wasm, ...fonts]) => {
    done = true;
    show();
    return { wasm, fonts };
  });
  document.addEventListener('DOMContentLoaded', show);

  // The service worker is asked for once the game's files are in, so that
  // its own fetches of the site do not slow the first start.
  function keepOffline() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.log('service worker: ' + e));
    navigator.serviceWorker.ready.then(() => { document.body.dataset.offline = 'ready'; });
  }
  files.then(keepOffline, () => {
    done = true;
    show();
  });

  return { files };
})();

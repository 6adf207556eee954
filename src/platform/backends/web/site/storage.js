// The files the game keeps in the browser's storage (IndexedDB): everything
// under the home directory, the score file and the settings. The game works
// on its files in the module's memory; the calls of platform/storage.h bring
// a file up to date from the storage before it is opened, hold it against
// the page's other tabs until it has been stored again, and store it when it
// has been written. The page's other tabs share the storage: the hold is a
// Web Lock on the file's path, so the game's read of its table (statement
// 112) and its write (123 to 130) are one step for the other tabs.
//
// Each file is one record of the database named after the home directory,
// keyed by its path ({timestamp, mode, contents}; a directory has no
// contents): the layout Emscripten's IDBFS gives it, so the tables the page
// stored before it kept its files itself are read as they are.
//
// A storage that refuses, or does not answer, never stops the game: it plays
// on with its files in memory, and the page says so (#storage-note).
'use strict';

const bompStorage = (() => {
  const STORE = 'FILE_DATA';
  const VERSION = 21;
  // How long the storage may take to open or to answer a request, and how
  // long a tab waits for another tab's hold of a file.
  const ANSWER_MS = 5000;
  const HOLD_WAIT_MS = 10000;
  // The table a reset leaves: the one the game makes at its first start
  // (game/score_file.cpp).
  const EMPTY_TABLE = '0,0,0\r\n\x1a';

  let FS = null;
  let root = '';
  let table = '';
  let db = null;               // null: nothing is stored (yet, or this visit)
  const held = new Map();      // path -> the function that lets its lock go
  const unsaved = new Set();   // paths whose last store failed: memory holds the newer file
  let log = (text) => console.log(text);

  const note = (text) => {
    const element = document.getElementById('storage-note');
    if (!element) return;
    element.textContent = text;
    element.hidden = !text;
  };
  const what = (path) => (path === table ? '記録' : '設定');
  const stored = (path) => path.startsWith(root + '/') && !path.split('/').includes('..');

  function timeout(promise, ms, label) {
    let timer;
    const late = new Promise((_, reject) => {
      timer = setTimeout(() => reject(Object.assign(new Error(label + ': no answer'), { name: 'TimeoutError' })), ms);
    });
    return Promise.race([promise, late]).finally(() => clearTimeout(timer));
  }

  const answer = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  const finished = (transaction) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = transaction.onerror = () => reject(transaction.error || new Error('transaction aborted'));
  });

  function openDatabase() {
    let late = false;
    const opened = new Promise((resolve, reject) => {
      const request = indexedDB.open(root, VERSION);
      request.onupgradeneeded = () => {
        const files = request.result.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE) : request.result.createObjectStore(STORE);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        if (late) request.result.close();
        resolve(request.result);
      };
      request.onerror = () => reject(request.error);
      request.onblocked = () => log('storage: the open waits for another tab');
    });
    return timeout(opened, ANSWER_MS, 'storage').catch((e) => { late = true; throw e; });
  }

  function writeLocal(path, record) {
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    FS.writeFile(path, record.contents);
    if (record.mode) FS.chmod(path, record.mode);
    const time = new Date(record.timestamp).getTime();
    if (time) FS.utime(path, time, time);
  }

  async function loadAll() {
    const files = db.transaction(STORE, 'readonly').objectStore(STORE);
    const [keys, records] = await timeout(Promise.all([answer(files.getAllKeys()), answer(files.getAll())]),
                                          ANSWER_MS, 'storage');
    keys.forEach((path, i) => {
      if (typeof path !== 'string' || !stored(path)) return;
      try {
        if (records[i].contents instanceof Uint8Array) writeLocal(path, records[i]);
        else FS.mkdirTree(path);
      } catch (e) {
        log('storage: ' + path + ': ' + e);
      }
    });
  }

  function refusal(e) {
    if (e && e.name === 'TimeoutError') return 'ブラウザの保存領域が応答しません';
    if (e && e.name === 'QuotaExceededError') return 'ブラウザの保存領域がいっぱいです';
    return 'ブラウザの保存領域が使えません';
  }

  // Holds `path` against the other tabs: the function that lets it go, or
  // null when the tabs cannot hold files (no Web Locks outside a secure
  // context) or another tab held it too long.
  function hold(path) {
    if (!navigator.locks) return Promise.resolve(null);
    return new Promise((resolve) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => {
        giveUp.abort();
        log('storage: ' + path + ' is held by another tab; going on without waiting');
        resolve(null);
      }, HOLD_WAIT_MS);
      navigator.locks.request('bomp:' + path, { signal: giveUp.signal }, () => new Promise((letGo) => {
        clearTimeout(timer);
        resolve(letGo);
      })).catch(() => {});
    });
  }

  function release(path) {
    const letGo = held.get(path);
    held.delete(path);
    if (letGo) letGo();
  }

  // The stored record of `path` into memory, unless memory holds a newer one.
  async function refresh(path) {
    if (!db || unsaved.has(path)) return;
    try {
      const files = db.transaction(STORE, 'readonly').objectStore(STORE);
      const record = await timeout(answer(files.get(path)), ANSWER_MS, 'storage');
      if (record && record.contents instanceof Uint8Array) writeLocal(path, record);
    } catch (e) {
      log('storage: reading ' + path + ': ' + e);
      note(refusal(e) + '。' + what(path) + 'はこのタブのものを使います。');
    }
  }

  // `path` from memory into the storage, with the directories above it.
  function put(path) {
    const transaction = db.transaction(STORE, 'readwrite');
    const files = transaction.objectStore(STORE);
    for (let at = path.indexOf('/', root.length + 1); at > 0; at = path.indexOf('/', at + 1)) {
      const directory = path.slice(0, at);
      const stat = FS.stat(directory);
      files.put({ timestamp: stat.mtime, mode: stat.mode }, directory);
    }
    const stat = FS.stat(path);
    files.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
    return timeout(finished(transaction), ANSWER_MS, 'storage');
  }

  return {
    // Opens the storage and brings its files into memory under `home`;
    // `scoreFile` is the table's path. Resolves in any case.
    async open(fs, home, scoreFile, logTo) {
      FS = fs;
      root = home;
      table = scoreFile;
      if (logTo) log = logTo;
      try {
        if (!window.indexedDB) throw new Error('no IndexedDB');
        db = await openDatabase();
        db.onversionchange = () => {
          db.close();
          db = null;
          note('ブラウザの保存領域が閉じられました。記録はこのタブを閉じると消えます。');
        };
        await loadAll();
      } catch (e) {
        if (db) db.close();
        db = null;
        log('storage: ' + e + ' (the files are kept for this visit only)');
        note(refusal(e) + '。記録を保存せずに遊べますが、記録はこのタブを閉じると消えます。');
      }
      const reset = document.getElementById('reset');
      if (reset) reset.disabled = false;
    },

    async use(path) {
      if (!FS || !stored(path) || held.has(path)) return;
      held.set(path, await hold(path));
      await refresh(path);
    },

    async store(path) {
      if (!FS || !stored(path)) return;
      try {
        if (db) {
          await put(path);
          if (unsaved.delete(path) && unsaved.size === 0) note('');
        }
      } catch (e) {
        unsaved.add(path);
        log('storage: storing ' + path + ': ' + e);
        note(what(path) + 'を保存できませんでした (' + refusal(e) + ')。' + what(path) +
             'はこのタブを閉じると消えます。');
      } finally {
        release(path);
      }
    },

    releaseAll() {
      for (const path of [...held.keys()]) release(path);
    },

    // Puts the empty table in place of the stored one (and of this tab's).
    async resetTable() {
      if (!FS) return false;
      await this.use(table);
      FS.mkdirTree(table.slice(0, table.lastIndexOf('/')));
      FS.writeFile(table, EMPTY_TABLE);
      const saved = !db || await this.store(table).then(() => !unsaved.has(table));
      release(table);
      if (saved) note(db ? '記録を消しました。' : '記録を消しました (このタブの中だけ)。');
      return saved;
    },
  };
})();

// The page's "記録を消す": the empty table, after a confirmation.
(() => {
  const button = document.getElementById('reset');
  const box = document.getElementById('reset-box');
  if (!button || !box) return;
  button.addEventListener('click', () => box.showModal());
  box.querySelector('.cancel').addEventListener('click', () => box.close());
  box.querySelector('.ok').addEventListener('click', () => {
    box.close();
    bompStorage.resetTable();
  });
  // The keys go back to the game.
  box.addEventListener('close', () => document.getElementById('keys').focus());
})();

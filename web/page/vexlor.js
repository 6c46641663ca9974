// VEXLOR's side of the page (web/vexlor/): its folder in the browser's storage and the file panel,
// the screen as text, the bell, the line for a program the page cannot start, and the offer to
// start again at the end. Loaded before page.js; page.js and plates.js call in through
// `vexlorPage`.
'use strict';

const vexlorPage = (() => {
  const FOLDER = '/vexlor';  // VEXLOR's current directory: the browser's storage
  const BELL_HZ = 800;       // the PC speaker's beep
  const BELL_S = 0.15;
  const BELL_VOLUME = 0.08;
  const MUTE_SETTING = 'vexlor-mute';

  const byId = (id) => document.getElementById(id);
  let fs = null;
  let idbfs = null;
  let ready = null;      // the promise of the mounted and read-in folder
  let persistent = false;  // false: the browser keeps nothing (files last as long as the page)
  let saving = Promise.resolve(true);
  let audio = null;
  let shownText = '';
  let page = null;  // page.js's drawScreen() and say()
  let typing = false;    // a ciphertext typed in, since the title screen was last shown
  let savesPending = 0;  // the program's changes of its folder not yet saved
  // Figures for the page's measurements: the last key, and when its effect reached the canvas.
  const times = {runStarted: 0, titleShown: 0, keyDown: 0, shown: 0};
  window.vexlorTimes = times;

  function note(text, problem = false) {
    byId('vexlor-note').textContent = text;
    byId('vexlor-note').className = problem ? 'problem' : '';
  }

  // --- The folder in the browser's storage ----------------------------------------------------

  // emscripten 3.1.6's IDBFS does not call back when its transaction fails (its handlers read
  // `this` of an arrow function), as a full store's does: the page watches the transactions it
  // opens itself. And when another page of this origin deletes or upgrades the storage, it gets
  // its way: the connection is closed, and the next save opens the storage again.
  let onTransaction = null;  // the sync in progress's: each transaction IDBFS opens for it
  let ownSync = false;       // true while the page itself asks IDBFS to sync
  function watch(db) {
    if (db.watched) return;
    db.watched = true;
    db.onversionchange = () => {
      db.close();
      delete idbfs.dbs[FOLDER];
    };
    const open = db.transaction.bind(db);
    db.transaction = (...how) => {
      const transaction = open(...how);
      if (onTransaction) onTransaction(transaction);
      return transaction;
    };
  }

  // Resolves to true when the sync is done, false when it failed; a failed sync takes nothing
  // with it (what its transactions did so far is undone).
  function syncfs(populate) {
    return new Promise((resolve) => {
      const opened = [];
      let settled = false;
      const settle = (ok) => {
        if (settled) return;
        settled = true;
        onTransaction = null;
        if (!ok) {
          for (const transaction of opened) {
            try {
              transaction.abort();
            } catch {
              // already finished
            }
          }
        }
        resolve(ok);
      };
      onTransaction = (transaction) => {
        opened.push(transaction);
        for (const failure of ['abort', 'error']) {
          transaction.addEventListener(failure, () => settle(false));
        }
      };
      ownSync = true;
      fs.syncfs(populate, (error) => settle(!error));
      ownSync = false;
    });
  }

  // What this page knows the storage holds of the folder, name by name ({mode, contents}): the
  // folder as it was before a change, to put back when the storage refuses the change, and what
  // a save compares with, so that it writes only the files this page changed and deletes only the
  // ones it deleted. Other pages of this origin change the storage too: each save is made under
  // one lock for all of them, in one transaction, and told to the others, which read in what
  // changed.
  const stored = new Map();
  const STORE = 'FILE_DATA';     // IDBFS's object store, whose entries the saves write as it does
  const LOCK = 'vexlor-folder';  // the Web Lock the pages' saves take turns by
  const changes = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel(LOCK) : null;

  const keyOf = (name) => `${FOLDER}/${name}`;

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The folder's files as they are now: name -> {mode, contents, mtime}.
  function folderNow() {
    const files = new Map();
    for (const name of fs.readdir(FOLDER)) {
      if (name.startsWith('.')) continue;  // a write in progress
      const stat = fs.stat(keyOf(name));
      if (!fs.isFile(stat.mode)) continue;
      files.set(name, {mode: stat.mode, contents: fs.readFile(keyOf(name)), mtime: stat.mtime});
    }
    return files;
  }

  function rememberFolder() {
    stored.clear();
    for (const [name, file] of folderNow()) stored.set(name, {mode: file.mode, contents: file.contents});
  }

  // Puts the folder back as the storage holds it (by this page's knowledge).
  function restoreFolder() {
    const now = folderNow();
    for (const name of now.keys()) if (!stored.has(name)) fs.unlink(keyOf(name));
    for (const [name, file] of stored) {
      const there = now.get(name);
      if (there && there.mode === file.mode && sameBytes(there.contents, file.contents)) continue;
      fs.writeFile(keyOf(name), file.contents);
      fs.chmod(keyOf(name), file.mode);
    }
  }

  function database() {
    return new Promise((resolve, reject) =>
      idbfs.getDB(FOLDER, (error, db) => (error ? reject(error) : resolve(db))));
  }

  // One transaction over the store; resolves to true when it committed.
  async function transact(mode, work) {
    const db = await database();
    return new Promise((resolve) => {
      let transaction;
      try {
        transaction = db.transaction([STORE], mode);
        transaction.oncomplete = () => resolve(true);
        transaction.onabort = transaction.onerror = () => resolve(false);
        work(transaction.objectStore(STORE));
      } catch {
        try {
          if (transaction) transaction.abort();
        } catch {
          // already over
        }
        resolve(false);
      }
    });
  }

  const inTurn = (work) =>
    (navigator.locks ? navigator.locks.request(LOCK, work) : work());

  // Writes what this page changed since the storage last had its folder; true when kept.
  async function storeChanges() {
    const now = folderNow();
    const written = [...now].filter(([name, file]) => {
      const known = stored.get(name);
      return !known || known.mode !== file.mode || !sameBytes(known.contents, file.contents);
    });
    const removed = [...stored.keys()].filter((name) => !now.has(name));
    if (!written.length && !removed.length) return true;
    const kept = await transact('readwrite', (store) => {
      for (const [name, file] of written) {
        store.put({timestamp: file.mtime, mode: file.mode, contents: file.contents}, keyOf(name));
      }
      for (const name of removed) store.delete(keyOf(name));
    }).catch(() => false);
    if (!kept) return false;
    for (const [name, file] of written) stored.set(name, {mode: file.mode, contents: file.contents});
    for (const name of removed) stored.delete(name);
    if (changes) changes.postMessage([...written.map(([name]) => name), ...removed]);
    return true;
  }

  // Another page changed these names: the folder takes them as the storage has them now.
  async function readChanges(names) {
    const entries = new Map();
    const read = await transact('readonly', (store) => {
      for (const name of names) {
        store.get(keyOf(name)).onsuccess = (event) => entries.set(name, event.target.result);
      }
    }).catch(() => false);
    if (!read) return;
    for (const name of names) {
      const entry = entries.get(name);
      const there = fs.analyzePath(keyOf(name)).exists;
      if (entry && entry.contents) {
        fs.writeFile(keyOf(name), entry.contents);
        fs.chmod(keyOf(name), entry.mode);
        fs.utime(keyOf(name), entry.timestamp.getTime(), entry.timestamp.getTime());
        stored.set(name, {mode: entry.mode, contents: entry.contents});
      } else if (!entry) {
        if (there && fs.isFile(fs.stat(keyOf(name)).mode)) fs.unlink(keyOf(name));
        stored.delete(name);
      }
    }
  }

  function mount() {
    // Without IndexedDB at all, IDBFS would stop the whole page: the folder stays in memory.
    const storable = typeof indexedDB !== 'undefined';
    fs.mkdir(FOLDER);
    if (storable) fs.mount(idbfs, {}, FOLDER);
    fs.chdir(FOLDER);
    return (storable ? syncfs(true) : Promise.resolve(false)).then((ok) => {
      persistent = ok && Boolean(idbfs.dbs[FOLDER]);
      if (!persistent) {
        note('This browser keeps no files for this page: VEXLOR\'s files last only until the ' +
             'page is closed or reloaded.', true);
      }
      rememberFolder();
      if (persistent && changes) {
        changes.onmessage = (event) => {
          saving = saving.then(() => readChanges(event.data)).catch(() => {}).then(() => {
            listFiles();
            return true;
          });
        };
      }
      listFiles();
    });
  }

  // Saves the folder's change; when the storage refuses it, puts the folder back as it was
  // before it. Resolves to true when the change is kept. One save at a time, in the order asked,
  // and in turn with the other pages'.
  function saveFolder() {
    saving = saving.then(async () => {
      if (!persistent) return true;
      if (await inTurn(storeChanges).catch(() => false)) return true;
      restoreFolder();
      note('The browser\'s storage refused the change (it is full, or storing is not allowed): ' +
           'the files are as they were.', true);
      return false;
    }).then((kept) => {
      listFiles();
      return kept;
    });
    return saving;
  }

  // --- The file panel -----------------------------------------------------------------------------

  // The files of the folder, but the hidden ones a write in progress uses.
  function fileNames() {
    return fs.readdir(FOLDER).filter((name) => !name.startsWith('.') &&
                                               fs.isFile(fs.stat(`${FOLDER}/${name}`).mode)).sort();
  }

  function listFiles() {
    const list = byId('vexlor-files');
    list.replaceChildren();
    for (const name of fileNames()) {
      const item = document.createElement('li');
      const size = fs.stat(`${FOLDER}/${name}`).size;
      const label = document.createElement('span');
      label.textContent = `${name} (${size} bytes)`;
      const download = document.createElement('button');
      download.type = 'button';
      download.textContent = 'Download';
      download.addEventListener('click', () => downloadFile(name));
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Delete';
      remove.addEventListener('click', () => deleteFile(name));
      item.dataset.name = name;
      item.append(label, download, remove);
      list.append(item);
    }
    if (!list.children.length) list.append(Object.assign(document.createElement('li'), {textContent: 'No files yet.'}));
    document.body.dataset.vexlorFiles = String(fileNames().length);
  }

  function downloadFile(name) {
    const bytes = fs.readFile(`${FOLDER}/${name}`);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  function deleteFile(name) {
    fs.unlink(`${FOLDER}/${name}`);
    saveFolder();
  }

  // A name for the folder: the file's own name, which has no folder part; a hidden name or one
  // with a path separator is refused.
  function usableName(name) {
    return name.length > 0 && !name.startsWith('.') && !/[/\\\0]/.test(name);
  }

  async function uploadFiles(files) {
    await ready;
    for (const file of files) {
      if (!usableName(file.name)) {
        note(`${file.name}: not a name for VEXLOR's folder.`, true);
        continue;
      }
      fs.writeFile(`${FOLDER}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
      if (await saveFolder()) note(`${file.name} is in VEXLOR's folder.`);
    }
    byId('vexlor-upload').value = '';
  }

  // --- The bell -----------------------------------------------------------------------------------

  function bell() {
    document.body.dataset.vexlorBells = String(Number(document.body.dataset.vexlorBells || 0) + 1);
    if (byId('vexlor-mute').checked) return;
    audio = audio || new AudioContext();
    const tone = audio.createOscillator();
    const volume = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = BELL_HZ;
    volume.gain.value = BELL_VOLUME;
    tone.connect(volume).connect(audio.destination);
    tone.start();
    tone.stop(audio.currentTime + BELL_S);
  }

  // --- Runs -----------------------------------------------------------------------------------------

  function showChoice() {
    const chosen = byId('program').value === 'VEXLOR';
    document.body.classList.toggle('vexlor', chosen);
    byId('vexlor-panel').hidden = !chosen;
  }

  return {
    // From page.js, once plates.js is ready, with the page's drawing of the screen and its line.
    started(pageSide) {
      page = pageSide;
      Module._vexlor_attach();
      ready = mount();
      byId('program').addEventListener('change', showChoice);
      byId('vexlor-upload').addEventListener('change', () => uploadFiles([...byId('vexlor-upload').files]));
      byId('vexlor-again').addEventListener('click', () => byId('run').click());
      byId('vexlor-mute').checked = localStorage.getItem(MUTE_SETTING) === '1';
      byId('vexlor-mute').addEventListener('change', () =>
        localStorage.setItem(MUTE_SETTING, byId('vexlor-mute').checked ? '1' : '0'));
      document.addEventListener('keydown', (event) => { times.keyDown = event.timeStamp; }, true);
      showChoice();
    },
    // From plates.js (web/vexlor/).
    attach(fileSystem, storage) {
      fs = fileSystem;
      idbfs = storage;
      // The file system's fsync() saves the whole folder through IDBFS, in the middle of a change
      // and unwatched: on the page a change is saved once it is complete (saveFolder), so an
      // fsync() has nothing to do.
      const save = idbfs.syncfs;
      idbfs.syncfs = (mount, populate, callback) =>
        (ownSync ? save(mount, populate, callback) : callback(null));
      const getDB = idbfs.getDB;
      idbfs.getDB = (name, callback) => getDB(name, (error, db) => {
        if (db) watch(db);
        callback(error, db);
      });
    },
    storageReady: () => ready,
    saveFolder() {
      savesPending += 1;
      return saveFolder().finally(() => { savesPending -= 1; });
    },
    // What the storage takes beyond what it holds, by the browser's estimate; 0 when unknown.
    async freeBytes() {
      if (!persistent || !navigator.storage || !navigator.storage.estimate) return 0;
      try {
        const {quota, usage} = await navigator.storage.estimate();
        return Math.max(0, quota - usage);
      } catch {
        return 0;
      }
    },
    runStarted() {
      typing = false;
      times.runStarted = performance.now();
      times.titleShown = 0;
      byId('vexlor-again').hidden = true;
      showChoice();
      // The keys are the program's from the start, not the button's that started it.
      byId('monitor').focus();
      page.say('VEXLOR runs in this page; its files are kept in this browser.');
    },
    showNow() {
      page.drawScreen();
      times.shown = performance.now();
    },
    // The rows are elements of their own, and only those that changed are written, so that a
    // screen reader tells what is new rather than the whole screen again.
    screenShown() {
      const text = Module.UTF8ToString(Module._vexlor_screen_text());
      if (text === shownText) return;
      shownText = text;
      const rows = text.split('\n');
      const shown = byId('screen-text');
      while (shown.children.length < rows.length) shown.append(document.createElement('span'));
      rows.forEach((row, at) => {
        const line = at + 1 < rows.length ? `${row}\n` : row;
        if (shown.children[at].textContent !== line) shown.children[at].textContent = line;
      });
      if (!times.titleShown && text.includes('This is VEXLOR.EXE')) times.titleShown = performance.now();
      if (text.includes('This is VEXLOR.EXE')) typing = false;
      // The entry screen's third row holds the letters typed after its arrow.
      if (text.includes('Enter ciphertext:') && rows.length > 2 && rows[2].slice(1).trim()) typing = true;
    },
    // True while leaving the page would lose work: a ciphertext typed in, or a change of the
    // folder not yet saved.
    unsavedWork: () => typing || savesPending > 0,
    bell,
    commandNotFound(command) {
      document.body.dataset.vexlorNotFound = command;
      note(`VEXLOR asked for ${command}: this page has no command processor and no program ` +
           `${command}, so the program is told "Bad command or file name", as DOS would tell it.`);
    },
    ended(stopped) {
      typing = false;
      if (!stopped) byId('vexlor-again').hidden = false;
    },
  };
})();

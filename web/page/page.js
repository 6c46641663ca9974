// The page around plates.wasm: the chooser, the command tail and Run, the canvas, keys, files
// opened or dropped, and the address's settings (program=, machine=, tail=, clock=fast).
// Everything here is inside one function: plates.js declares its own names in the page's global
// scope (run, Module, ...), and only Module is shared with it.
(() => {
'use strict';

const NOT_A_PROGRAM = -1;  // page_api.cpp's results besides the program's exit codes
const STOPPED = -2;
const OPENED_FILE = '';     // the chooser's value for a file opened on the page
const SHORT_WAIT_MS = 4;    // a timer may be this late: shorter waits are turns of the event loop
const SPUN_WAIT_MS = 0.3;   // a timer rounds up to a millisecond: shorter waits are turns to their end

const $ = (id) => document.getElementById(id);
const body = document.body;
const canvas = $('screen');
const context = canvas.getContext('2d');

function say(text, problem = false) {
  $('message').textContent = text;
  $('message').className = problem ? 'problem' : '';
}

// --- The machine's idle time (web/shared/idle_on_page.cpp) --------------------------------------

// Time the page spent hidden: it does not pass on the emulated machine.
let hiddenMs = 0;
let hiddenSince = document.hidden ? performance.now() : null;
document.addEventListener('visibilitychange', () => {
  if (document.hidden) {
    hiddenSince = performance.now();
  } else if (hiddenSince !== null) {
    hiddenMs += performance.now() - hiddenSince;
    hiddenSince = null;
  }
});
const hiddenTotal = () => hiddenMs + (hiddenSince === null ? 0 : performance.now() - hiddenSince);

// One wait at a time: the machine's program is the only caller. A long wait (a key, the next
// tick) is one timer: a late tick delays only itself, since the machine counts its ticks by the
// clock. A short one (keeping to the emulated machine's rate while it works, the fast clock's
// breath) is a turn of the event loop through a message channel, since timers that follow timers
// are held back to 4 ms or more. A wait of SPUN_WAIT_MS or more left after that turn (the clock's
// lead after a tick, while a picture waits) is one timer set from that turn (not held back), to
// the next whole millisecond; the least waits of a busy machine keeping its rate are turns to
// their end, which keep it at its rate. So a picture waiting for a key costs the page one timer
// a tick, not turns all the while.
let idle = null;
const turns = new MessageChannel();
turns.port1.onmessage = () => { if (idle) idle.turn(); };

function pageIdle(ms) {
  return new Promise((resolve) => {
    const hiddenAtStart = hiddenTotal();
    const deadline = performance.now() + ms;
    const wait = {
      timer: null,
      finish() {
        clearTimeout(wait.timer);
        if (idle === wait) idle = null;
        resolve(hiddenTotal() - hiddenAtStart);
      },
      turn() {
        const left = deadline - performance.now();
        if (left <= 0) {
          wait.finish();
        } else if (left < SPUN_WAIT_MS) {
          turns.port2.postMessage(null);
        } else {
          wait.timer = setTimeout(wait.finish, Math.ceil(left));
        }
      },
    };
    idle = wait;
    // The program ran since it last waited: once its stack is put aside, a frame is asked for
    // only if its screen changed, so a program waiting on an unchanged screen costs no frames.
    queueMicrotask(drawIfChanged);
    if (ms > SHORT_WAIT_MS) {
      // A timer's delay is a whole number of milliseconds, the fraction dropped: rounded up, the
      // wait ends at its deadline, not a fraction before it with a last short wait to follow.
      wait.timer = setTimeout(wait.finish, Math.ceil(ms));
    } else if (ms >= 0) {
      turns.port2.postMessage(null);
    }  // a negative wait lasts until woken
  });
}

function wakeIdle() {
  if (idle) idle.finish();
}

// --- The screen -----------------------------------------------------------------------------------

let drawnGeneration = -1;
let shown = null;  // the canvas's pixels as ImageData, kept between draws

// Puts on the canvas only the rectangles of the screen that changed since the last draw: a typed
// letter's echo is two cells, not the whole screen.
function drawScreen() {
  const generation = Module._page_frame(performance.now());
  if (generation === drawnGeneration) return;
  drawnGeneration = generation;
  const width = Module._page_screen_width();
  const height = Module._page_screen_height();
  if (width <= 0 || height <= 0) return;
  if (canvas.width !== width || canvas.height !== height || !shown) {
    canvas.width = width;
    canvas.height = height;
    shown = new ImageData(width, height);
  }
  const pixels = Module._page_screen_rgba();
  const count = Module._page_screen_change_count();
  const changes = new Int32Array(Module.HEAPU8.buffer, Module._page_screen_changes(), count * 4);
  const rowBytes = width * 4;
  for (let at = 0; at < changes.length; at += 4) {
    const [x, y, w, h] = changes.subarray(at, at + 4);
    // The changed rows whole: one copy, however many columns changed.
    shown.data.set(Module.HEAPU8.subarray(pixels + y * rowBytes, pixels + (y + h) * rowBytes), y * rowBytes);
    context.putImageData(shown, 0, 0, x, y, w, h);
  }
  Module._page_screen_changes_taken();
  delete $('monitor').dataset.blank;
}

// A frame of the page is asked for when the program gave the page a turn after running and its
// screen changed, so a machine that waits with nothing changing costs the page almost nothing.
let frameAsked = false;
function drawIfChanged() {
  if (Module._page_frame(performance.now()) !== drawnGeneration) requestDraw();
}
function requestDraw() {
  if (frameAsked) return;
  frameAsked = true;
  requestAnimationFrame(() => {
    frameAsked = false;
    drawScreen();
  });
}

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else {
    $('monitor').requestFullscreen().catch(() => say('The browser did not allow full screen.', true));
  }
}

function saveScreen() {
  canvas.toBlob((png) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(png);
    link.download = `${chosenName()}.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }, 'image/png');
}

// --- Programs and runs ------------------------------------------------------------------------------

let opened = null;   // {name, bytes} of the file opened on the page
let running = null;  // the promise of the current run
const programFiles = new Map();  // a built-in picture program's name: its file beside the page
const fetchedFiles = new Map();  // the same name: the promise of that file's bytes

const GZIP_MAGIC = [0x1f, 0x8b];

// A built-in picture program's file, fetched once and unpacked (FILE.gz beside the page). A host
// that sends .gz files with a gzip Content-Encoding has the browser unpack them already.
function programBytes(name) {
  if (!fetchedFiles.has(name)) {
    const bytes = fetch(`${programFiles.get(name)}.gz`).then(async (response) => {
      if (!response.ok) throw new Error(`${programFiles.get(name)}.gz: ${response.status} ${response.statusText}`);
      const packed = new Uint8Array(await response.arrayBuffer());
      if (packed[0] !== GZIP_MAGIC[0] || packed[1] !== GZIP_MAGIC[1]) return packed;
      const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Uint8Array(await new Response(unpacked).arrayBuffer());
    });
    bytes.catch(() => fetchedFiles.delete(name));  // the next run asks again
    fetchedFiles.set(name, bytes);
  }
  return fetchedFiles.get(name);
}

// The bytes of the chosen picture program, or null for a program built into the page.
function chosenBytes() {
  const chosen = $('program').value;
  if (chosen === OPENED_FILE) return Promise.resolve(opened ? opened.bytes : null);
  return programFiles.has(chosen) ? programBytes(chosen) : Promise.resolve(null);
}

function lines(text) {
  return text.split('\n').filter((line) => line.length > 0);
}

function chosenName() {
  return $('program').value === OPENED_FILE && opened ? opened.name : $('program').value;
}

const IMAGE_SIGNATURES = [[0x89, 0x50, 0x4e, 0x47], [0xff, 0xd8, 0xff]];  // PNG, JPEG

function isImage(bytes) {
  return IMAGE_SIGNATURES.some((signature) => signature.every((byte, at) => bytes[at] === byte));
}

function openFile(file) {
  file.arrayBuffer().then((buffer) => {
    if (isImage(new Uint8Array(buffer, 0, Math.min(buffer.byteLength, 4)))) {
      const program = `${file.name.replace(/\.[^.]*$/, '').toUpperCase().slice(0, 8) || 'PICTURE'}.EXE`;
      say(`${file.name} is a picture, not a picture program. mkplate, a program of this project, ` +
          `makes a picture program of a PNG or JPEG picture: mkplate --fit vga ${file.name} ` +
          `${program} (--fit picks the screen it is fitted to: vga, vesa, ega, cga or hercules); ` +
          `open ${program} here to run it.`, true);
      body.dataset.opened = 'image';
      return;
    }
    delete body.dataset.opened;
    opened = {name: file.name.replace(/\.[^.]*$/, '').toUpperCase(), bytes: new Uint8Array(buffer)};
    let option = $('program').querySelector('option[value=""]');
    if (!option) {
      option = document.createElement('option');
      option.value = OPENED_FILE;
      $('program').append(option);
    }
    option.textContent = `${file.name} (opened)`;
    $('program').value = OPENED_FILE;
    run();
  });
}

function showEnd(name, tail, code) {
  const printed = Module.UTF8ToString(Module._page_printed()).replace(/\r\n?/g, '\n');
  let prompt = `C:\\>${name}${tail ? ' ' + tail : ''}\n${printed}`;
  if (!prompt.endsWith('\n')) prompt += '\n';
  $('dos').textContent = `${prompt}C:\\>`;
  say(`${name} ended with exit code ${code}.`);
  body.dataset.exitCode = String(code);
  body.dataset.state = 'ended';
  pageTimes.ended = performance.now();
}

async function startRun() {
  const name = chosenName();
  const tail = $('tail').value.trim();
  const machine = $('machine').value;
  const fast = new URLSearchParams(location.search).get('clock') === 'fast' ? 1 : 0;
  delete body.dataset.exitCode;
  delete body.dataset.pictureShown;
  body.dataset.state = 'running';
  showKeysNote();
  $('monitor').focus();  // keys typed now go to the program, not to the button or field
  $('dos').textContent = '';
  say(`${name} runs on ${machine}.`);
  $('save').disabled = false;
  let bytes = null;
  try {
    bytes = await chosenBytes();
  } catch (error) {
    body.dataset.state = 'refused';
    say(`${name} could not be fetched: ${error.message}`, true);
    return;
  }
  let bytesAt = 0;
  let length = 0;
  if (bytes) {
    length = bytes.length;
    bytesAt = Module._malloc(Math.max(length, 1));
    Module.HEAPU8.set(bytes, bytesAt);
  }
  pageTimes = {runStarted: performance.now()};
  window.pageTimes = pageTimes;
  const code = await Module.ccall('page_run', 'number',
                                  ['string', 'number', 'number', 'string', 'string', 'number'],
                                  [name, bytesAt, length, machine, tail, fast], {async: true});
  if (bytesAt) Module._free(bytesAt);
  drawScreen();
  if (code === NOT_A_PROGRAM) {
    body.dataset.state = 'refused';
    say(`${name} is not a picture program: ${Module.UTF8ToString(Module._page_error())}`, true);
  } else if (code === STOPPED) {
    body.dataset.state = 'stopped';
  } else {
    showEnd(name, tail, code);
  }
}

// Run again restarts the machine: the run before is switched off and its end awaited first.
async function run() {
  if (running) {
    Module._page_stop();
    await running;
  }
  running = startRun();
  try {
    await running;
  } finally {
    running = null;
    showKeysNote();
  }
}

// When the current run started, showed its picture at its fullest and ended (performance.now()),
// for scripts and tests.
let pageTimes = {};
function onPictureShown() {
  drawScreen();
  pageTimes.pictureShown = performance.now();
  body.dataset.pictureShown = '1';
  showKeysNote();
}

// Calls `use` with `text` in the module's memory. While a run waits, the module is called only
// directly like this: ccall would take the call for the waiting run's and wait for that run.
function withString(text, use) {
  const size = Module.lengthBytesUTF8(text) + 1;
  const at = Module._malloc(size);
  try {
    Module.stringToUTF8(text, at, size);
    return use(at);
  } finally {
    Module._free(at);
  }
}

// --- Keys and files -----------------------------------------------------------------------------------

const screenKeys = $('screen-keys');

function sendKey(name, ctrl = false, alt = false, meta = false) {
  return withString(name, (at) => Module._page_key(at, ctrl, alt, meta));
}

function onKey(event) {
  if ((event.key === 'Enter' && event.altKey) || event.key === 'F11') {
    event.preventDefault();
    toggleFullScreen();
    return;
  }
  if (event.target !== screenKeys && event.target.closest('input, select, textarea, button')) return;
  if (sendKey(event.key, event.ctrlKey, event.altKey, event.metaKey)) event.preventDefault();
}

// A phone's keyboard types into the screen's input (a tap on the screen focuses it) without
// telling its keys in keydown: what it typed is sent from the input as keys, and the input kept
// empty.
function onScreenInput(event) {
  if (event.inputType && event.inputType.startsWith('delete')) {
    sendKey('Backspace');
  } else if (event.inputType === 'insertLineBreak') {
    sendKey('Enter');
  } else {
    for (const character of screenKeys.value) sendKey(character);
  }
  screenKeys.value = '';
}

// The row of keys a phone's keyboard lacks: a press keeps the focus (and the phone's keyboard)
// where it was.
function listenToKeyRow() {
  for (const button of $('screen-key-row').querySelectorAll('button')) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('click', () => sendKey(button.dataset.key));
  }
}

// --- What the keys do now: a picture waits for one, or they no longer reach the screen --------------

function screenHasKeys() {
  return document.activeElement === $('monitor') || document.activeElement === screenKeys;
}

function showKeysNote() {
  const note = $('keys-note');
  let text = '';
  if (body.dataset.state === 'running' && !screenHasKeys()) {
    text = 'The keys no longer reach the screen: click the screen, or Tab back to it, to give ' +
           'them back.';
  } else if (body.dataset.state === 'running' && body.dataset.pictureShown === '1') {
    text = 'Press a key: the picture waits for one.';
  }
  if (note.textContent !== text) note.textContent = text;
  note.dataset.keys = screenHasKeys() ? 'screen' : 'elsewhere';
}

// Typing a ciphertext into VEXLOR, or one of its files not yet saved: leaving the page loses it.
function onLeaving(event) {
  if (body.dataset.state !== 'running' || !vexlorPage.unsavedWork()) return;
  event.preventDefault();
  event.returnValue = '';
}

function listenForFiles() {
  $('file').addEventListener('change', () => {
    if ($('file').files.length) openFile($('file').files[0]);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    body.classList.add('dragging');
  });
  document.addEventListener('dragleave', () => body.classList.remove('dragging'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    body.classList.remove('dragging');
    if (event.dataTransfer.files.length) openFile(event.dataTransfer.files[0]);
  });
}

// --- Start ----------------------------------------------------------------------------------------------

function fillChoosers() {
  for (const line of lines(Module.UTF8ToString(Module._page_programs()))) {
    const [name, file] = line.split('\t');
    if (file) programFiles.set(name, file);
    $('program').append(new Option(name, name));
  }
  for (const line of lines(Module.UTF8ToString(Module._page_machines()))) {
    const [name, description] = line.split('\t');
    $('machine').append(new Option(`${name}: ${description}`, name));
  }
  $('machine').value = 'vesa';
}

function started() {
  fillChoosers();
  vexlorPage.started({drawScreen, say});
  const settings = new URLSearchParams(location.search);
  const program = settings.get('program');
  const machine = settings.get('machine');
  if (program && [...$('program').options].some((o) => o.value === program)) $('program').value = program;
  if (machine && [...$('machine').options].some((o) => o.value === machine)) $('machine').value = machine;
  if (settings.has('tail')) $('tail').value = settings.get('tail');
  $('run').disabled = false;
  $('run').addEventListener('click', run);
  $('tail').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') run();
  });
  $('fullscreen').addEventListener('click', toggleFullScreen);
  $('save').addEventListener('click', saveScreen);
  document.addEventListener('keydown', onKey);
  screenKeys.addEventListener('input', onScreenInput);
  listenToKeyRow();
  document.addEventListener('focusin', showKeysNote);
  document.addEventListener('focusout', () => setTimeout(showKeysNote, 0));
  window.addEventListener('beforeunload', onLeaving);
  listenForFiles();
  body.dataset.ready = '1';
  if (program) run();
}

const Module = {
  pageIdle,
  wakeIdle,
  onPictureShown,
  onRuntimeInitialized: started,
  onAbort: (what) => say(`The page stopped: ${what}`, true),
};
window.Module = Module;

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  say('This browser cannot run WebAssembly, which the emulated PC needs.', true);
  body.dataset.state = 'no-webassembly';
} else {
  const script = document.createElement('script');
  script.src = 'plates.js';
  document.body.append(script);
}
})();

// The readout panel: a text pasted or uploaded, words and a skip range searched by readout's own
// code (readout_worker.js, readout_search.wasm) in a worker, so the page stays free while it
// runs; a progress bar and Stop; the hits and word counts of `readout --format json`, that
// output itself to download, and each hit's grid as readout's SVG picture draws it.
// Its state for tests and styles: data-readout on the panel, one of idle, searching, done,
// stopped, failed.
(() => {
'use strict';

const PASTED_NAME = 'pasted.txt';  // the FILE a pasted text is searched as
const HITS_LISTED = 500;           // more hits than this are in the JSON download only
const $ = (id) => document.getElementById(id);
const panel = $('readout');

let worker = null;
let ready = null;           // resolves when the worker's module has started
let uploaded = null;        // {name, bytes} of the text uploaded, until the text is edited
let downloadUrl = null;

function setState(state, text, problem = false) {
  panel.dataset.readout = state;
  $('readout-status').textContent = text;
  $('readout-status').className = problem ? 'problem' : '';
  const searching = state === 'searching';
  $('readout-search').disabled = searching;
  $('readout-stop').disabled = !searching;
  $('readout-progress').hidden = !searching;
}

// --- The worker -------------------------------------------------------------------------------

let onResult = null;

function startWorker() {
  worker = new Worker('readout_worker.js');
  ready = new Promise((resolve, reject) => {
    worker.onmessage = ({data}) => {
      if (data.ready) resolve();
      else if (data.progress) showProgress(...data.progress);
      else if (data.result && onResult) onResult(data.result);
      else if ('grid' in data) showGrid(data.grid, data.record);
      else if (data.failure) failed(data.failure);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      reject(new Error(event.message || 'the search stopped'));
      failed(event.message);
    };
  });
  return ready;
}

// The worker's module stopped: the next search starts another.
function failed(why) {
  stopWorker();
  if (panel.dataset.readout === 'searching') setState('failed', `The search failed: ${why}`, true);
}

function stopWorker() {
  if (worker) worker.terminate();
  worker = null;
  onResult = null;
}

function showProgress(done, count) {
  $('readout-progress').max = count;
  $('readout-progress').value = done;
  $('readout-status').textContent = `Searching: ${done} of ${count} skips`;
}

// --- Searching ----------------------------------------------------------------------------------

function source() {
  if (uploaded) return uploaded;
  return {name: PASTED_NAME, bytes: new TextEncoder().encode($('readout-text').value)};
}

// readout's command line for the panel's fields: words split at commas or blanks, and the text
// as the last FILE after "--", so no name reads as an option.
function commandLine(name) {
  const words = $('readout-words').value.split(/[\s,]+/).filter(Boolean).join(',');
  const args = ['--format', 'json', '--find', words];
  const skips = $('readout-skips').value.trim();
  if (skips) args.push('--skips', skips);
  return [...args, '--', name];
}

async function search() {
  const text = source();
  // The worker's own folder holds the text under a name with no folder in it, and not "-",
  // which readout reads as standard input.
  const name = text.name === '-' ? '_' : text.name.replace(/[/\0]/g, '_');
  clearResults();
  setState('searching', 'Starting the search\u2026');
  showProgress(0, 1);
  try {
    if (!worker) await startWorker();
    else await ready;
  } catch (error) {
    setState('failed', `The search could not start: ${error.message}`, true);
    return;
  }
  const started = performance.now();
  onResult = (result) => {
    onResult = null;
    showResults(name, result, performance.now() - started);
  };
  const bytes = text.bytes.slice().buffer;
  worker.postMessage({search: {name, bytes, args: commandLine(name), listed: HITS_LISTED}}, [bytes]);
}

function stop() {
  stopWorker();
  setState('stopped', 'Stopped.');
}

// --- Results ------------------------------------------------------------------------------------

function clearResults() {
  $('readout-summary').replaceChildren();
  $('readout-hits').replaceChildren();
  $('readout-grid').replaceChildren();
  $('readout-json').hidden = true;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = null;
}

function cells(row, values) {
  for (const value of values) row.insertCell().textContent = value;
}

function showResults(name, {code, errors, json, hits, hitCount, words}, elapsedMs) {
  if (code !== 0) {
    // readout's own message, without its pointer to --help, which the page has not.
    setState('failed', errors.split('\n')[0].replace(/^readout: /, ''), true);
    return;
  }

  const summary = $('readout-summary');
  cells(summary.createTHead().insertRow(), ['Word', 'Hits', 'Expected']);
  const body = summary.createTBody();
  for (const w of words.map((line) => JSON.parse(line))) {
    cells(body.insertRow(), [w.word, w.hits, w.expected]);
  }

  const list = document.createDocumentFragment();
  for (const line of hits) {
    const h = JSON.parse(line);
    const button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('aria-pressed', 'false');
    button.textContent = `${h.word} skip ${h.skip} series ${h.series} ${h.direction}: ${h.positions.join(' ')}`;
    button.dataset.record = line;
    list.appendChild(document.createElement('li')).appendChild(button);
  }
  $('readout-hits').replaceChildren(list);
  downloadUrl = URL.createObjectURL(json);
  $('readout-json').href = downloadUrl;
  $('readout-json').download = `${name}.json`;
  $('readout-json').hidden = false;

  const listed = hitCount > hits.length ? `, the first ${hits.length} listed` : '';
  setState('done', `${name}: ${hitCount} hits${listed}, in ${(elapsedMs / 1000).toFixed(2)} s.`);
}

function chooseHit(button) {
  for (const pressed of $('readout-hits').querySelectorAll('[aria-pressed="true"]')) {
    pressed.setAttribute('aria-pressed', 'false');
  }
  button.setAttribute('aria-pressed', 'true');
  $('readout-grid').dataset.shown = '';
  worker.postMessage({grid: button.dataset.record});
}

// A grid drawn by the worker; one of a hit chosen before the last is dropped.
function showGrid(svg, record) {
  const chosen = $('readout-hits').querySelector('[aria-pressed="true"]');
  if (!chosen || chosen.dataset.record !== record) return;
  const view = $('readout-grid');
  if (!svg) {
    view.textContent = 'This hit\u2019s grid cannot be drawn.';
  } else {
    const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
    view.replaceChildren(document.importNode(picture, true));
    // The hit in the middle of the view, in a tall or wide grid (the page itself stays put).
    const marks = [...view.querySelectorAll('rect.mark')].map((mark) => mark.getBBox());
    if (marks.length) {
      const top = Math.min(...marks.map((box) => box.y));
      const bottom = Math.max(...marks.map((box) => box.y + box.height));
      view.scrollTop = (top + bottom - view.clientHeight) / 2;
      view.scrollLeft = marks[0].x - view.clientWidth / 2;
    }
  }
  view.dataset.shown = record;
}

// --- Start ----------------------------------------------------------------------------------------

$('readout-text').addEventListener('input', () => {
  uploaded = null;
  $('readout-file').value = '';
});
async function upload(file) {
  uploaded = {name: file.name, bytes: new Uint8Array(await file.arrayBuffer())};
  $('readout-text').value = '';
  $('readout-status').textContent = `${file.name}: ${uploaded.bytes.length} bytes to search.`;
}
$('readout-file').addEventListener('change', () => {
  if ($('readout-file').files.length) upload($('readout-file').files[0]);
});
// A text dropped on the panel is its text, not a program for the screen above.
panel.addEventListener('drop', (event) => {
  event.preventDefault();
  event.stopPropagation();
  document.body.classList.remove('dragging');
  if (event.dataTransfer.files.length) upload(event.dataTransfer.files[0]);
});
$('readout-search').addEventListener('click', search);
$('readout-stop').addEventListener('click', stop);
$('readout-hits').addEventListener('click', (event) => {
  const button = event.target.closest('button');
  if (button && worker) chooseHit(button);
});
setState('idle', '');
})();

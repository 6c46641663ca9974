// readout's search for the page's readout panel (readout.js), in a worker of its own, so that a
// long search never holds the page up; the panel's Stop ends the worker.
//   in:  {search: {name, bytes, args}}  the text as a file NAME, and readout's command line
//        {grid: record}                 a hit's line of the JSON output
//   out: {ready: true}, {progress: [done, count]} (skips searched),
//        {result: {code, output, errors}}, {grid: svg} (empty when it cannot be drawn)
'use strict';
importScripts('readout_search.js');

const PROGRESS_EVERY_MS = 100;  // what a progress bar can show; more would only cost messages
const TEXTS = '/texts';         // the folder of the texts searched, as readout's current folder

let toldAt = -Infinity;
const search = createReadoutSearch({
  onProgress(done, count) {
    const now = performance.now();
    if (done < count && now - toldAt < PROGRESS_EVERY_MS) return;
    toldAt = now;
    postMessage({progress: [done, count]});
  },
}).then((module) => {
  module.FS.mkdir(TEXTS);
  module.FS.chdir(TEXTS);
  postMessage({ready: true});
  return module;
});

const text = (module, name, args = [], types = []) =>
  module.UTF8ToString(module.ccall(name, 'number', types, args));

onmessage = async ({data}) => {
  const module = await search;
  if (data.search) {
    const {name, bytes, args} = data.search;
    module.FS.writeFile(name, new Uint8Array(bytes));
    module.ccall('readout_clear', null, [], []);
    for (const arg of args) module.ccall('readout_add_argument', null, ['string'], [arg]);
    const code = module.ccall('readout_run', 'number', [], []);
    postMessage({result: {code, output: text(module, 'readout_output'),
                          errors: text(module, 'readout_errors')}});
  } else if ('grid' in data) {
    postMessage({grid: text(module, 'readout_hit_grid', [data.grid], ['string'])});
  }
};

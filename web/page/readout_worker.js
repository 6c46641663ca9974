// readout's search for the page's readout panel (readout.js), in a worker of its own, so that a
// long search never holds the page up; the panel's Stop ends the worker.
//   in:  {search: {name, bytes, args, listed}}  the text as a file NAME, readout's command line
//                                             and how many hits the page lists
//        {grid: record}                        a hit's line of the JSON output
//   out: {ready: true}, {progress: [done, count]} (skips searched),
//        {result: {code, errors, json, hits, hitCount, words}}: the JSON output as a Blob, the
//          lines of its first `listed` hits and of its words,
//        {grid: svg, record} (svg empty when the hit cannot be drawn),
//        {failure: message} when the module stopped (out of memory, say): this worker is done
// A long search's output runs to many megabytes: the page only gets the lines it shows.
'use strict';
importScripts('readout_search.js');

const PROGRESS_EVERY_MS = 100;  // what a progress bar can show; more would only cost messages
const TEXTS = '/texts';         // the folder of the texts searched, as readout's current folder
const HIT_RECORD = '{"record":"hit"';  // how readout's JSON lines begin
const WORD_RECORD = '{"record":"word"';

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
  try {
    answer(await search, data);
  } catch (error) {
    postMessage({failure: String(error && error.message ? error.message : error)});
    close();
  }
};

function answer(module, data) {
  if (data.search) {
    const {name, bytes, args, listed} = data.search;
    module.FS.writeFile(name, new Uint8Array(bytes));
    module.ccall('readout_clear', null, [], []);
    for (const arg of args) module.ccall('readout_add_argument', null, ['string'], [arg]);
    const code = module.ccall('readout_run', 'number', [], []);
    const output = text(module, 'readout_output');
    const lines = output.split('\n');
    const hits = lines.filter((line) => line.startsWith(HIT_RECORD));
    postMessage({result: {
      code, errors: text(module, 'readout_errors'),
      json: new Blob([output], {type: 'application/x-ndjson'}),
      hits: hits.slice(0, listed), hitCount: hits.length,
      words: lines.filter((line) => line.startsWith(WORD_RECORD)),
    }});
  } else if ('grid' in data) {
    postMessage({grid: text(module, 'readout_hit_grid', [data.grid], ['string']),
                 record: data.grid});
  }
}

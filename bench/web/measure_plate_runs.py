#!/usr/bin/python3
"""PLATE1's runs "/W00" and "/FAD /W00" on the fast clock (vesa, the default viewer on both sides:
present::kDefaultViewer, the 8086 viewer) in the web page against the native desktop program, the
page in headless Chromium from a local static server.

    bench/web/measure_plate_runs.py BUILD_WEB_PAGE NATIVE_PLATE1 [--profile FILE.cpuprofile]

BUILD_WEB_PAGE is scripts/web.sh's page folder (build-web/page); NATIVE_PLATE1 is build/bin/PLATE1.

What each side times:
- The page: one browser and one page for all runs, opened with clock=fast and machine=vesa.
  Each run is started as its user starts it (PLATE1 chosen, the tail typed, Run clicked) and
  timed from window.pageTimes: runStarted (page.js, once the program's bytes are fetched and put
  in the module's memory, just before page_run) to ended (after the run's last frame is drawn on
  the canvas and the program's printed text shown). The load of the page, of plates.wasm and of
  PLATE1.EXE.gz are outside it. Inside it, besides the machine's own run: the event loop's turns
  the fast clock gives the page every 12 ms (web/shared/idle_on_page.cpp), with the frames the
  browser draws meanwhile (the screen scanned out to RGBA by page_frame and put on the canvas by
  putImageData), the last frame drawn after the run, and ASYNCIFY's unwinding and rewinding of
  the program's stack at each turn. None of that is in the native figure.
- The native program: the whole process (PLATE_DISPLAY=none PLATE_CLOCK=fast, vesa, stdin and
  stdout to /dev/null), from its start to its exit as the parent sees it: the process's start,
  its loading and reading of PLATE1.EXE, and its exit are in it; no screen is scanned out or
  drawn (there is no display).
Both sides run each tail once unmeasured first (the browser compiles the module's hot code in
its optimising tier then), then RUNS times each, the two tails taking turns. The medians and the
ratio page/native are printed.

The page's time is then parted, over RUNS more "/FAD /W00" runs, by wrapping the module's calls
from outside the page (nothing of page.js changes): the waits of the machine's program
(Module.pageIdle, from its call to its promise's end: the turns and what the browser ran in
them), page_frame (the scan-out) and putImageData (the canvas), and the frames asked for by
requestAnimationFrame. With --profile, a further RUNS "/FAD /W00" runs are sampled by Chromium's
profiler (DevTools' Profiler domain), the profile is written to FILE.cpuprofile (DevTools opens
it) and its self time printed by kind and by function; a page built with --profiling-funcs
(`emcmake cmake ... -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs`) names the module's functions,
the plain build numbers them."""
import argparse
import collections
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver  # noqa: E402

RUNS = 20
TAILS = ('/W00', '/FAD /W00')
FADE_TAIL = '/FAD /W00'
MACHINE = 'vesa'
PROFILE_INTERVAL_US = 50
TOP_FUNCTIONS = 25

# Starts a run from the page's controls and answers when it ended, with its time.
RUN_ONCE = """
const [tail, done] = arguments;
const body = document.body;
const program = document.getElementById('program');
program.value = 'PLATE1';
program.dispatchEvent(new Event('change'));
document.getElementById('tail').value = tail;
const observer = new MutationObserver(() => {
  if (!['ended', 'refused', 'stopped'].includes(body.dataset.state)) return;
  observer.disconnect();
  done({state: body.dataset.state, code: Number(body.dataset.exitCode),
        ms: window.pageTimes.ended - window.pageTimes.runStarted});
});
observer.observe(body, {attributes: true, attributeFilter: ['data-state']});
document.getElementById('run').click();
"""

# Wraps what the page calls, from outside it, and sums what each took. Installed after the runs
# that warm up: emscripten's exports replace themselves on their first call.
INSTRUMENT = """
const parts = {idleMs: 0, idles: 0, unwindMs: 0, frameMs: 0, frameCalls: 0, putMs: 0, puts: 0,
               animationMs: 0, animationFrames: 0};
window.runParts = parts;
const timed = (call, ms, count) => function (...how) {
  const start = performance.now();
  try {
    return call.apply(this, how);
  } finally {
    parts[ms] += performance.now() - start;
    parts[count]++;
  }
};
Module._page_frame = timed(Module._page_frame, 'frameMs', 'frameCalls');
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = timed(put, 'putMs', 'puts');
const ask = window.requestAnimationFrame;
window.requestAnimationFrame = (callback) => ask.call(window, timed(callback, 'animationMs', 'animationFrames'));
const idle = Module.pageIdle;
Module.pageIdle = (ms) => {
  const start = performance.now();
  parts.idles++;
  // Queued before page.js's own microtask: it runs once the program's stack is put aside.
  queueMicrotask(() => { parts.unwindMs += performance.now() - start; });
  return idle(ms).then((hidden) => {
    parts.idleMs += performance.now() - start;
    return hidden;
  });
};
"""

def page_run(page, tail):
    result = page.driver.execute_async_script(RUN_ONCE, tail)
    if result['state'] != 'ended' or result['code'] != 0:
        raise RuntimeError(f'PLATE1 {tail} on the page: {result}')
    return result['ms']


def native_run(plate1, tail):
    environment = dict(os.environ, PLATE_DISPLAY='none', PLATE_CLOCK='fast', PLATE_MACHINE=MACHINE)
    start = time.perf_counter()
    ran = subprocess.run([plate1] + tail.split(), env=environment, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
    ms = (time.perf_counter() - start) * 1000
    if ran.returncode != 0:
        raise RuntimeError(f'{plate1} {tail}: exit code {ran.returncode}: {ran.stderr!r}')
    return ms


def timed_runs(run):
    """Each tail once to warm up, then RUNS times each, the tails taking turns."""
    for tail in TAILS:
        run(tail)
    times = {tail: [] for tail in TAILS}
    for _ in range(RUNS):
        for tail in TAILS:
            times[tail].append(run(tail))
    return times


def run_parts(page):
    """The parts of RUNS fade runs, summed over them."""
    page.script(INSTRUMENT)
    total = 0.0
    for _ in range(RUNS):
        total += page_run(page, FADE_TAIL)
    return total, page.script('return window.runParts')


# What a function of the module is part of, by its demangled name; the first row that matches.
WASM_KINDS = (
    ('port writes (the bus, the clock\'s catch-up, the display adapter)',
     ('portOut', '::out8', '::out(', 'dacWrite', 'PortBus', 'portWrite', 'syncClock')),
    ('frames scanned out (to RGBA and the changed rectangles)',
     ('render', 'Snapshot', 'PageScreen', 'capture', 'scanOut')),
    ('the 8086 processor', ('pc::cpu::',)),
    ('the page\'s own layer', ('web::', 'page_')),
    ('the rest of the machine', ('pc::',)),
    ('the picture programs', ('picture::', 'present::')),
)


def wasm_kind(name):
    for kind, parts in WASM_KINDS:
        if any(part in name for part in parts):
            return kind
    return 'the rest (the library, unnamed functions)'


def profile_runs(page, path):
    """Samples RUNS fade runs; returns their self time in ms by kind and by function."""
    driver = page.driver
    driver.execute_cdp_cmd('Profiler.enable', {})
    driver.execute_cdp_cmd('Profiler.setSamplingInterval', {'interval': PROFILE_INTERVAL_US})
    driver.execute_cdp_cmd('Profiler.start', {})
    for _ in range(RUNS):
        page_run(page, FADE_TAIL)
    profile = driver.execute_cdp_cmd('Profiler.stop', {})['profile']
    driver.execute_cdp_cmd('Profiler.disable', {})
    with open(path, 'w', encoding='utf-8') as file:
        json.dump(profile, file)
    nodes = {node['id']: node for node in profile['nodes']}
    deltas = profile['timeDeltas']
    self_ms = collections.Counter()
    for at, sample in enumerate(profile['samples']):
        # A sample stands for the time until the next one.
        following = deltas[at + 1] if at + 1 < len(deltas) else 0
        self_ms[sample] += following / 1000
    by_kind = collections.Counter()
    by_function = collections.Counter()
    for node_id, ms in self_ms.items():
        frame = nodes[node_id]['callFrame']
        name = frame['functionName'] or '(anonymous)'
        url = frame.get('url', '')
        if url.endswith('.wasm') or url.startswith('wasm://'):
            kind = 'wasm: ' + wasm_kind(name)
        elif url:
            kind = 'JavaScript: ' + os.path.basename(url)
        else:
            kind = name  # (program), (idle), (garbage collector), the browser's own functions
        by_kind[kind] += ms
        by_function[f'{name} [{os.path.basename(url) or "-"}]'] += ms
    return by_kind, by_function, len(profile['samples'])


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument('page_dir')
    parser.add_argument('plate1')
    parser.add_argument('--profile', metavar='FILE.cpuprofile')
    arguments = parser.parse_args()
    page_driver.PAGE_DIR = arguments.page_dir
    native = timed_runs(lambda tail: native_run(arguments.plate1, tail))
    server = page_driver.PageServer()
    try:
        page = page_driver.Page(server)
        try:
            page.open(machine=MACHINE, clock='fast')
            in_page = timed_runs(lambda tail: page_run(page, tail))
            parts_total, parts = run_parts(page)
            profile = profile_runs(page, arguments.profile) if arguments.profile else None
        finally:
            page.close()
    finally:
        server.close()

    for tail in TAILS:
        page_ms, native_ms = statistics.median(in_page[tail]), statistics.median(native[tail])
        print(f'PLATE1 {tail}: page median {page_ms:.1f} ms (min {min(in_page[tail]):.1f}, '
              f'max {max(in_page[tail]):.1f}), native median {native_ms:.1f} ms (min '
              f'{min(native[tail]):.1f}, max {max(native[tail]):.1f}), page/native '
              f'{page_ms / native_ms:.2f}, over {RUNS} runs each')
    share = lambda ms: f'{ms / RUNS:.2f} ms a run ({ms / parts_total * 100:.1f} %)'  # noqa: E731
    print(f'PLATE1 {FADE_TAIL} on the page, parted over {RUNS} more runs (mean '
          f'{parts_total / RUNS:.1f} ms a run):')
    print(f'  waits of the program (turns of the event loop, the frames drawn meanwhile): '
          f'{parts["idles"] / RUNS:.1f} a run, {share(parts["idleMs"])}, of which unwinding the '
          f'program\'s stack {share(parts["unwindMs"])}')
    print(f'  frames drawn by requestAnimationFrame: {parts["animationFrames"] / RUNS:.1f} a run, '
          f'{share(parts["animationMs"])}')
    print(f'  page_frame (scan-out, whether a frame is due): {parts["frameCalls"] / RUNS:.1f} calls a '
          f'run, {share(parts["frameMs"])}')
    print(f'  putImageData: {parts["puts"] / RUNS:.1f} a run, {share(parts["putMs"])}')
    if profile:
        by_kind, by_function, samples = profile
        # The browser's idle time is between the runs (the driver's round trips), not in them.
        idle_ms = by_kind.pop('(idle)', 0)
        sampled = sum(by_kind.values())
        print(f'Profile of {RUNS} more runs ({arguments.profile}), {samples} samples (asked for every '
              f'{PROFILE_INTERVAL_US} us, taken every {(sampled + idle_ms) * 1000 / samples:.0f}): '
              f'{sampled:.0f} ms busy ({idle_ms:.0f} ms idle left out):')
        for kind, ms in by_kind.most_common():
            print(f'  {ms / sampled * 100:5.1f} %  {kind}')
        print(f'The {TOP_FUNCTIONS} functions of most self time:')
        for name, ms in [row for row in by_function.most_common() if not row[0].startswith('(idle)')][:TOP_FUNCTIONS]:
            print(f'  {ms / sampled * 100:5.1f} %  {name}')


if __name__ == '__main__':
    main()

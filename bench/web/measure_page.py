#!/usr/bin/python3
"""What the web page gives its user, measured in headless Chromium from a local static server:
load to PLATE1's first picture on vesa, the bytes the first picture fetches (as served, and
gzipped as a compressing host sends them), drawPicture (raw and run-length) and one fade in the
page's build against the native benchmark (the best of REPEATS batches each), and the main
thread's busy time over IDLE_S while a picture waits for a key and while VEXLOR shows its title,
with the message-channel turns and timers the page took meanwhile.

    bench/web/measure_page.py BUILD_WEB [NATIVE_DRAW_BENCH]

BUILD_WEB is scripts/web.sh's build folder, after `cmake --build BUILD_WEB --target
draw_bench_page draw_bench_page_plain`; NATIVE_DRAW_BENCH is build/bench/draw_bench (without
it, the viewer's work is not measured)."""
import gzip
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver  # noqa: E402

LOADS = 5
IDLE_S = 10
DRAWS = 200
FADES = 10
REPEATS = 5


def served(build_web):
    page_driver.PAGE_DIR = build_web
    return page_driver.PageServer()


def load_to_first_picture(server):
    """Milliseconds from the start of navigation to the picture, in a fresh browser each time."""
    times = []
    for _ in range(LOADS):
        page = page_driver.Page(server)
        try:
            page.driver.get(f'{server.origin}/page/?program=PLATE1&machine=vesa')
            page.wait_for('window.pageTimes && window.pageTimes.pictureShown')
            times.append(page.script('return window.pageTimes.pictureShown'))
        finally:
            page.close()
    return times


# Counts the page's message-channel posts and timers, from before its own scripts run.
COUNT_TURNS = """
window.turnCounts = {messages: 0, timers: 0};
const post = MessagePort.prototype.postMessage;
MessagePort.prototype.postMessage = function (...how) {
  window.turnCounts.messages++;
  return post.apply(this, how);
};
const timer = window.setTimeout;
window.setTimeout = function (...how) {
  window.turnCounts.timers++;
  return timer.apply(this, how);
};
"""

IDLE_CASES = {
    'a picture waiting (PLATE1, vesa)': ('program=PLATE1&machine=vesa',
                                          'document.body.dataset.pictureShown === "1"'),
    'VEXLOR at its title': ('program=VEXLOR', 'window.vexlorTimes && window.vexlorTimes.titleShown > 0'),
}


def idle_busy_share(server, query, shown):
    """The main thread's share of busy time over IDLE_S once `shown`, and the message-channel
    posts and timers a second meanwhile."""
    page = page_driver.Page(server)
    try:
        page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': COUNT_TURNS})
        page.driver.get(f'{server.origin}/page/?{query}')
        page.wait_for(shown)
        time.sleep(1)
        page.driver.execute_cdp_cmd('Performance.enable', {})

        def task_seconds():
            metrics = page.driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
            return {m['name']: m['value'] for m in metrics}['TaskDuration']

        counts = 'return [window.turnCounts.messages, window.turnCounts.timers]'
        before, start, turns_before = task_seconds(), time.monotonic(), page.script(counts)
        time.sleep(IDLE_S)
        after, end, turns_after = task_seconds(), time.monotonic(), page.script(counts)
        seconds = end - start
        return ((after - before) / seconds, (turns_after[0] - turns_before[0]) / seconds,
                (turns_after[1] - turns_before[1]) / seconds)
    finally:
        page.close()


def first_picture_bytes(server, page_dir):
    """The files a fresh browser fetches up to PLATE1's first picture: their bytes as served, and
    as gzip -9 sends them."""
    page = page_driver.Page(server)
    try:
        page.driver.get(f'{server.origin}/page/?program=PLATE1&machine=vesa')
        page.wait_for('window.pageTimes && window.pageTimes.pictureShown')
        names = page.script('return performance.getEntriesByType("resource").map((r) => r.name)')
    finally:
        page.close()
    files = ['index.html'] + sorted({name.split('/page/', 1)[1].split('?')[0] for name in names})
    sizes = {}
    for name in files:
        with open(os.path.join(page_dir, name), 'rb') as file:
            data = file.read()
        sizes[name] = (len(data), len(gzip.compress(data, compresslevel=9)))
    return sizes


def page_work(server, plain):
    """The best of REPEATS batches: the machine this runs on is shared."""
    page = page_driver.Page(server)
    try:
        page.driver.get(f'{server.origin}/bench/{"?plain" if plain else ""}')
        page.wait_for('document.body.dataset.ready === "1"')
        calls = {'draw_raw_ms': f'Module._bench_draw(0, {DRAWS})',
                 'draw_rle_ms': f'Module._bench_draw(1, {DRAWS})',
                 'fade_ms': f'Module._bench_fade({FADES})'}
        return {key: min(page.script(f'return {call}') for _ in range(REPEATS))
                for key, call in calls.items()}
    finally:
        page.close()


def native_work(draw_bench):
    names = {'BM_DrawPlate1/0': 'draw_raw_ms', 'BM_DrawPlate1RunLength/0': 'draw_rle_ms',
             'BM_Fade8Bit/0/process_time': 'fade_ms'}
    out = subprocess.run([draw_bench, '--benchmark_format=json', f'--benchmark_repetitions={REPEATS}',
                          '--benchmark_filter=^(BM_DrawPlate1/0|BM_DrawPlate1RunLength/0|BM_Fade8Bit/0)'],
                         check=True, capture_output=True, text=True).stdout
    figures = {}
    for row in json.loads(out)['benchmarks']:
        if row['name'] in names and row.get('run_type') == 'iteration':
            scale = {'ms': 1, 'us': 1e-3, 'ns': 1e-6}[row['time_unit']]
            key = names[row['name']]
            figures[key] = min(figures.get(key, float('inf')), row['real_time'] * scale)
    return figures


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    build_web = sys.argv[1]
    draw_bench = sys.argv[2] if len(sys.argv) == 3 else None
    page_dir = os.path.join(build_web, 'page')
    sizes = {name: os.path.getsize(os.path.join(page_dir, name)) for name in sorted(os.listdir(page_dir))}
    server = served(build_web)
    try:
        fetched = first_picture_bytes(server, page_dir)
        loads = load_to_first_picture(server)
        idle = {name: idle_busy_share(server, *case) for name, case in IDLE_CASES.items()}
        if draw_bench:
            work = page_work(server, plain=False)
            plain = page_work(server, plain=True)
    finally:
        server.close()
    print(f'page files: {sum(sizes.values())} bytes in all ({sizes})')
    print(f'first picture fetches {sum(raw for raw, _ in fetched.values())} bytes as served, '
          f'{sum(packed for _, packed in fetched.values())} gzipped ({fetched})')
    print(f'load to first picture (PLATE1, vesa): median {statistics.median(loads):.0f} ms, '
          f'max {max(loads):.0f} ms over {LOADS} fresh browsers')
    for name, (busy, messages, timers) in idle.items():
        print(f'main thread busy over {IDLE_S} s, {name}: {busy * 100:.2f} % '
              f'({messages:.0f} message-channel posts and {timers:.0f} timers a second)')
    if not draw_bench:
        return
    native = native_work(draw_bench)
    for key in ('draw_raw_ms', 'draw_rle_ms', 'fade_ms'):
        print(f'{key}: page {work[key]:.2f}, page without ASYNCIFY {plain[key]:.2f}, '
              f'native {native[key]:.2f}, page/native {work[key] / native[key]:.2f}')


if __name__ == '__main__':
    main()

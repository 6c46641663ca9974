#!/usr/bin/python3
"""What the web page gives its user, measured in headless Chromium from a local static server:
load to PLATE1's first picture on vesa, the size of the page's files, drawPicture (raw and
run-length) and one fade in the page's build against the native benchmark (the best of
REPEATS batches each), and the main
thread's busy time while a picture waits for a key.

    bench/web/measure_page.py BUILD_WEB NATIVE_DRAW_BENCH

BUILD_WEB is scripts/web.sh's build folder, after `cmake --build BUILD_WEB --target
draw_bench_page draw_bench_page_plain`; NATIVE_DRAW_BENCH is build/bench/draw_bench."""
import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver  # noqa: E402

LOADS = 5
IDLE_S = 5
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


def idle_busy_share(server):
    """The main thread's share of busy time over IDLE_S while PLATE1's picture waits for a key."""
    page = page_driver.Page(server)
    try:
        page.driver.get(f'{server.origin}/page/?program=PLATE1&machine=vesa')
        page.wait_for('document.body.dataset.pictureShown === "1"')
        time.sleep(1)
        page.driver.execute_cdp_cmd('Performance.enable', {})

        def task_seconds():
            metrics = page.driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
            return {m['name']: m['value'] for m in metrics}['TaskDuration']

        before, start = task_seconds(), time.monotonic()
        time.sleep(IDLE_S)
        after, end = task_seconds(), time.monotonic()
        return (after - before) / (end - start)
    finally:
        page.close()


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
    build_web, draw_bench = sys.argv[1], sys.argv[2]
    page_dir = os.path.join(build_web, 'page')
    sizes = {name: os.path.getsize(os.path.join(page_dir, name)) for name in sorted(os.listdir(page_dir))}
    server = served(build_web)
    try:
        loads = load_to_first_picture(server)
        busy = idle_busy_share(server)
        work = page_work(server, plain=False)
        plain = page_work(server, plain=True)
    finally:
        server.close()
    native = native_work(draw_bench)
    print(f'page files: {sum(sizes.values())} bytes in all ({sizes})')
    print(f'load to first picture (PLATE1, vesa): median {statistics.median(loads):.0f} ms, '
          f'max {max(loads):.0f} ms over {LOADS} fresh browsers')
    print(f'main thread busy while the picture waits: {busy * 100:.2f} %')
    for key in ('draw_raw_ms', 'draw_rle_ms', 'fade_ms'):
        print(f'{key}: page {work[key]:.2f}, page without ASYNCIFY {plain[key]:.2f}, '
              f'native {native[key]:.2f}, page/native {work[key] / native[key]:.2f}')


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""The page's readout search against the native `readout` on one thread, in headless Chromium
from a local static server: a text of a million letters, 100 words and skips 2-1000, the best of
REPEATS runs each, as seconds and their ratio; and the longest the page's main thread went
without a turn of its event loop from Search to the hits shown (what a user would feel as a
freeze).

    bench/web/measure_readout.py PAGE_DIR NATIVE_READOUT

PAGE_DIR is scripts/web.sh's build-web/page; NATIVE_READOUT is build/bin/readout."""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'web'))
import page_driver  # noqa: E402
from readout_panel import ReadoutPanel, random_letters, random_words  # noqa: E402

REPEATS = 5
LETTERS = 1_000_000
WORDS = 100
SKIPS = '2-1000'
PROBE_MS = 5  # the main thread's probe: a timer this often, each turn's gap since the last kept


def native_seconds(readout, folder, words):
    best = None
    for _ in range(REPEATS):
        start = time.perf_counter()
        subprocess.run([readout, '--threads', '1', '--format', 'json', '--find', words, '--skips',
                        SKIPS, '--', 'text.txt'], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def page_seconds(page_dir, path, words):
    page_driver.PAGE_DIR = page_dir
    server = page_driver.PageServer()
    page = page_driver.Page(server)
    best = None
    longest_gap_ms = 0.0
    try:
        for _ in range(REPEATS):
            page.open()
            panel = ReadoutPanel(page)
            panel.give(path=path, words=words, skips=SKIPS)
            page.script('window.longestGap = 0; let last = performance.now();'
                        'window.probe = setInterval(() => { const now = performance.now();'
                        '  longestGap = Math.max(longestGap, now - last); last = now; }, arguments[0]);',
                        PROBE_MS)
            if panel.search() != 'done':
                raise RuntimeError(f'the page did not finish: {panel.status()}')
            longest_gap_ms = max(longest_gap_ms, page.script('return window.longestGap'))
            # The panel's own figure: from handing the text to its worker to the hits back.
            seconds = float(re.search(r'in ([0-9.]+) s', panel.status()).group(1))
            best = seconds if best is None else min(best, seconds)
    finally:
        page.close()
        server.close()
    return best, longest_gap_ms


def main():
    page_dir, readout = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'text.txt')
        with open(path, 'w') as f:
            f.write(random_letters(3, LETTERS))
        words = random_words(4, WORDS)
        native = native_seconds(readout, folder, words)
        page, gap = page_seconds(page_dir, path, words)
    print(f'{LETTERS} letters, {WORDS} words, skips {SKIPS}; best of {REPEATS}')
    print(f'native readout, one thread: {native:.2f} s')
    print(f'the page (a worker):        {page:.2f} s')
    print(f'page / native:              {page / native:.2f}')
    print(f'longest main-thread gap from Search to the hits shown: {gap:.0f} ms '
          f'(probe every {PROBE_MS} ms)')


if __name__ == '__main__':
    main()

#!/usr/bin/python3
"""VEXLOR in the web page as its user gets it, measured in headless Chromium from a local static
server: the title screen after the choice (VEXLOR chosen and Run pressed, to the title on the
canvas, in a fresh browser each time), and a typed letter's echo (the key's event to the canvas
holding the echoed letter) at the entry screen.

    bench/web/measure_vexlor.py BUILD_WEB_PAGE

BUILD_WEB_PAGE is scripts/web.sh's page folder (build-web/page)."""
import os
import statistics
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver  # noqa: E402

STARTS = 10
LETTERS = 'ABCDEFGHIKLMNOPQRSTVY' * 5


def title_after_choice(server):
    """Milliseconds from Run pressed with VEXLOR chosen to the title screen on the canvas."""
    times = []
    for _ in range(STARTS):
        page = page_driver.Page(server)
        try:
            page.open()
            pressed = page.script(
                'document.getElementById("program").value = "VEXLOR";'
                'document.getElementById("program").dispatchEvent(new Event("change"));'
                'const at = performance.now(); document.getElementById("run").click(); return at;')
            page.wait_for('window.vexlorTimes.titleShown > 0')
            times.append(page.script('return window.vexlorTimes.titleShown') - pressed)
        finally:
            page.close()
    return times


def echoes(server):
    """Milliseconds from each letter's keydown to its echo drawn on the canvas."""
    page = page_driver.Page(server)
    try:
        page.open(program='VEXLOR')
        page.wait_for('document.getElementById("screen-text").textContent.includes("To begin")')
        ActionChains(page.driver).send_keys(' ', Keys.ENTER).perform()
        page.wait_for('document.getElementById("screen-text").textContent.includes("Enter ciphertext")')
        times = []
        for count, letter in enumerate(LETTERS, 1):
            ActionChains(page.driver).send_keys(letter).perform()
            # The key came (keyDown) and the program drew its echo and waits again (shown).
            page.wait_for('window.vexlorTimes.shown > window.vexlorTimes.keyDown')
            times.append(page.script('return window.vexlorTimes.shown - window.vexlorTimes.keyDown'))
        return times
    finally:
        page.close()


def summary(name, times):
    ordered = sorted(times)
    p95 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.95))]
    print(f'{name}: median {statistics.median(ordered):.1f} ms, 95th percentile {p95:.1f} ms, '
          f'worst {ordered[-1]:.1f} ms ({len(ordered)} runs)')


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    page_driver.PAGE_DIR = sys.argv[1]
    server = page_driver.PageServer()
    try:
        summary('title screen after the choice', title_after_choice(server))
        summary('typed letter to its echo on the canvas', echoes(server))
    finally:
        server.close()


if __name__ == '__main__':
    main()

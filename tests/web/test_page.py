"""The picture programs' web page: its screen against the native snapshots, keys, the text
screen, the timed wait, files opened on the page, and a clean load from a plain static server."""
import os
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from page_driver import (BIN_DIR, SOURCE_DIR, PageTest, mkplate, native_snapshot, png_pixels,
                         scratch_path)

TICK_S = 65536 / 1193182  # the timer tick


class ScreenTest(PageTest):
    """The canvas holds exactly the frame PLATE_SNAPSHOT writes for the same run."""

    def assert_canvas_is(self, expected):
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        width, height, rgb = self.page.canvas()
        self.assertEqual((width, height), expected[:2])
        self.assertTrue(rgb == expected[2], 'the canvas differs from the native snapshot')

    def test_built_in_programs(self):
        for program in ('PLATE1', 'PLATE2'):
            for machine in ('vga', 'vesa', 'tseng'):
                with self.subTest(program=program, machine=machine):
                    snapshot = native_snapshot([os.path.join(BIN_DIR, program)], machine,
                                               scratch_path(self, f'{program}-{machine}.png'))
                    self.page.open(program=program, machine=machine, clock='fast')
                    self.assert_canvas_is(snapshot)

    def test_saved_png_is_the_snapshot(self):
        folder = scratch_path(self, 'downloads')
        os.makedirs(folder, exist_ok=True)
        self.page.driver.execute_cdp_cmd('Browser.setDownloadBehavior',
                                         {'behavior': 'allow', 'downloadPath': folder})
        snapshot = native_snapshot([os.path.join(BIN_DIR, 'PLATE2')], 'vesa',
                                   scratch_path(self, 'PLATE2-saved.png'))
        self.page.open(program='PLATE2', machine='vesa', clock='fast')
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        self.page.driver.find_element('id', 'save').click()
        saved = os.path.join(folder, 'PLATE2.png')
        deadline = time.monotonic() + 30
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(png_pixels(saved) == snapshot, 'the saved PNG differs from the snapshot')

    def test_opened_pictures(self):
        # The two pictures fitted to the cards before the VGA, and PLATE1's at three depths.
        cases = [(f'{stem}-{machine}', ['--fit', machine], stem, machine)
                 for stem in ('plate1', 'plate2') for machine in ('ega', 'cga', 'hercules')]
        cases += [(f'plate1-{bits}bit', ['--bits', str(bits)], 'plate1', 'vesa') for bits in (1, 4, 8)]
        for name, options, stem, machine in cases:
            with self.subTest(picture=name, machine=machine):
                program = mkplate(options, os.path.join(SOURCE_DIR, 'pictures', f'{stem}.pgm'),
                                  scratch_path(self, f'{name.upper()}.EXE'))
                snapshot = native_snapshot([os.path.join(BIN_DIR, 'plate'), program], machine,
                                           scratch_path(self, f'{name}.png'))
                self.page.open(machine=machine, clock='fast')
                self.page.open_file(program)
                self.assert_canvas_is(snapshot)


class KeysAndTextTest(PageTest):
    def test_key_ends_the_wait_with_its_code(self):
        cases = [('x', 120), ('Q', 81), ('7', 55), (' ', 32), (Keys.ENTER, 13), (Keys.ESCAPE, 27),
                 (Keys.BACKSPACE, 8), (Keys.ARROW_UP, 0), (Keys.F1, 0), (Keys.F10, 0)]
        for key, code in cases:
            with self.subTest(key=repr(key)):
                self.page.open(program='PLATE1', machine='vga', clock='fast')
                self.page.wait_for('document.body.dataset.pictureShown === "1"')
                ActionChains(self.page.driver).send_keys(key).perform()
                self.assertEqual(self.page.wait_for_end(), 'ended')
                self.assertEqual(self.page.exit_code(), code)

    def test_help_is_shown_on_the_text_screen(self):
        self.page.open(program='PLATE1', machine='vga', tail='?', clock='fast')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        printed = self.page.script('return document.getElementById("dos").textContent')
        self.assertIn('/FAD - Fade in and out (VGA only)', printed)
        width, height, rgb = self.page.canvas()
        self.assertEqual((width, height), (720, 400))  # 80 by 25 cells of 9 by 16
        # The help's first line, drawn with the packaged 16-line console font.
        self.assertEqual(text_row_on_canvas(rgb, width, 0, 40),
                         text_row_in_font('       Command line display overrides:'.ljust(40)))

    def test_timed_wait_ends_after_90_ticks_of_wall_time(self):
        self.page.open(program='PLATE1', machine='vesa', tail='/W05')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        times = self.page.script('return window.pageTimes')
        waited_s = (times['ended'] - times['pictureShown']) / 1000
        self.assertAlmostEqual(waited_s, 90 * TICK_S, delta=0.1)

    def test_run_again_ends_a_long_wait_and_the_page_answers_meanwhile(self):
        self.page.open(program='PLATE1', machine='vesa', tail='/FAD /W99')
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        started = self.page.script('return window.pageTimes.runStarted')
        # The page's own thread is free while the machine waits: a turn of it comes at once.
        answer_ms = self.page.driver.execute_async_script(
            'const done = arguments[0]; const t = performance.now();'
            'setTimeout(() => done(performance.now() - t), 0);')
        self.assertLess(answer_ms, 200)
        self.page.script('document.getElementById("tail").value = "/VER";'
                         'document.getElementById("run").click();')
        self.page.wait_for(f'window.pageTimes.runStarted !== {started!r}')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertEqual(self.page.exit_code(), 0)
        self.assertIn('version', self.page.script(
            'return document.getElementById("dos").textContent'))


class FilesAndLoadTest(PageTest):
    def test_an_opened_program_runs(self):
        self.page.open(machine='vesa', clock='fast')
        self.page.open_file(os.path.join(BIN_DIR, 'PLATE2.EXE'))
        self.page.wait_for('document.body.dataset.pictureShown === "1"')
        ActionChains(self.page.driver).send_keys('k').perform()
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertEqual(self.page.exit_code(), ord('k'))
        self.assertIn('PLATE2', self.page.script('return document.getElementById("dos").textContent'))

    def test_a_file_that_is_not_a_program_is_refused(self):
        not_a_program = scratch_path(self, 'notes.txt')
        with open(not_a_program, 'w') as file:
            file.write('not a program at all\n')
        self.page.open(machine='vesa', clock='fast')
        self.page.open_file(not_a_program)
        self.assertEqual(self.page.wait_for_end(), 'refused')
        self.assertIn('not a picture program', self.page.script(
            'return document.getElementById("message").textContent'))
        self.assertIsNone(self.page.exit_code())
        self.assertIsNone(self.page.script('return document.body.dataset.pictureShown'))

    def test_the_page_loads_cleanly_from_a_plain_server(self):
        self.page.driver.get_log('browser')  # what earlier tests left
        self.page.open(program='PLATE1', machine='vesa', tail='/VER', clock='fast')
        self.assertEqual(self.page.wait_for_end(), 'ended')
        self.assertEqual(self.page.console_problems(), [])
        requested = self.page.script(
            'return performance.getEntriesByType("resource").map((r) => r.name)')
        elsewhere = [name for name in requested if not name.startswith(self.server.origin + '/')]
        self.assertEqual(elsewhere, [])
        self.assertTrue(any(name.endswith('/plates.wasm') for name in requested))


# --- The text screen, cell by cell ---------------------------------------------------------------

FONT_16 = '/usr/share/consolefonts/default8x16.psf.gz'
CELL_W, CELL_H = 9, 16
LIGHT_GREY = b'\xaa\xaa\xaa'  # attribute 07h


def text_row_on_canvas(rgb, width, row, columns):
    """The lit pixels of the first `columns` cells of text row `row`, as strings of '#' and '.'."""
    lines = []
    for y in range(row * CELL_H, (row + 1) * CELL_H):
        line = ''
        for x in range(columns * CELL_W):
            at = (y * width + x) * 3
            line += '#' if rgb[at:at + 3] == LIGHT_GREY else '.'
        lines.append(line)
    return lines


def text_row_in_font(text):
    """The same row drawn from the console font: 8 pixels of the glyph and a blank ninth column."""
    import gzip
    with gzip.open(FONT_16, 'rb') as file:
        font = file.read()
    glyphs = font[4:]  # a PSF1 file: 4 header bytes, then 16 bytes a glyph in code order
    lines = []
    for y in range(CELL_H):
        line = ''
        for character in text.encode('ascii'):
            bits = glyphs[character * CELL_H + y]
            line += ''.join('#' if bits & (0x80 >> x) else '.' for x in range(8)) + '.'
        lines.append(line)
    return lines


if __name__ == '__main__':
    unittest.main()

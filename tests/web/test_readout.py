"""The page's readout panel: its hits are `readout --format json`'s for the same text, words and
skips, each hit's grid marks exactly the hit's letters, and a long search leaves the page free
and can be stopped."""
import json
import os
import random
import re
import subprocess
import sys
import unittest

from page_driver import BIN_DIR, PATIENCE_S, SOURCE_DIR, PageTest, scratch_path

sys.path.insert(0, os.path.join(SOURCE_DIR, 'tests', 'companion'))
from grid_svg import Grid  # noqa: E402

ALPHABET = 'ABCDEFGHIKLMNOPQRSTVY'  # the cipher alphabet
PASTED_NAME = 'pasted.txt'          # the FILE the panel searches a pasted text as
ENDED = '["done", "failed", "stopped"].includes(document.getElementById("readout").dataset.readout)'
PLAIN_TEXT = ('In the beginning God created the heaven and the earth. And the earth was without '
              'form, and void; and darkness was upon the face of the deep. ') * 12


def random_letters(seed, count):
    chooser = random.Random(seed)
    return ''.join(chooser.choice(ALPHABET) for _ in range(count))


def random_words(seed, count):
    chooser = random.Random(seed)
    return ','.join(''.join(chooser.choice(ALPHABET) for _ in range(5 + k % 4))
                    for k in range(count))


def native_readout(folder, name, words, skips):
    """readout --format json for the FILE `name` in `folder`: (exit code, output, error)."""
    args = [os.path.join(BIN_DIR, 'readout'), '--format', 'json', '--find', words]
    if skips:
        args += ['--skips', skips]
    done = subprocess.run(args + ['--', name], cwd=folder, capture_output=True, text=True,
                          timeout=PATIENCE_S)
    return done.returncode, done.stdout, done.stderr


class ReadoutPanelTest(PageTest):
    def setUp(self):
        self.page.open()

    def write(self, name, text):
        path = scratch_path(self, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

    def give(self, path=None, pasted=None, words='', skips=''):
        """The panel's fields: a file uploaded or a text pasted, the words and the skips."""
        driver = self.page.driver
        if path:
            driver.find_element('id', 'readout-file').send_keys(path)
            self.page.wait_for('document.getElementById("readout-status").textContent'
                               '.includes("bytes to search")')
        else:
            self.page.script('const t = document.getElementById("readout-text");'
                             't.value = arguments[0]; t.dispatchEvent(new Event("input"));',
                             pasted)
        self.page.script('document.getElementById("readout-words").value = arguments[0];'
                         'document.getElementById("readout-skips").value = arguments[1];',
                         words, skips)

    def search(self):
        self.page.driver.find_element('id', 'readout-search').click()
        self.page.wait_for(ENDED)
        return self.panel_state()

    def panel_state(self):
        return self.page.script('return document.getElementById("readout").dataset.readout')

    def downloaded_json(self):
        """What the panel's download link gives: readout's JSON output."""
        return self.page.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'fetch(document.getElementById("readout-json").href).then((r) => r.text()).then(done);')

    def test_hits_equal_readout_json(self):
        cases = [
            ('a text', 'genesis.txt', PLAIN_TEXT, 'god, the and', '2-50'),
            ('a Diskfile, the readout\'s own skips', 'DISKFILE',
             random_letters(1, 3000) + '\n', 'ABC,TEN,GOD,IKL', ''),
            ('a text pasted', None, PLAIN_TEXT[:900], 'the,earth', '1-30'),
        ]
        for label, name, text, words, skips in cases:
            with self.subTest(label):
                self.page.open()
                if name:
                    self.give(path=self.write(name, text), words=words, skips=skips)
                else:
                    name = PASTED_NAME
                    self.write(name, text)
                    self.give(pasted=text, words=words, skips=skips)
                self.assertEqual(self.search(), 'done')
                code, output, _ = native_readout(self.scratch.name, name,
                                                 ','.join(re.split(r'[\s,]+', words)), skips)
                self.assertEqual(code, 0)
                self.assertIn('"record":"hit"', output)
                self.assertEqual(self.downloaded_json(), output)

    def test_a_refused_search_says_what_readout_says(self):
        path = self.write('short.txt', PLAIN_TEXT[:200])
        for words, skips in (('god', '2-5000'), ('', '2-10'), ('god', '5-2')):
            with self.subTest(words=words, skips=skips):
                self.page.open()
                self.give(path=path, words=words, skips=skips)
                self.assertEqual(self.search(), 'failed')
                code, _, error = native_readout(self.scratch.name, 'short.txt', words, skips)
                self.assertNotEqual(code, 0)
                shown = self.page.script('return document.getElementById("readout-status").textContent')
                self.assertEqual(shown, error.split('\n')[0].removeprefix('readout: '))

    def test_a_hits_grid_marks_exactly_its_letters(self):
        # 30000 letters at skip 3 make 10000 rows: the grid shows only those around the hit.
        path = self.write('grid.txt', random_letters(2, 30000))
        self.give(path=path, words='ABC,GOD,TEN', skips='3-4')
        self.assertEqual(self.search(), 'done')
        hits = self.page.script(
            'return [...document.querySelectorAll("#readout-hits button")].map((b) => b.dataset.record)')
        records = [json.loads(line) for line in hits]
        chosen = {}
        for index, record in enumerate(records):
            chosen.setdefault(record['direction'], index)
        self.assertEqual(set(chosen), {'forward', 'backward'})
        for direction, index in chosen.items():
            with self.subTest(direction):
                hit = records[index]
                self.page.script('document.querySelectorAll("#readout-hits button")[arguments[0]].click()',
                                 index)
                self.page.wait_for('document.getElementById("readout-grid").dataset.shown === '
                                   + json.dumps(hits[index]))
                svg = self.page.script('return new XMLSerializer().serializeToString('
                                       'document.querySelector("#readout-grid svg"))')
                grid = Grid(svg)
                self.assertEqual(list(grid.legend), [hit['word']])
                self.assertEqual(grid.marked(grid.legend[hit['word']]), set(hit['positions']))
                self.assertEqual(''.join(grid.letters[p] for p in hit['positions']), hit['word'])
                self.assertTrue(all(length == hit['skip'] for length in grid.row_lengths))
                self.assertLess(len(grid.row_lengths), 10000 // 10)

    def test_a_long_search_leaves_the_page_free_and_stops(self):
        # A million letters, 100 words and skips 2-1000.
        path = self.write('million.txt', random_letters(3, 1_000_000))
        words = random_words(4, 100)
        self.give(path=path, words=words, skips='2-1000')
        self.page.script('window.framesDrawn = 0;'
                         'const count = () => { ++window.framesDrawn; requestAnimationFrame(count); };'
                         'requestAnimationFrame(count);')
        progress = 'Number(document.getElementById("readout-progress").value)'
        self.page.driver.find_element('id', 'readout-search').click()
        # While the search runs, the page draws its frames and the progress bar moves on.
        first = self.page.wait_for(f'{progress} > 0 && [{progress}, window.framesDrawn]')
        second = self.page.wait_for(f'{progress} > {first[0]} && window.framesDrawn > {first[1]}'
                                    f' && [{progress}, window.framesDrawn]')
        self.assertEqual(self.panel_state(), 'searching')
        self.page.driver.find_element('id', 'readout-stop').click()
        self.assertEqual(self.panel_state(), 'stopped')
        self.assertLess(second[0], 999)

        # Searched again to the end: the same hits as the native program's.
        self.assertEqual(self.search(), 'done')
        code, output, _ = native_readout(self.scratch.name, 'million.txt', words, '2-1000')
        self.assertEqual(code, 0)
        self.assertEqual(self.downloaded_json(), output)
        self.assertEqual(self.page.console_problems(), [])


if __name__ == '__main__':
    unittest.main()

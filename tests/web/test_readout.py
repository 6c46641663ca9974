"""The page's readout panel: its hits are `readout --format json`'s for the same text, words and
skips, each hit's grid marks exactly the hit's letters, and a long search leaves the page free
and can be stopped."""
import json
import os
import re
import subprocess
import sys
import unittest

from page_driver import BIN_DIR, PATIENCE_S, SOURCE_DIR, PageTest, scratch_path
from readout_panel import ReadoutPanel, random_letters, random_words

sys.path.insert(0, os.path.join(SOURCE_DIR, 'tests', 'companion'))
from grid_svg import Grid  # noqa: E402

PASTED_NAME = 'pasted.txt'          # the FILE the panel searches a pasted text as
CONTEXT_ROWS = 20                   # a long text's hit grid: the rows either side of the hit's
PLAIN_TEXT = ('In the beginning God created the heaven and the earth. And the earth was without '
              'form, and void; and darkness was upon the face of the deep. ') * 12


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
        self.panel = ReadoutPanel(self.page)

    def write(self, name, text):
        path = scratch_path(self, name)
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text)
        return path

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
                    self.panel.give(path=self.write(name, text), words=words, skips=skips)
                else:
                    name = PASTED_NAME
                    self.write(name, text)
                    self.panel.give(pasted=text, words=words, skips=skips)
                self.assertEqual(self.panel.search(), 'done')
                code, output, _ = native_readout(self.scratch.name, name,
                                                 ','.join(re.split(r'[\s,]+', words)), skips)
                self.assertEqual(code, 0)
                self.assertIn('"record":"hit"', output)
                self.assertEqual(self.panel.downloaded_json(), output)

    def test_a_refused_search_says_what_readout_says(self):
        path = self.write('short.txt', PLAIN_TEXT[:200])
        for words, skips in (('god', '2-5000'), ('', '2-10'), ('god', '5-2')):
            with self.subTest(words=words, skips=skips):
                self.page.open()
                self.panel.give(path=path, words=words, skips=skips)
                self.assertEqual(self.panel.search(), 'failed')
                code, _, error = native_readout(self.scratch.name, 'short.txt', words, skips)
                self.assertNotEqual(code, 0)
                self.assertEqual(self.panel.status(), error.split('\n')[0].removeprefix('readout: '))

    def test_a_hits_grid_marks_exactly_its_letters(self):
        # 30000 letters at skip 3 make 10000 rows: the grid shows only those around the hit.
        path = self.write('grid.txt', random_letters(2, 30000))
        self.panel.give(path=path, words='ABC,GOD,TEN', skips='3-4')
        self.assertEqual(self.panel.search(), 'done')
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
                rows = {(p - 1) // hit['skip'] for p in hit['positions']}
                self.assertLessEqual(len(grid.row_lengths),
                                     max(rows) - min(rows) + 1 + 2 * CONTEXT_ROWS)

    def test_a_long_search_leaves_the_page_free_and_stops(self):
        # A million letters, 100 words and skips 2-1000.
        path = self.write('million.txt', random_letters(3, 1_000_000))
        words = random_words(4, 100)
        self.panel.give(path=path, words=words, skips='2-1000')
        self.page.script('window.framesDrawn = 0;'
                         'const count = () => { ++window.framesDrawn; requestAnimationFrame(count); };'
                         'requestAnimationFrame(count);')
        progress = 'Number(document.getElementById("readout-progress").value)'
        self.panel.click('search')
        # While the search runs, the page draws its frames and the progress bar moves on.
        first = self.page.wait_for(f'{progress} > 0 && [{progress}, window.framesDrawn]')
        second = self.page.wait_for(f'{progress} > {first[0]} && window.framesDrawn > {first[1]}'
                                    f' && [{progress}, window.framesDrawn]')
        self.assertEqual(self.panel.state(), 'searching')
        self.panel.click('stop')
        self.assertEqual(self.panel.state(), 'stopped')
        self.assertLess(second[0], 999)

        # Searched again to the end: the same hits as the native program's.
        self.assertEqual(self.panel.search(), 'done')
        code, output, _ = native_readout(self.scratch.name, 'million.txt', words, '2-1000')
        self.assertEqual(code, 0)
        self.assertEqual(self.panel.downloaded_json(), output)
        self.assertEqual(self.page.console_problems(), [])


if __name__ == '__main__':
    unittest.main()

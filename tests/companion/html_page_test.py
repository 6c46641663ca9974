"""readout --format html in headless Chromium: the page opens with the picture of every hit and
fetches nothing; choosing a hit lays the grid out in rows of its skip with exactly that hit's
letters marked, forwards and backwards, and in a long reversed text, where only the rows around
the hit are drawn (--grid-rows), a line in place of those left out."""
import os
import random
import sys
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

from grid_svg import Grid, hits, run

READOUT = sys.argv[1] if len(sys.argv) > 1 else "readout"
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

TEXT = "SBECAPDFOGHT"  # SEA forwards at skip 2, TOP backwards at skip 3, ADO forwards at skip 2
SEARCH = ["--raw", "--skips", "2-3", "--find", "sea,top,ado"]
SHOWN_SVG = "return new XMLSerializer().serializeToString(document.querySelector('#grid svg'))"


def long_text():
    """3000 letters with DOG planted backwards at skip 5 around the middle (letters drawn so
    that no other D, O or G can make a second hit)."""
    letters = random.Random(7).choices("ABCEFHIKLMNPQRSTVY", k=3000)
    for k, letter in enumerate("GOD"):
        letters[1500 + 5 * k] = letter
    return "".join(letters)


class HtmlPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage"):
            options.add_argument(argument)
        cls.browser = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def open_page(self, text, args, width, grid_rows=None):
        source = os.path.join(self.folder.name, "T")
        with open(source, "w") as f:
            f.write(text)
        page = os.path.join(self.folder.name, "grid.html")
        with open(page, "w") as f:
            rows = [] if grid_rows is None else ["--grid-rows", grid_rows]
            f.write(run(READOUT, *args, *rows, "--grid", str(width), "--format", "html", source))
        self.browser.get("file://" + page)
        return hits(READOUT, *args, source)

    def choose(self, selector):
        button = self.browser.find_element(By.CSS_SELECTOR, selector)
        button.click()
        # The page draws in the same handler that marks the button chosen.
        WebDriverWait(self.browser, 60).until(
            lambda _: button.get_attribute("aria-pressed") == "true")
        return button

    def check_hit_view(self, hit, index, reversed_text=False):
        button = self.choose(f'nav button[data-hit="{index}"]')
        self.assertEqual(button.text, "{} skip {} series {} {}: {}".format(
            hit["word"], hit["skip"], hit["series"], hit["direction"],
            " ".join(map(str, hit["positions"]))))
        grid = Grid(self.browser.execute_script(SHOWN_SVG), reversed_text)
        self.assertEqual(set(grid.row_lengths), {hit["skip"]})
        (colour,) = grid.marks  # this hit's word only
        self.assertEqual(grid.legend, {hit["word"]: colour})
        self.assertEqual(grid.marked(colour), set(hit["positions"]))
        self.assertEqual(len(grid.marks[colour]), len(hit["positions"]))
        self.assertEqual("".join(grid.letters[p] for p in hit["positions"]), hit["word"])
        return grid

    def test_choosing_a_hit_marks_its_letters(self):
        found = self.open_page(TEXT, SEARCH, 4)
        first = self.browser.execute_script(SHOWN_SVG)
        self.assertEqual(Grid(first).row_lengths, [4, 4, 4])
        self.assertEqual(
            self.browser.execute_script("return performance.getEntriesByType('resource').length"),
            0)
        for index, hit in enumerate(found):
            with self.subTest(hit=hit):
                self.check_hit_view(hit, index)
        self.assertEqual({h["direction"] for h in found}, {"forward", "backward"})
        self.choose("nav > button")
        self.assertEqual(Grid(self.browser.execute_script(SHOWN_SVG)).marks, Grid(first).marks)

    def test_a_long_text_shows_the_rows_around_the_hit(self):
        text = long_text()
        search = ["--reverse", "--raw", "--skips", "5", "--find", "dog"]
        # The hit's rows of 5 are 298-300 of 600 (from 1), read from the text's end.
        for rows_given, drawn in ((None, range(293, 306)), ("1", range(297, 302)),
                                  ("all", range(1, 601))):
            with self.subTest(rows=rows_given):
                found = self.open_page(text, search, 60, rows_given)
                self.assertEqual(len(found), 1)
                self.assertEqual(found[0]["positions"], [1511, 1506, 1501])
                grid = self.check_hit_view(found[0], 0, reversed_text=True)
                self.assertTrue(all(text[p - 1] == c for p, c in grid.letters.items()))
                firsts = sorted((3000 - p) // 5 + 1 for p in grid.letters if (3000 - p) % 5 == 0)
                self.assertEqual(firsts, list(drawn))
                left_out = [(first, last) for _, first, last in grid.left_out]
                self.assertEqual(left_out, [] if rows_given == "all"
                                 else [(1, drawn[0] - 1), (drawn[-1] + 1, 600)])
                self.assertLess(grid.tops["legend"], grid.row_ys[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

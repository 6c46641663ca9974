"""readout --format svg read back: the cells each word's look marks are exactly its hit's
letters, forwards and backwards, with the text reversed or not; the caption and legend come
before the grid; rows far from every hit are left out, a line saying which; the words' colours
stay apart, and past the palette an outline and a hover title tell words apart; and the picture
stays well-formed XML whatever the file's name."""
import itertools
import os
import random
import sys
import tempfile
import unittest

from grid_svg import Grid, ciede2000, hits, lab, run

READOUT = sys.argv[1] if len(sys.argv) > 1 else "readout"

# SEA forwards at skip 2 (1 3 5), TOP backwards at skip 3 (12 9 6), ADO forwards at skip 2
# (5 7 9): ADO shares a letter with each of the others.
TEXT = "SBECAPDFOGHT"
SEARCH = ["--raw", "--skips", "2-3", "--find", "sea,top,ado"]
ALPHABET = "ABCDEFGHIKLMNOPQRSTVY"

# Two colours of words must differ by this much in CIEDE2000: six times a just noticeable
# difference (2.3), since a grid's cells are small and seen apart; the two greens this replaced
# were 7.2 apart.
LEAST_DIFFERENCE = 15
LETTER_LUMINANCE = 0.0103  # of the letters' #1a1a1a
LEAST_CONTRAST = 4.5       # dark letters on a word's colour


class SvgGridTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "T")
        with open(self.path, "w") as f:
            f.write(TEXT)

    def tearDown(self):
        self.folder.cleanup()

    def test_marked_cells_are_each_hits_letters(self):
        for extra in ([], ["--reverse"]):
            with self.subTest(extra=extra):
                args = [*extra, *SEARCH, self.path]
                found = hits(READOUT, *args)
                self.assertEqual({h["direction"] for h in found}, {"forward", "backward"})
                self.assertEqual(sorted(h["word"] for h in found), ["ADO", "SEA", "TOP"])
                grid = Grid(run(READOUT, "--grid", "4", "--format", "svg", *args),
                            reversed_text=bool(extra))
                self.assertEqual(grid.row_lengths, [4, 4, 4])
                self.assertEqual(grid.letters, {p + 1: c for p, c in enumerate(TEXT)})
                self.assertEqual(len(set(grid.legend.values())), 3)
                for hit in found:
                    colour = grid.legend[hit["word"]]
                    self.assertEqual(grid.marked(colour), set(hit["positions"]), hit)
                    self.assertEqual("".join(grid.letters[p] for p in hit["positions"]),
                                     hit["word"])
                # Nothing else is marked: one mark (or stripe) a letter of a hit.
                self.assertEqual(sum(len(m) for m in grid.marks.values()),
                                 sum(len(h["positions"]) for h in found))

    def test_caption_and_legend_come_before_the_grid_and_the_hits_after(self):
        grid = Grid(run(READOUT, "--grid", "4", "--format", "svg", *SEARCH, self.path))
        self.assertLess(grid.tops["caption"], grid.tops["legend"])
        self.assertLess(grid.tops["legend"], grid.row_ys[0])
        self.assertGreater(grid.tops["hits"], grid.row_ys[-1])

    def test_rows_far_from_every_hit_are_left_out(self):
        # DOG at skip 10 in rows of 10 (rows 50-52, 64-66 and 200-202 of 300, counted from 0),
        # in letters with no other D, O or G.
        letters = random.Random(5).choices("ABCEFHIKLMNPQRSTVY", k=3000)
        for start in (500, 640, 2000):
            for k, letter in enumerate("DOG"):
                letters[start + 10 * k] = letter
        text = "".join(letters)
        with open(self.path, "w") as f:
            f.write(text)
        hit_rows = {50, 51, 52, 64, 65, 66, 200, 201, 202}
        search = ["--raw", "--skips", "10", "--find", "dog", "--grid", "10", "--format", "svg"]
        for rows_given, context in ((None, 5), ("0", 0), ("2", 2), ("7", 7), ("all", None)):
            with self.subTest(rows=rows_given):
                extra = [] if rows_given is None else ["--grid-rows", rows_given]
                grid = Grid(run(READOUT, *search, *extra, self.path))
                expected = set(range(300))
                if context is not None:
                    expected = {r for r in range(300)
                                if min(abs(r - h) for h in hit_rows) <= context}
                    # A lone row between two runs, or at an end, is drawn rather than left out.
                    expected |= {r for r in range(300) if r not in expected
                                 and (r - 1 in expected or r == 0)
                                 and (r + 1 in expected or r == 299)}
                drawn = sorted((p - 1) // 10 for p in grid.letters if (p - 1) % 10 == 0)
                self.assertEqual(drawn, sorted(expected))
                self.assertTrue(all(text[p - 1] == c for p, c in grid.letters.items()))
                self.assertEqual(grid.marked(grid.legend["DOG"]),
                                 {start + 10 * k + 1 for start in (500, 640, 2000)
                                  for k in range(3)})
                # Each run of rows left out has its line, where those rows would start.
                gaps = [list(g) for missing, g in itertools.groupby(
                    range(300), key=lambda r: r not in expected) if missing]
                self.assertEqual([(first, last) for _, first, last in grid.left_out],
                                 [(g[0] + 1, g[-1] + 1) for g in gaps])
                row_y = {(p - 1) // 10: y for _, y, p, _ in grid.cells}
                for y, first, last in grid.left_out:
                    if first > 1:
                        self.assertGreater(y, row_y[first - 2])
                    if last < 300:
                        self.assertLess(y, row_y[last])

    def test_words_keep_apart_by_colour_then_by_outline(self):
        # The difference itself, against Sharma, Wu and Dalal's published pairs.
        for lab1, lab2, difference in (((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425),
                                       ((50, 2.5, 0), (73, 25, -18), 27.1492),
                                       ((50, 2.5, 0), (56, -27, -3), 31.9030)):
            self.assertAlmostEqual(ciede2000(lab1, lab2), difference, places=4)
        text = "".join(random.Random(9).choices(ALPHABET, k=600))
        with open(self.path, "w") as f:
            f.write(text)
        words = [text[5 * k:5 * k + 5] for k in range(40)]
        self.assertEqual(len(set(words)), len(words))
        for count in (10, 40):
            with self.subTest(words=count):
                grid = Grid(run(READOUT, "--raw", "--skips", "1", "--find", ",".join(words[:count]),
                                "--grid", "30", "--format", "svg", self.path))
                self.assertEqual(list(grid.legend), words[:count])
                looks = list(grid.legend.values())
                self.assertEqual(len(set(looks)), count)
                for k, word in enumerate(words[:count]):
                    self.assertEqual(grid.titles[word], f"{word}, word {k + 1} of {count}")
                    self.assertEqual(grid.mark_titles[grid.legend[word]], grid.titles[word])
                    self.assertLessEqual(set(range(5 * k + 1, 5 * k + 6)),
                                         grid.marked(grid.legend[word]))
                colours = {fill for fill, _, _ in looks}
                for first, second in itertools.combinations(colours, 2):
                    self.assertGreaterEqual(ciede2000(lab(first)[0], lab(second)[0]),
                                            LEAST_DIFFERENCE, (first, second))
                for colour in colours:
                    self.assertGreaterEqual((lab(colour)[1] + 0.05) / (LETTER_LUMINANCE + 0.05),
                                            LEAST_CONTRAST, colour)
                if count == 10:
                    self.assertEqual(len(colours), 10)  # colour alone, no outline
                    self.assertEqual({(stroke, dashes) for _, stroke, dashes in looks},
                                     {(None, None)})
                else:
                    # Words that share a colour differ by their outline.
                    for fill in colours:
                        outlines = [(s, d) for f, s, d in looks if f == fill]
                        self.assertEqual(len(set(outlines)), len(outlines), fill)

    def test_rows_longer_than_the_text_draw_one_row_as_wide_as_it(self):
        picture = run(READOUT, "--grid", "1000000000000", "--format", "svg", self.path)
        self.assertEqual(Grid(picture).row_lengths, [len(TEXT)])
        self.assertLess(len(picture), 4000)

    def test_any_file_name_gives_well_formed_xml(self):
        name = os.path.join(self.folder.name.encode(), b"a&b<c> \xff\x01\"'.txt")
        with open(name, "w") as f:
            f.write(TEXT)
        picture = run(READOUT, *SEARCH, "--grid", "5", "--format", "svg", os.fsdecode(name))
        grid = Grid(picture)
        self.assertEqual(grid.row_lengths, [5, 5, 2])
        self.assertIn("a&amp;b&lt;c&gt; \ufffd\ufffd&quot;&#39;.txt", picture)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])

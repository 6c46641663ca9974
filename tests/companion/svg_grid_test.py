"""readout --format svg read back: the cells each word's colour marks are exactly its hit's
letters, forwards and backwards, with the text reversed or not, and the picture stays
well-formed XML whatever the file's name."""
import os
import sys
import tempfile
import unittest

from grid_svg import Grid, hits, run

READOUT = sys.argv[1] if len(sys.argv) > 1 else "readout"

# SEA forwards at skip 2 (1 3 5), TOP backwards at skip 3 (12 9 6), ADO forwards at skip 2
# (5 7 9): ADO shares a letter with each of the others.
TEXT = "SBECAPDFOGHT"
SEARCH = ["--raw", "--skips", "2-3", "--find", "sea,top,ado"]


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

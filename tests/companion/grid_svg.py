"""Reads a grid picture of readout back: the letter at every position, the positions each colour
marks, and the colour the legend gives each word.

Cells are found from the drawing alone: a row's letters stand at the places its x list gives,
its label (the position of its first letter) at the same height, and a mark belongs to the
letter nearest its middle."""
import json
import subprocess
import xml.etree.ElementTree as ET


def _local(tag):
    return tag.rsplit("}", 1)[-1]


class Grid:
    def __init__(self, svg_text, reversed_text=False):
        root = ET.fromstring(svg_text)
        labels = {}
        rows = []
        self.marks = {}
        self.legend = {}
        for node in root.iter():
            kind, cls = _local(node.tag), node.get("class")
            if kind == "text" and cls == "label":
                labels[float(node.get("y"))] = int(node.text)
            elif kind == "text" and cls == "row":
                places = [float(x) for x in node.get("x").split()]
                assert len(places) == len(node.text), (places, node.text)
                rows.append((float(node.get("y")), places, node.text))
            elif kind == "rect" and cls == "mark":
                middle = (float(node.get("x")) + float(node.get("width")) / 2,
                          float(node.get("y")) + float(node.get("height")) / 2)
                self.marks.setdefault(node.get("fill"), []).append(middle)
            elif kind == "g" and cls == "legend":
                # Each swatch is followed by its line, "WORD: N hits".
                entries = list(node)
                for swatch, line in zip(entries[::2], entries[1::2]):
                    self.legend[line.text.split(":")[0]] = swatch.get("fill")
        step = -1 if reversed_text else 1
        self.cells = []  # (x, y, position, letter)
        self.row_lengths = []
        for y, places, letters in rows:
            first = labels[y]
            self.row_lengths.append(len(letters))
            for col, (x, letter) in enumerate(zip(places, letters)):
                self.cells.append((x, y, first + step * col, letter))
        self.letters = {position: letter for _, _, position, letter in self.cells}

    def marked(self, colour):
        """The positions of the letters `colour` marks."""
        found = set()
        for mx, my in self.marks.get(colour, []):
            nearest = min(self.cells, key=lambda c: (abs(c[1] - my), abs(c[0] - mx)))
            found.add(nearest[2])
        return found


def run(readout, *args):
    done = subprocess.run([readout, *args], capture_output=True, check=True)
    return done.stdout.decode()


def hits(readout, *args):
    """The hits of readout --format json for the same search."""
    records = [json.loads(line) for line in run(readout, "--format", "json", *args).splitlines()]
    return [r for r in records if r["record"] == "hit"]

"""Reads a grid picture of readout back: the letter at every position, the positions each word's
look marks, the look the legend gives each word, the lines in place of rows left out, and where
the caption, legend, grid and hits stand.

Cells are found from the drawing alone: a row's letters stand at the places its x list gives,
its label (the position of its first letter) at the same height, and a mark belongs to the
letter nearest its middle. A look is a mark's fill with its outline (stroke and dashes)."""
import json
import math
import re
import subprocess
import xml.etree.ElementTree as ET

LEFT_OUT = re.compile(r"(\d+) rows? not drawn \(rows (\d+) to (\d+)\)")


def _local(tag):
    return tag.rsplit("}", 1)[-1]


def look(node):
    return (node.get("fill"), node.get("stroke"), node.get("stroke-dasharray"))


def _title(node):
    for child in node:
        if _local(child.tag) == "title":
            return child.text
    return None


class Grid:
    def __init__(self, svg_text, reversed_text=False):
        root = ET.fromstring(svg_text)
        labels = {}
        rows = []
        self.marks = {}
        self.legend = {}
        self.titles = {}  # each word's hover title, from the legend
        self.mark_titles = {}  # each look's hover title, from its group of marks
        self.left_out = []  # (y, first row, last row), rows counted from 1
        self.tops = {}  # the top of each group of lines: caption, legend, hits
        for node in root.iter():
            kind, cls = _local(node.tag), node.get("class")
            if kind == "text" and cls == "label":
                labels[float(node.get("y"))] = int(node.text)
            elif kind == "text" and cls == "row":
                places = [float(x) for x in node.get("x").split()]
                assert len(places) == len(node.text), (places, node.text)
                rows.append((float(node.get("y")), places, node.text))
            elif kind == "text" and cls == "left-out":
                count, first, last = map(int, LEFT_OUT.fullmatch(node.text).groups())
                assert count == last - first + 1, node.text
                self.left_out.append((float(node.get("y")), first, last))
            elif kind == "g" and cls == "word":
                title = _title(node)
                for mark in node:
                    if _local(mark.tag) == "rect":
                        self.mark_titles[look(mark)] = title
            elif kind == "rect" and cls == "mark":
                middle = (float(node.get("x")) + float(node.get("width")) / 2,
                          float(node.get("y")) + float(node.get("height")) / 2)
                self.marks.setdefault(look(node), []).append(middle)
            elif kind == "g" and cls == "legend":
                # Each swatch is followed by its line, "WORD: N hits".
                entries = list(node)
                for swatch, line in zip(entries[::2], entries[1::2]):
                    word = line.text.split(":")[0]
                    self.legend[word] = look(swatch)
                    self.titles[word] = _title(swatch)
            if kind == "g" and cls in ("caption", "legend", "hits") and len(node):
                self.tops[cls] = min(float(t.get("y")) for t in node.iter()
                                     if _local(t.tag) == "text")
        step = -1 if reversed_text else 1
        self.cells = []  # (x, y, position, letter)
        self.row_lengths = []
        self.row_ys = sorted(y for y, _, _ in rows)
        for y, places, letters in rows:
            first = labels[y]
            self.row_lengths.append(len(letters))
            for col, (x, letter) in enumerate(zip(places, letters)):
                self.cells.append((x, y, first + step * col, letter))
        self.letters = {position: letter for _, _, position, letter in self.cells}

    def marked(self, word_look):
        """The positions of the letters `word_look` marks."""
        found = set()
        for mx, my in self.marks.get(word_look, []):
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


def lab(colour):
    """CIELAB (D65) of an sRGB #rrggbb, and its relative luminance."""
    def linear(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(int(colour[i:i + 2], 16) / 255) for i in (1, 3, 5))
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))), y


def ciede2000(lab1, lab2):
    """The CIEDE2000 colour difference of two CIELAB colours (Sharma, Wu and Dalal's form)."""
    (l1, a1, b1), (l2, a2, b2) = lab1, lab2
    c_mean = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7)))
    a1, a2 = (1 + g) * a1, (1 + g) * a2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    h1 = math.degrees(math.atan2(b1, a1)) % 360 if c1 else 0.0
    h2 = math.degrees(math.atan2(b2, a2)) % 360 if c2 else 0.0
    dh = 0.0
    if c1 * c2:
        dh = h2 - h1
        dh = dh - 360 if dh > 180 else dh + 360 if dh < -180 else dh
    d_l, d_c = l2 - l1, c2 - c1
    d_h = 2 * math.sqrt(c1 * c2) * math.sin(math.radians(dh / 2))
    l_mean, c_mean = (l1 + l2) / 2, (c1 + c2) / 2
    if c1 * c2 == 0:
        h_mean = h1 + h2
    elif abs(h1 - h2) <= 180:
        h_mean = (h1 + h2) / 2
    else:
        h_mean = (h1 + h2 + 360) / 2 if h1 + h2 < 360 else (h1 + h2 - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(h_mean - 30)) + 0.24 * math.cos(math.radians(2 * h_mean))
         + 0.32 * math.cos(math.radians(3 * h_mean + 6))
         - 0.20 * math.cos(math.radians(4 * h_mean - 63)))
    rotation = 30 * math.exp(-(((h_mean - 275) / 25) ** 2))
    r_c = 2 * math.sqrt(c_mean ** 7 / (c_mean ** 7 + 25 ** 7))
    s_l = 1 + 0.015 * (l_mean - 50) ** 2 / math.sqrt(20 + (l_mean - 50) ** 2)
    s_c = 1 + 0.045 * c_mean
    s_h = 1 + 0.015 * c_mean * t
    r_t = -math.sin(math.radians(2 * rotation)) * r_c
    return math.sqrt((d_l / s_l) ** 2 + (d_c / s_c) ** 2 + (d_h / s_h) ** 2
                     + r_t * (d_c / s_c) * (d_h / s_h))

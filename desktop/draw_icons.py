#!/usr/bin/env python3
"""Draws the desktop icons of VEXLOR, PLATE1 and PLATE2 as PNG files in the hicolor theme's sizes.

VEXLOR's icon is its screen: a blue page of grey letter cells, one series of cells picked out in
yellow down a skip. The plates' icons are a framed grey picture: PLATE1 a sun over two ridges,
PLATE2 a vase on a table. Each icon is drawn at 256 by 256 and boxed down to the smaller sizes, so
every size is the same picture. Needs no packages; the same sizes give the same bytes every time.

Usage: draw_icons.py OUTPUT_FOLDER   (writes OUTPUT_FOLDER/NxN/apps/NAME.png)
"""
import math
import pathlib
import struct
import sys
import zlib

SIZES = [16, 22, 24, 32, 48, 64, 128, 256]
FULL = 256

# The PC's text colours the VEXLOR screen is drawn in.
BLUE = (0x00, 0x00, 0xAA)
LIGHT_GREY = (0xAA, 0xAA, 0xAA)
YELLOW = (0xFF, 0xFF, 0x55)
WHITE = (0xFF, 0xFF, 0xFF)
FRAME = (0x55, 0x55, 0x55)
CLEAR = (0, 0, 0, 0)


def opaque(rgb):
    return (*rgb, 255)


def vexlor(x, y):
    """The readout screen: an 8 by 8 grid of letter cells, the diagonal series in yellow."""
    margin = 16
    if not (margin <= x < FULL - margin and margin <= y < FULL - margin):
        return CLEAR
    inner = FULL - 2 * margin
    cell = inner / 8
    cx, cy = (x - margin) / cell, (y - margin) / cell
    col, row = int(cx), int(cy)
    fx, fy = cx - col, cy - row
    if 0.22 < fx < 0.78 and 0.15 < fy < 0.85:
        return opaque(YELLOW if (col + 3 * row) % 8 == 0 else LIGHT_GREY)
    return opaque(BLUE)


def framed(picture):
    """A grey picture inside a dark frame with a white mount."""
    def draw(x, y):
        if not (8 <= x < FULL - 8 and 8 <= y < FULL - 8):
            return CLEAR
        if not (24 <= x < FULL - 24 and 24 <= y < FULL - 24):
            return opaque(FRAME)
        if not (36 <= x < FULL - 36 and 36 <= y < FULL - 36):
            return opaque(WHITE)
        u, v = (x - 36) / (FULL - 72), (y - 36) / (FULL - 72)
        grey = max(0, min(255, int(picture(u, v))))
        return (grey, grey, grey, 255)
    return draw


def landscape(u, v):
    sun = math.hypot(u - 0.7, v - 0.28)
    if sun < 0.12:
        return 250
    ridge_far = 0.55 + 0.08 * math.sin(u * 7.0)
    ridge_near = 0.72 + 0.06 * math.sin(u * 11.0 + 1.0)
    if v > ridge_near:
        return 40 + 30 * (v - ridge_near) / (1 - ridge_near)
    if v > ridge_far:
        return 110
    return 150 + 90 * (1 - v)


def still_life(u, v):
    if v > 0.78:
        return 90 - 40 * (v - 0.78) / 0.22
    half_width = 0.08 + 0.14 * math.sin(math.pi * min(1.0, max(0.0, (v - 0.2) / 0.58)))
    if 0.2 < v <= 0.78 and abs(u - 0.45) < half_width:
        return 200 - 220 * abs(u - 0.45)
    return 160 - 90 * math.hypot(u - 0.5, v - 0.45)


ICONS = {"VEXLOR": vexlor, "PLATE1": framed(landscape), "PLATE2": framed(still_life)}


def render(draw):
    return [[draw(x, y) for x in range(FULL)] for y in range(FULL)]


def box_down(full, size):
    """Averages each size-th block of the full picture (premultiplied, so clear edges stay clean)."""
    scale = FULL / size
    out = []
    for y in range(size):
        row = []
        y0, y1 = int(y * scale), int((y + 1) * scale)
        for x in range(size):
            x0, x1 = int(x * scale), int((x + 1) * scale)
            sums = [0, 0, 0, 0]
            for yy in range(y0, y1):
                for xx in range(x0, x1):
                    r, g, b, a = full[yy][xx]
                    sums[0] += r * a
                    sums[1] += g * a
                    sums[2] += b * a
                    sums[3] += a
            count = (y1 - y0) * (x1 - x0)
            alpha = sums[3]
            if alpha == 0:
                row.append(CLEAR)
            else:
                row.append((round(sums[0] / alpha), round(sums[1] / alpha), round(sums[2] / alpha),
                            round(alpha / count)))
        out.append(row)
    return out


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    out = pathlib.Path(sys.argv[1])
    for name, draw in ICONS.items():
        full = render(draw)
        for size in SIZES:
            folder = out / f"{size}x{size}" / "apps"
            folder.mkdir(parents=True, exist_ok=True)
            pixels = full if size == FULL else box_down(full, size)
            (folder / f"{name}.png").write_bytes(png(pixels))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the two plates as 8-bit binary PGM files: plate1.pgm (434 by 510) and plate2.pgm
(282 by 466). Pure Python, no packages; the output is the same on every run.

    python3 pictures/draw_plates.py [OUTPUT_FOLDER]
"""
import math
import os
import sys


def clamp(v):
    return 0 if v < 0 else 255 if v > 255 else int(v + 0.5)


def smooth(edge0, edge1, x):
    """0 below edge0, 1 above edge1, a smooth step between (used for soft, anti-aliased edges)."""
    if edge0 == edge1:
        return 0.0 if x < edge0 else 1.0
    t = (x - edge0) / (edge1 - edge0)
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    return t * t * (3 - 2 * t)


def mix(a, b, t):
    return a + (b - a) * t


def write_pgm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (width, height))
        f.write(bytes(pixels))


def step_wedge(x, y, left, top, right, bottom, steps=16):
    """A row of grey steps from black to white: the whole range, for the fades."""
    if left <= x < right and top <= y < bottom:
        k = int((x - left) * steps / (right - left))
        return True, k * 255 // (steps - 1)
    return False, 0


def plate1(width=434, height=510):
    """A landscape plate: sky, sun, two ridges, a lake with ripples, a shore, a framing rule."""
    horizon = 0.54 * height
    sun_x, sun_y, sun_r = 0.68 * width, 0.27 * height, 0.085 * width
    out = bytearray(width * height)
    # The picture stands inside a frame, with a deeper margin at the foot, as on a printed plate;
    # a 640 by 480 screen shows the frame's lower rule and cuts only that margin.
    margin, foot = 14, 44
    left, top, right, bottom = margin, margin, width - margin, height - foot
    for y in range(height):
        for x in range(width):
            outside = max(left - x, x - (right - 1), top - y, y - (bottom - 1))
            if outside > 0:
                rule = 1.0 - smooth(0.6, 1.6, abs(outside - 7))
                out[y * width + x] = clamp(mix(12, 235, rule))
                continue
            inside, wedge = step_wedge(x, y, left + 10, bottom - 26, right - 10, bottom - 10)
            if inside:
                out[y * width + x] = wedge
                continue
            u = x / width
            # Ridges: sums of sines give the skyline heights.
            far = horizon - height * (0.10 + 0.05 * math.sin(u * 7.1 + 0.4)
                                      + 0.025 * math.sin(u * 19.0 + 1.3))
            near = horizon - height * (0.03 + 0.06 * math.sin(u * 3.3 + 2.2) ** 2
                                       + 0.012 * math.sin(u * 41.0))
            if y < horizon:
                # Sky, lightening towards the horizon, engraved with fine horizontal lines.
                t = y / horizon
                tone = mix(30, 225, t ** 0.8)
                tone += 14 * math.cos(2 * math.pi * y / 3.0) * (1 - t)
                d = math.hypot(x - sun_x, y - sun_y)
                tone += 110 * math.exp(-((d / (sun_r * 2.6)) ** 2))
                tone = mix(tone, 255, 1 - smooth(sun_r - 1, sun_r + 1, d))
                # The far ridge, misty, and the near ridge, darker and cross-hatched.
                a = smooth(far - 1, far + 1, y)
                far_tone = mix(150, 120, (y - far) / max(1.0, horizon - far))
                tone = mix(tone, far_tone, a)
                b = smooth(near - 1, near + 1, y)
                hatch = 18 * math.sin((x + y) * 1.6) * math.sin((x - y) * 1.6)
                near_tone = mix(95, 60, (y - near) / max(1.0, horizon - near)) + hatch
                tone = mix(tone, near_tone, b)
            else:
                # The lake: the sky mirrored and darkened, broken by ripples.
                depth = (y - horizon) / (height - horizon)
                mirror = horizon - (y - horizon) * 1.2
                t = max(0.0, mirror / horizon)
                tone = mix(30, 225, t ** 0.8) * 0.78
                d = math.hypot(x - sun_x, (mirror - sun_y) * 0.6)
                glint = math.exp(-((d / (sun_r * 1.8)) ** 2))
                ripple = math.sin(y * (0.9 + depth * 0.4) + 3 * math.sin(x * 0.05))
                tone += 120 * glint * (0.5 + 0.5 * ripple)
                tone += 10 * ripple
                # The shore: a dark bank with diagonal lines, curving up at the left.
                shore = height * (0.80 - 0.06 * math.exp(-((u - 0.12) / 0.16) ** 2))
                s = smooth(shore - 1, shore + 1, y)
                bank = mix(55, 8, (y - shore) / max(1.0, height - shore))
                bank += 14 * math.sin((x * 0.7 - y * 1.1))
                tone = mix(tone, bank, s)
            out[y * width + x] = clamp(tone)
    return width, height, out


def plate2(width=282, height=466):
    """A still-life plate: a vase and a ball on a table before a vignetted wall."""
    table = 0.72 * height
    ball_x, ball_y, ball_r = 0.30 * width, table - 0.13 * width, 0.13 * width
    vase_x, vase_top, vase_bottom = 0.64 * width, 0.30 * height, table
    light = (-0.55, -0.6, 0.58)
    norm = math.sqrt(sum(c * c for c in light))
    lx, ly, lz = (c / norm for c in light)
    out = bytearray(width * height)
    bar = 10  # a grey ramp down the right-hand edge: the whole range, for the fades
    for y in range(height):
        for x in range(width):
            if x >= width - bar:
                out[y * width + x] = clamp(255 * (height - 1 - y) / (height - 1))
                continue
            if x >= width - bar - 2:
                out[y * width + x] = 0
                continue
            # The wall, lit in the middle, with fine vertical lines.
            cx, cy = x / width - 0.45, y / height - 0.35
            tone = mix(205, 35, min(1.0, math.hypot(cx * 1.4, cy) / 0.75))
            tone += 8 * math.cos(2 * math.pi * x / 3.0)
            if y >= table:
                # The table: wood grain, darker towards the front, the ball's shadow on it.
                depth = (y - table) / (height - table)
                grain = math.sin(y * 0.45 + 4 * math.sin(x * 0.03 + y * 0.01))
                tone = mix(120, 45, depth) + 16 * grain
                sx, sy = (x - ball_x - 0.5 * ball_r) / (ball_r * 1.3), (y - table - 4) / (ball_r * 0.35)
                tone *= 1 - 0.55 * math.exp(-(sx * sx + sy * sy))
                vx, vy = (x - vase_x - 0.4 * ball_r) / (ball_r * 1.1), (y - table - 3) / (ball_r * 0.3)
                tone *= 1 - 0.45 * math.exp(-(vx * vx + vy * vy))
            # The vase: a turned profile, shaded as a cylinder of that radius.
            if vase_top - 2 <= y <= vase_bottom + 1:
                t = (y - vase_top) / (vase_bottom - vase_top)
                t = 0.0 if t < 0 else 1.0 if t > 1 else t
                radius = width * (0.045 + 0.11 * math.sin(math.pi * (0.15 + 0.8 * t)) ** 1.5
                                  + 0.02 * math.exp(-((t - 0.05) / 0.04) ** 2))
                dx = (x - vase_x) / radius
                cover = (1 - smooth(0.97, 1.03, abs(dx))) * smooth(vase_top - 1, vase_top + 1, y) \
                    * (1 - smooth(vase_bottom - 1, vase_bottom + 1, y))
                if cover > 0:
                    nz = math.sqrt(max(0.0, 1 - min(1.0, dx * dx)))
                    diffuse = max(0.0, dx * lx + nz * lz)
                    shine = max(0.0, dx * lx + nz * lz) ** 24
                    band = 1 - 0.35 * smooth(0.45, 0.47, t) * (1 - smooth(0.53, 0.55, t))
                    vase = (20 + 190 * diffuse) * band + 90 * shine
                    tone = mix(tone, vase, cover)
            # The ball: a lit sphere with a highlight.
            d = math.hypot(x - ball_x, y - ball_y)
            cover = 1 - smooth(ball_r - 1, ball_r + 1, d)
            if cover > 0:
                nx, ny = (x - ball_x) / ball_r, (y - ball_y) / ball_r
                nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
                diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
                shine = diffuse ** 40
                ball = 6 + 200 * diffuse + 60 * shine
                tone = mix(tone, ball, cover)
            out[y * width + x] = clamp(tone)
    return width, height, out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("plate1.pgm", plate1), ("plate2.pgm", plate2)):
        w, h, px = draw()
        write_pgm(os.path.join(folder, name), w, h, px)


if __name__ == "__main__":
    main()

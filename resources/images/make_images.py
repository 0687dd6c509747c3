#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Quenvale
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Draws Sorvane's button glyphs, window icon and hand cursor as PNG files.

Needs only the Python standard library. Run it from any folder; it writes beside itself:
  open, listen, next          16x16 glyphs (+ @2x at 32x32) and their greyed twins
  icon-32 .. icon-256         the window icon; the 32x32 one uses 16 colours only
  edit-icon-32 .. -256        the quiz editor's icon, likewise
  handpoint.png               32x32 two-colour pointing hand, hot spot (7, 1)

Shapes are drawn in a 16-unit square and sampled 4x4 per pixel, so every size is drawn
from the shape itself rather than scaled from a smaller picture and stays sharp at 2x.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUB = 4  # samples per pixel along each axis


def write_png(path, pixels, size):
    """pixels: rows of (r, g, b, a) tuples, 8 bits each."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def hex_rgb(text):
    return tuple(int(text[i : i + 2], 16) for i in (1, 3, 5))


def inside_polygon(x, y, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def near_segment(x, y, a, b, half_width):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
    px, py = ax + t * dx, ay + t * dy
    return (x - px) ** 2 + (y - py) ** 2 <= half_width * half_width


class Canvas:
    def __init__(self, size):
        self.size = size
        self.scale = size / 16.0
        self.rgba = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def _paint(self, colour, covers, box):
        """covers(x, y) in design units; box = (x0, y0, x1, y1) in design units."""
        r, g, b = (c / 255.0 for c in hex_rgb(colour))
        s = self.scale
        x0 = max(0, int(box[0] * s) - 1)
        y0 = max(0, int(box[1] * s) - 1)
        x1 = min(self.size, int(math.ceil(box[2] * s)) + 1)
        y1 = min(self.size, int(math.ceil(box[3] * s)) + 1)
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        ux = (px + (sx + 0.5) / SUB) / s
                        uy = (py + (sy + 0.5) / SUB) / s
                        hits += covers(ux, uy)
                if hits == 0:
                    continue
                cover = hits / (SUB * SUB)
                dr, dg, db, da = self.rgba[py][px]
                out_a = cover + da * (1 - cover)
                mix = lambda src, dst: (src * cover + dst * da * (1 - cover)) / out_a
                self.rgba[py][px] = (mix(r, dr), mix(g, dg), mix(b, db), out_a)

    def polygon(self, pts, colour):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self._paint(colour, lambda x, y: inside_polygon(x, y, pts), (min(xs), min(ys), max(xs), max(ys)))

    def stroke(self, pts, width, colour, closed=False):
        segments = list(zip(pts, pts[1:] + (pts[:1] if closed else [])))
        half = width / 2.0
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        box = (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)
        self._paint(colour, lambda x, y: any(near_segment(x, y, a, b, half) for a, b in segments), box)

    def outlined(self, pts, fill, line, width=1.0):
        self.polygon(pts, fill)
        self.stroke(pts, width, line, closed=True)

    def pixels(self):
        return [
            [(round(r * 255), round(g * 255), round(b * 255), round(a * 255)) for r, g, b, a in row]
            for row in self.rgba
        ]


def arc(cx, cy, radius, start_deg, end_deg, steps=12):
    return [
        (cx + radius * math.cos(math.radians(a)), cy + radius * math.sin(math.radians(a)))
        for a in (start_deg + (end_deg - start_deg) * i / steps for i in range(steps + 1))
    ]


def draw_open(c):
    # The folder's back with its tab, then the front flap tilted open.
    c.outlined([(1, 3), (5.5, 3), (6.8, 4.6), (13, 4.6), (13, 13.5), (1, 13.5)], "#C89600", "#604000")
    c.outlined([(3.6, 7.2), (15.4, 7.2), (12.6, 13.5), (1, 13.5)], "#FFE040", "#604000")


def draw_listen(c):
    c.outlined([(1.5, 6), (4.8, 6), (9, 2.4), (9, 13.6), (4.8, 10), (1.5, 10)], "#A0A0A0", "#404040")
    c.stroke(arc(9, 8, 3.0, -50, 50), 1.3, "#E00000")
    c.stroke(arc(9, 8, 5.4, -50, 50), 1.3, "#E00000")


def draw_next(c):
    c.outlined([(1, 5.4), (8, 5.4), (8, 2), (15, 8), (8, 14), (8, 10.6), (1, 10.6)], "#2060F0", "#000080")
    c.stroke([(2.2, 8), (12.5, 8)], 1.3, "#E00000")


def draw_icon(c):
    # A loudspeaker over a check mark: listening, then a right answer.
    c.outlined([(0.8, 3.2), (3.2, 3.2), (6.4, 0.8), (6.4, 8.8), (3.2, 6.4), (0.8, 6.4)], "#C0C0C0", "#000000", 0.7)
    c.stroke(arc(6.4, 4.8, 2.0, -50, 50), 0.9, "#FF0000")
    c.stroke(arc(6.4, 4.8, 3.8, -50, 50), 0.9, "#FF0000")
    c.stroke([(4.2, 10.8), (7.4, 14.2), (14.8, 5.6)], 2.6, "#000000")
    c.stroke([(4.2, 10.8), (7.4, 14.2), (14.8, 5.6)], 1.5, "#00C000")


def draw_edit_icon(c):
    # The quiz editor's: a written sheet with a pencil across it.
    c.outlined([(2, 0.8), (10.6, 0.8), (13.6, 3.8), (13.6, 15.2), (2, 15.2)], "#FFFFFF", "#000000", 0.7)
    for y in (4.6, 7.2, 9.8):
        c.stroke([(4, y), (11.2, y)], 0.9, "#000080")
    c.outlined([(7.4, 11.2), (13.4, 5.2), (15.4, 7.2), (9.4, 13.2)], "#FFC000", "#000000", 0.6)
    c.outlined([(7.4, 11.2), (9.4, 13.2), (6.2, 14.4)], "#F0D0A0", "#000000", 0.6)


def greyed(pixels, shift):
    """The disabled twin: the shape in dark grey over a white copy moved down-right."""
    size = len(pixels)
    solid = [[a >= 128 for (_, _, _, a) in row] for row in pixels]
    out = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if solid[y][x]:
                out[y][x] = (128, 128, 128, 255)
            elif y >= shift and x >= shift and solid[y - shift][x - shift]:
                out[y][x] = (255, 255, 255, 255)
    return out


# The 16 colours of the classic palette; the small icon keeps to them.
PALETTE16 = [hex_rgb(c) for c in (
    "#000000", "#800000", "#008000", "#808000", "#000080", "#800080", "#008080", "#C0C0C0",
    "#808080", "#FF0000", "#00FF00", "#FFFF00", "#0000FF", "#FF00FF", "#00FFFF", "#FFFFFF",
)]


def to_16_colours(pixels):
    def nearest(rgb):
        return min(PALETTE16, key=lambda p: sum((a - b) ** 2 for a, b in zip(p, rgb)))

    return [[(*nearest((r, g, b)), 255) if a >= 128 else (0, 0, 0, 0) for r, g, b, a in row] for row in pixels]


HAND = [
    "",
    "......XXX",
    ".....XoooX",
    ".....XoooX",
    ".....XoooX",
    ".....XoooX",
    ".....XoooX",
    ".....XoooXXXX",
    ".....XoooXoooXXXX",
    ".....XoooXoooXoooXXXX",
    ".....XoooXoooXoooXoooX",
    ".XXX.XoooXoooXoooXoooX",
    "XoooXXoooooooooooooooX",
    "XooooXoooooooooooooooX",
    "XoooooXooooooooooooooX",
    ".XoooooooooooooooooooX",
    "..XooooooooooooooooooX",
    "..XooooooooooooooooooX",
    "...XoooooooooooooooooX",
    "...XooooooooooooooooX",
    "....XoooooooooooooooX",
    ".....XooooooooooooX",
    ".....XooooooooooooX",
    ".....XXXXXXXXXXXXXX",
]


def hand_pixels():
    colours = {"X": (0, 0, 0, 255), "o": (255, 255, 255, 255), ".": (0, 0, 0, 0)}
    rows = [row.ljust(32, ".") for row in HAND] + ["." * 32] * (32 - len(HAND))
    return [[colours[ch] for ch in row] for row in rows]


def main():
    for name, draw in (("open", draw_open), ("listen", draw_listen), ("next", draw_next)):
        for size, suffix in ((16, ""), (32, "@2x")):
            c = Canvas(size)
            draw(c)
            pixels = c.pixels()
            write_png(os.path.join(HERE, f"{name}{suffix}.png"), pixels, size)
            write_png(os.path.join(HERE, f"{name}-disabled{suffix}.png"), greyed(pixels, size // 16), size)
    for size in (32, 48, 64, 128, 256):
        c = Canvas(size)
        draw_icon(c)
        pixels = c.pixels() if size > 32 else to_16_colours(c.pixels())
        write_png(os.path.join(HERE, f"icon-{size}.png"), pixels, size)
        c = Canvas(size)
        draw_edit_icon(c)
        pixels = c.pixels() if size > 32 else to_16_colours(c.pixels())
        write_png(os.path.join(HERE, f"edit-icon-{size}.png"), pixels, size)
    write_png(os.path.join(HERE, "handpoint.png"), hand_pixels(), 32)


if __name__ == "__main__":
    main()

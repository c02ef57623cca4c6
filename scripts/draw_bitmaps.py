#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program's bitmaps into resources/: the two button glyphs
(32 x 16, 16 colours: normal and greyed arrow side by side on olive, which the
buttons draw transparent), the splash banner (300 x 75) and the About picture
(65 x 57), both 24-bit. Each also comes drawn at double density, as
name@2x.bmp, for screens scaled to 200 %. Standard library only; run it after
changing a design."""

import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

# The 16-colour palette of the classic VGA set.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, OLIVE, SILVER, GRAY, RED, WHITE = 0, 3, 7, 8, 9, 15


def bmp_header(width, height, bits, image_size, palette_size):
    offset = 14 + 40 + palette_size
    file_header = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 3780, 3780,
                       palette_size // 4 if bits <= 8 else 0, 0)
    return file_header + info


def write_bmp4(path, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    rows = []
    for row in reversed(pixels):
        data = bytearray()
        for x in range(0, width, 2):
            data.append((row[x] << 4) | (row[x + 1] if x + 1 < width else 0))
        rows.append(bytes(data.ljust(stride, b"\0")))
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    with open(path, "wb") as f:
        f.write(bmp_header(width, height, 4, stride * height, len(palette)) + palette + b"".join(rows))


def write_bmp24(path, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = ((width * 24 + 31) // 32) * 4
    rows = []
    for row in reversed(pixels):
        data = b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row)
        rows.append(data.ljust(stride, b"\0"))
    with open(path, "wb") as f:
        f.write(bmp_header(width, height, 24, stride * height, 0) + b"".join(rows))


def arrow_down_fill(s):
    """The arrow's inside on a 16 s square grid: the stem, then the head, whose
    sides step in by one pixel a row at any density."""
    fill = set()
    for y in range(1 * s, 8 * s):
        for x in range(6 * s, 10 * s):
            fill.add((x, y))
    for i, y in enumerate(range(8 * s, 14 * s)):
        for x in range(2 * s + i, 14 * s - i):
            fill.add((x, y))
    return fill


def outline_of(fill, side, width):
    """The ring of Width pixels around Fill."""
    edge = set()
    shape = set(fill)
    for _ in range(width):
        ring = set()
        for (x, y) in shape:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                p = (x + dx, y + dy)
                if p not in shape and 0 <= p[0] < side and 0 <= p[1] < side:
                    ring.add(p)
        edge |= ring
        shape |= ring
    return edge


def glyph_sheet(fill, s):
    side = 16 * s
    edge = outline_of(fill, side, s)
    sheet = [[OLIVE] * (2 * side) for _ in range(side)]
    for (x, y) in edge:
        sheet[y][x] = BLACK
    for (x, y) in fill:
        sheet[y][x] = RED
    shape = fill | edge
    for (x, y) in shape:  # the greyed image: embossed in white, drawn in greys
        if x + s < side and y + s < side:
            sheet[y + s][side + x + s] = WHITE
    for (x, y) in edge:
        sheet[y][side + x] = GRAY
    for (x, y) in fill:
        sheet[y][side + x] = SILVER
    return sheet


FONT = {
    "V": ["1...1", "1...1", "1...1", "1...1", "1...1", ".1.1.", "..1.."],
    "O": [".111.", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    "S": [".1111", "1....", "1....", ".111.", "....1", "....1", "1111."],
    "K": ["1...1", "1..1.", "1.1..", "11...", "1.1..", "1..1.", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "L": ["1....", "1....", "1....", "1....", "1....", "1....", "11111"],
    "I": [".111.", "..1..", "..1..", "..1..", "..1..", "..1..", ".111."],
    "N": ["1...1", "11..1", "1.1.1", "1..11", "1...1", "1...1", "1...1"],
    "0": [".111.", "1...1", "1..11", "1.1.1", "11..1", "1...1", ".111."],
    "1": ["..1..", ".11..", "..1..", "..1..", "..1..", "..1..", ".111."],
}
MINI = {"0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"]}
# The same digits on a grid twice as fine, for double density.
MINI_FINE = {
    "0": [".1111.", "11..11", "11..11", "11..11", "11..11", "11..11", "11..11", "11..11",
          "11..11", ".1111."],
    "1": ["..11..", ".111..", "1111..", "..11..", "..11..", "..11..", "..11..", "..11..",
          "..11..", "111111"],
}


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def gradient(width, height, top, bottom):
    return [[mix(top, bottom, y / max(1, height - 1)) for _ in range(width)] for y in range(height)]


def stamp(image, rows, left, top, scale, colour, blend=1.0):
    for y, row in enumerate(rows):
        for x, bit in enumerate(row):
            if bit != "1" and bit != "#":
                continue
            for sy in range(scale):
                for sx in range(scale):
                    py, px = top + y * scale + sy, left + x * scale + sx
                    if 0 <= py < len(image) and 0 <= px < len(image[0]):
                        image[py][px] = mix(image[py][px], colour, blend)


def sprinkle_digits(image, count, colour, blend, seed, s):
    """Small digits at the same places at any density; at double density their
    strokes are as wide but their shapes twice as fine."""
    rng = random.Random(seed)
    width, height = len(image[0]) // s, len(image) // s
    for _ in range(count):
        digit = rng.choice("01")
        left, top = rng.randrange(-2, width), rng.randrange(-2, height)
        rows = MINI[digit] if s == 1 else MINI_FINE[digit]
        stamp(image, rows, left * s, top * s, 1, colour, blend)


def write_text(image, text, left, top, scale, colour, shadow, s):
    for i, ch in enumerate(text):
        x = (left + i * 6 * scale) * s
        offset = (scale // 2 + 1) * s
        stamp(image, FONT[ch], x + offset, top * s + offset, scale * s, shadow, 0.8)
        stamp(image, FONT[ch], x, top * s, scale * s, colour)


def banner(s):
    image = gradient(300 * s, 75 * s, (16, 42, 92), (24, 128, 140))
    sprinkle_digits(image, 260, (200, 230, 255), 0.25, 7, s)
    write_text(image, "VOSKELIN", 33, 12, 5, (255, 255, 255), (8, 20, 48), s)
    return image


def about_picture(s):
    image = gradient(65 * s, 57 * s, (24, 128, 140), (16, 42, 92))
    sprinkle_digits(image, 40, (200, 230, 255), 0.3, 11, s)
    write_text(image, "01", 8, 10, 4, (255, 255, 255), (8, 20, 48), s)
    return image


def main():
    for s, suffix in ((1, ""), (2, "@2x")):
        down = arrow_down_fill(s)
        up = {(x, 16 * s - 1 - y) for (x, y) in down}
        glyphs, images = os.path.join(ROOT, "glyphs"), os.path.join(ROOT, "images")
        write_bmp4(os.path.join(glyphs, f"arrow_down{suffix}.bmp"), glyph_sheet(down, s))
        write_bmp4(os.path.join(glyphs, f"arrow_up{suffix}.bmp"), glyph_sheet(up, s))
        write_bmp24(os.path.join(images, f"banner{suffix}.bmp"), banner(s))
        write_bmp24(os.path.join(images, f"about{suffix}.bmp"), about_picture(s))


if __name__ == "__main__":
    main()

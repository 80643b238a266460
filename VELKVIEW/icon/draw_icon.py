#!/usr/bin/env python3
"""Draws the window program's icon and writes it as a .ico file: a window
with its title bar over the lines of a report, with a processor chip in
front, at 32x32 and 16x16 pixels in the 16 colours every Windows since 95
shows. Usage: draw_icon.py OUTPUT.ico"""
import struct
import sys

# The 16 colours of the standard palette, as (blue, green, red).
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0x80), (0x00, 0x80, 0x00), (0x00, 0x80, 0x80),
    (0x80, 0x00, 0x00), (0x80, 0x00, 0x80), (0x80, 0x80, 0x00), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0x00, 0x00, 0xFF), (0x00, 0xFF, 0x00), (0x00, 0xFF, 0xFF),
    (0xFF, 0x00, 0x00), (0xFF, 0x00, 0xFF), (0xFF, 0xFF, 0x00), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)
CLEAR = None  # transparent: the AND mask's bit set


class Picture:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def fill(self, left, top, right, bottom, colour):
        """Fills the pixels from (left, top) to (right, bottom), both ends included."""
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top, colour)
        self.fill(left, bottom, right, bottom, colour)
        self.fill(left, top, left, bottom, colour)
        self.fill(right, top, right, bottom, colour)


def large():
    p = Picture(32)
    # The window: a black frame, a navy title bar with a white box, a white page.
    p.fill(1, 2, 28, 26, WHITE)
    p.fill(2, 3, 27, 6, NAVY)
    p.fill(3, 4, 5, 5, WHITE)
    p.frame(1, 2, 28, 26, BLACK)
    p.fill(2, 7, 27, 7, BLACK)
    # The report's lines: a label, a colon, a value.
    for y in range(9, 24, 3):
        p.fill(4, y, 9, y, GREY)
        p.fill(11, y, 11, y, BLACK)
        p.fill(13, y, 16 + (y % 4) * 2, y, BLACK)
    # A processor chip in front, lower right: a teal body, silver pins.
    for x in range(19, 31, 2):
        p.fill(x, 16, x, 17, SILVER)
        p.fill(x, 30, x, 31, SILVER)
    for y in range(19, 30, 2):
        p.fill(17, y, 18, y, SILVER)
        p.fill(30, y, 31, y, SILVER)
    p.fill(19, 18, 29, 29, TEAL)
    p.frame(19, 18, 29, 29, BLACK)
    p.fill(22, 21, 26, 26, YELLOW)
    p.frame(22, 21, 26, 26, OLIVE)
    return p


def small():
    p = Picture(16)
    p.fill(0, 1, 13, 13, WHITE)
    p.fill(1, 2, 12, 3, NAVY)
    p.frame(0, 1, 13, 13, BLACK)
    for y in (5, 7, 9):
        p.fill(2, y, 4, y, GREY)
        p.fill(6, y, 8 + (y % 4), y, BLACK)
    for x in (10, 12, 14):
        p.fill(x, 8, x, 8, SILVER)
        p.fill(x, 15, x, 15, SILVER)
    for y in (10, 12):
        p.fill(8, y, 8, y, SILVER)
        p.fill(15, y, 15, y, SILVER)
    p.fill(9, 9, 14, 14, TEAL)
    p.frame(9, 9, 14, 14, BLACK)
    p.fill(11, 11, 12, 12, YELLOW)
    return p


def image(picture):
    """The icon image: a BITMAPINFOHEADER of twice the height, the palette,
    the 4-bit colour rows and the 1-bit mask rows, each bottom row first and
    padded to four bytes."""
    n = picture.size
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for b, g, r in PALETTE)
    colours = bytearray()
    mask = bytearray()
    for row in reversed(picture.pixels):
        packed = bytearray()
        for x in range(0, n, 2):
            high = row[x] if row[x] is not None else 0
            low = row[x + 1] if row[x + 1] is not None else 0
            packed.append(high << 4 | low)
        colours += packed + bytes(-len(packed) % 4)
        bits = bytearray()
        for x in range(0, n, 8):
            byte = 0
            for i in range(8):
                if row[x + i] is None:
                    byte |= 0x80 >> i
            bits.append(byte)
        mask += bits + bytes(-len(bits) % 4)
    return header + palette + bytes(colours) + bytes(mask)


def icon_file(pictures):
    images = [image(p) for p in pictures]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for picture, data in zip(pictures, images):
        out += struct.pack("<BBBBHHII", picture.size, picture.size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon_file([large(), small()]))

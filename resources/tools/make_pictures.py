#!/usr/bin/env python3
"""Draws ZIP Quillon's pictures and icons and writes them into resources/.

Standard library only: the BMP, PNG and ICO bytes are put together here.
Run it again after changing a drawing:  python3 resources/tools/make_pictures.py
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)

# The standard 16-colour palette, in its usual order.
STD16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, SILVER, GREY, YELLOW, WHITE = 0, 7, 8, 11, 15
LAVENDER_RGB = (230, 230, 250)


def palette256():
    """The 16 standard colours, pale lavender, a 6x6x6 colour cube and a grey ramp."""
    pal = list(STD16) + [LAVENDER_RGB]
    levels = [0, 51, 102, 153, 204, 255]
    pal += [(r, g, b) for r in levels for g in levels for b in levels]
    n = 256 - len(pal)
    pal += [(round(255 * (i + 1) / (n + 1)),) * 3 for i in range(n)]
    assert len(pal) == 256
    return pal


LAVENDER = 16  # index in palette256()


class Canvas:
    def __init__(self, width, height, fill):
        self.w, self.h = width, height
        self.px = [[fill] * width for _ in range(height)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def hline(self, x0, x1, y, c):
        for x in range(x0, x1 + 1):
            self.set(x, y, c)

    def vline(self, x, y0, y1, c):
        for y in range(y0, y1 + 1):
            self.set(x, y, c)

    def blit(self, other, ox, oy, colour_map=None):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y][x]
                self.set(ox + x, oy + y, colour_map.get(c, c) if colour_map else c)


# ---------------------------------------------------------------- the trash can

def draw_can(bulge, ink, shade, body, ground):
    """A 25x32 trash can with its lid on; `bulge` pushes the sides outwards."""
    c = Canvas(25, 32, ground)
    cx = 12
    # Handle on the lid: a small black loop.
    c.hline(9, 15, 1, ink)
    c.set(9, 2, ink)
    c.set(15, 2, ink)
    c.hline(10, 14, 2, shade)
    # Lid: a slab, narrower on top, a little wider than the can.
    c.hline(4, 20, 3, ink)
    c.set(3, 4, ink)
    c.set(21, 4, ink)
    c.hline(4, 20, 4, body)
    c.hline(17, 20, 4, shade)
    c.set(2, 5, ink)
    c.set(22, 5, ink)
    c.hline(3, 21, 5, body)
    c.hline(17, 21, 5, shade)
    c.hline(1, 23, 6, ink)
    c.hline(1, 23, 7, shade)
    c.set(1, 7, ink)
    c.set(23, 7, ink)
    c.hline(1, 23, 8, ink)
    # Body: rows 9..30, straight sides at x = 3 and 21 unless it bulges.
    top, bottom = 9, 30
    base = 9  # half width of the inside at the rim, 21 - 12
    ribs = [-6, -3, 0, 3]
    for y in range(top, bottom + 1):
        t = (y - top) / (bottom - top)
        half = base + round(bulge * math.sin(math.pi * t))
        if y == bottom:
            c.hline(cx - half + 1, cx + half - 1, y, ink)
            continue
        c.hline(cx - half + 1, cx + half - 1, y, body)
        c.set(cx - half, y, ink)
        c.set(cx + half, y, ink)
        # Shade along the right side, so the can looks round.
        c.set(cx + half - 1, y, shade)
        c.set(cx + half - 2, y, shade)
        if top + 1 < y < bottom - 1:
            for r in ribs:
                c.set(cx + round(r * half / base), y, shade)
    # A dark foot ring just above the bottom edge.
    half = base + round(bulge * math.sin(math.pi * (bottom - 1 - top) / (bottom - top)))
    c.hline(cx - half + 1, cx + half - 1, bottom - 1, shade)
    return c


# ---------------------------------------------------------------- letters

# Bold capitals, 7 wide and 11 high ('#' ink).
GLYPHS = {
    "Z": [
        "#######",
        "#######",
        "    ## ",
        "   ##  ",
        "   ##  ",
        "  ##   ",
        "  ##   ",
        " ##    ",
        " ##    ",
        "#######",
        "#######",
    ],
    "I": [
        "#######",
        "#######",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "#######",
        "#######",
    ],
    "P": [
        "###### ",
        "#######",
        "##   ##",
        "##   ##",
        "##   ##",
        "#######",
        "###### ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
    ],
    "Q": [
        " ##### ",
        "#######",
        "##   ##",
        "##   ##",
        "##   ##",
        "##   ##",
        "## # ##",
        "## ####",
        "##  ## ",
        "#######",
        " ### ##",
    ],
    "L": [
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "##     ",
        "#######",
        "#######",
    ],
    "N": [
        "##   ##",
        "###  ##",
        "###  ##",
        "#### ##",
        "## # ##",
        "## ####",
        "##  ###",
        "##  ###",
        "##   ##",
        "##   ##",
        "##   ##",
    ],
    "S": [
        " ##### ",
        "#######",
        "##     ",
        "##     ",
        "###### ",
        " ######",
        "     ##",
        "     ##",
        "     ##",
        "#######",
        "###### ",
    ],
    "E": [
        "#######",
        "#######",
        "##     ",
        "##     ",
        "###### ",
        "###### ",
        "##     ",
        "##     ",
        "##     ",
        "#######",
        "#######",
    ],
    "T": [
        "#######",
        "#######",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
        "  ###  ",
    ],
}


def draw_text(canvas, text, x, y, ink, step=9):
    for ch in text:
        for gy, row in enumerate(GLYPHS[ch]):
            for gx, cell in enumerate(row):
                if cell == "#":
                    canvas.set(x + gx, y + gy, ink)
        x += step


def app_icon():
    c = Canvas(32, 32, YELLOW)
    # Three letters of 7 with a gap of 2: 25 wide, centred.
    draw_text(c, "ZIP", 3, 3, BLACK)
    draw_text(c, "QLN", 4, 18, BLACK)
    return c


# Capitals for the small icons, where the 7 x 11 letters do not fit: thin
# ones 4 x 5 for 16 px, bold ones 6 x 8 for 22 and 24 px. Scaling the large
# letters down smears them; these keep every stroke on whole pixels.
THIN = {
    "Z": ["####", "   #", "  # ", " #  ", "####"],
    "I": ["####", " ## ", " ## ", " ## ", "####"],
    "P": ["### ", "#  #", "### ", "#   ", "#   "],
    "Q": [" ## ", "#  #", "#  #", "# ##", " ###"],
    "L": ["#   ", "#   ", "#   ", "#   ", "####"],
    "N": ["#  #", "## #", "# ##", "#  #", "#  #"],
}
BOLD = {
    "Z": ["######", "######", "   ## ", "  ##  ", " ##   ", "##    ", "######", "######"],
    "I": ["######", "######", "  ##  ", "  ##  ", "  ##  ", "  ##  ", "######", "######"],
    "P": ["##### ", "######", "##  ##", "######", "##### ", "##    ", "##    ", "##    "],
    "Q": [" #### ", "######", "##  ##", "##  ##", "## ###", "######", " #####", "     #"],
    "L": ["##    ", "##    ", "##    ", "##    ", "##    ", "##    ", "######", "######"],
    "N": ["##  ##", "### ##", "### ##", "######", "## ###", "## ###", "##  ##", "##  ##"],
}


def small_icon(size, font, step, x, y, line_gap):
    """ZIP above QLN in one of the small fonts, centred on a yellow square."""
    c = Canvas(size, size, YELLOW)
    height = len(font["Z"])
    for row, word in enumerate(("ZIP", "QLN")):
        gx = x
        for ch in word:
            for dy, line in enumerate(font[ch]):
                for dx, cell in enumerate(line):
                    if cell == "#":
                        c.set(gx + dx, y + row * (height + line_gap) + dy, BLACK)
            gx += step
    return c


def svg(canvas, ink):
    """The icon as scalable vectors: the ground, then each run of ink pixels as
    one rectangle. Edges stay crisp, so every size that is a whole multiple of
    the drawing is as sharp as the drawing itself."""
    ground = "#%02x%02x%02x" % STD16[canvas.px[0][0]]
    runs = []
    for y in range(canvas.h):
        x = 0
        while x < canvas.w:
            if canvas.px[y][x] != ink:
                x += 1
                continue
            start = x
            while x < canvas.w and canvas.px[y][x] == ink:
                x += 1
            runs.append("M%d %dh%dv1h-%dz" % (start, y, x - start, x - start))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
            ' shape-rendering="crispEdges">\n'
            '  <title>ZIP Quillon</title>\n'
            '  <rect width="%d" height="%d" fill="%s"/>\n'
            '  <path fill="#%02x%02x%02x" d="%s"/>\n'
            '</svg>\n') % (canvas.w, canvas.h, canvas.w, canvas.h, canvas.w, canvas.h, ground,
                           *STD16[ink], "".join(runs))


def setup_icon():
    c = Canvas(32, 32, YELLOW)
    # Three capitals stepping down to the right.
    for i, ch in enumerate("SET"):
        draw_text(c, ch, 2 + i * 10, 2 + i * 9, BLACK)
    return c


# ---------------------------------------------------------------- file formats

def bmp(canvas, palette, bits):
    """An uncompressed Windows BMP (BITMAPINFOHEADER) with a colour table."""
    per_byte = 8 // bits
    row_len = (canvas.w * bits + 31) // 32 * 4
    rows = []
    for y in range(canvas.h - 1, -1, -1):  # bottom-up
        row = bytearray(row_len)
        for x in range(canvas.w):
            v = canvas.px[y][x]
            assert 0 <= v < len(palette)
            shift = (per_byte - 1 - x % per_byte) * bits
            row[x // per_byte] |= v << shift
        rows.append(bytes(row))
    pixels = b"".join(rows)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, bits, 0, len(pixels),
                       3780, 3780, len(palette), 0)
    offset = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + table + pixels


def png(canvas, palette, bits=4):
    """An indexed-colour PNG."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    per_byte = 8 // bits
    raw = bytearray()
    for y in range(canvas.h):
        raw.append(0)  # filter: none
        row = bytearray((canvas.w * bits + 7) // 8)
        for x in range(canvas.w):
            row[x // per_byte] |= canvas.px[y][x] << ((per_byte - 1 - x % per_byte) * bits)
        raw += row
    ihdr = struct.pack(">IIBBBBB", canvas.w, canvas.h, bits, 3, 0, 0, 0)
    plte = b"".join(struct.pack("BBB", *rgb) for rgb in palette)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def ico(canvas, palette):
    """A one-image icon file: 4 bits per pixel with an all-opaque mask."""
    dib = bytearray(bmp(canvas, palette, 4)[14:])
    struct.pack_into("<i", dib, 8, canvas.h * 2)  # colour bits and mask
    mask_row = (canvas.w + 31) // 32 * 4
    dib += bytes(mask_row * canvas.h)
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.w, canvas.h, 16, 0, 1, 4, len(dib), 6 + 16)
    return head + entry + bytes(dib)


def write(name, data):
    path = os.path.join(OUT, name)
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path))


def main():
    pal = palette256()
    leeg = draw_can(0, BLACK, GREY, LAVENDER, WHITE)
    vol = draw_can(2, BLACK, GREY, LAVENDER, WHITE)
    write("LEEG.bmp", bmp(leeg, pal, 8))
    write("VOL.bmp", bmp(vol, pal, 8))

    # The start picture: the empty can in the 16 standard colours, the
    # lavender turned silver, one pixel from the left edge (the can's own margin).
    design = Canvas(32, 32, WHITE)
    design.blit(draw_can(0, BLACK, GREY, SILVER, WHITE), 0, 0)
    write("design.bmp", bmp(design, STD16, 4))

    icon = app_icon()
    write("zipquillon.png", png(icon, STD16))
    write("zipquillon.ico", ico(icon, STD16))
    # The desktop's icon theme: the vectors for 32 px and up (made into PNGs
    # at build time), drawings of their own for the small sizes.
    write("icons/zipquillon.svg", svg(icon, BLACK).encode())
    write("icons/zipquillon-16.png", png(small_icon(16, THIN, 5, 1, 2, 2), STD16))
    write("icons/zipquillon-22.png", png(small_icon(22, BOLD, 7, 1, 2, 2), STD16))
    write("icons/zipquillon-24.png", png(small_icon(24, BOLD, 7, 2, 3, 2), STD16))
    write("setup.png", png(setup_icon(), STD16))
    return 0


if __name__ == "__main__":
    sys.exit(main())

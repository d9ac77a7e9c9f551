#!/usr/bin/env python3
# Draws the themes applet's pictures into a folder: python3 makeart.py OUTDIR.
# 293: the preview, an 8-bit sample screen whose palette index i is drawn in colour entry i
#      (the applet replaces the palette with the live colour table).
# 295: the element chooser's button picture; 100: the applet's icon.
import os
import struct
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shell", "res"))
from raster import Canvas, write_bmp, write_ico

W, H = 96, 112


def indexed_bmp(path, rows):
    """rows: H lists of W palette indexes, top row first."""
    w, h = len(rows[0]), len(rows)
    stride = (w + 3) & ~3
    pixels = b"".join(bytes(r) + b"\0" * (stride - w) for r in reversed(rows))
    grey = b"".join(struct.pack("BBBB", i * 6, i * 6, i * 6, 0) for i in range(37))
    table = grey + b"\0\0\0\0" * (256 - 37)
    head = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    dib = head + table + pixels
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40 + 1024) + dib)


def preview():
    px = [[1] * W for _ in range(H)]  # 1 the desktop

    def box(x0, y0, x1, y1, i):
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = i

    def frame(x0, y0, x1, y1, i):
        for x in range(x0, x1):
            px[y0][x] = px[y1 - 1][x] = i
        for y in range(y0, y1):
            px[y][x0] = px[y][x1 - 1] = i

    box(0, 0, W, 10, 31)                 # the Skyrail bar
    box(2, 2, 14, 8, 32)                 # its button face
    frame(2, 2, 14, 8, 34)
    box(5, 4, 11, 6, 33)                 # button text
    box(70, 3, 94, 7, 36)                # the bar's clock
    box(0, 9, W, 10, 35)
    box(4, 14, 30, 34, 27)               # the suite's desktop colour
    box(34, 14, 50, 34, 28)              # Explorer tree
    box(50, 14, 66, 34, 29)              # Explorer list
    box(70, 14, 92, 34, 30)              # the task box
    # an inactive window behind
    box(8, 38, 78, 70, 12)
    frame(8, 38, 78, 70, 11)
    box(9, 39, 77, 45, 3)
    box(11, 41, 40, 43, 19)
    # the active window
    box(18, 50, 94, 108, 5)
    frame(18, 50, 94, 108, 10)
    frame(19, 51, 93, 107, 6)
    box(20, 52, 92, 59, 2)
    box(22, 54, 50, 57, 9)
    box(20, 59, 92, 65, 4)               # menu
    box(22, 61, 34, 63, 7)
    box(36, 59, 52, 65, 13)              # highlighted menu item
    box(38, 61, 50, 63, 14)
    box(22, 68, 60, 70, 8)               # window text
    box(22, 73, 50, 75, 17)              # disabled text
    box(84, 65, 92, 106, 0)              # scroll bar
    box(22, 80, 54, 92, 15)              # a button: face, light, highlight, shadows
    frame(22, 80, 54, 92, 21)
    for x in range(22, 53):
        px[80][x] = 20
        px[91][x] = 16
    for y in range(80, 91):
        px[y][22] = 22
        px[y][53] = 16
    box(28, 85, 48, 87, 18)
    box(58, 80, 82, 88, 24)              # tooltip
    box(60, 83, 78, 85, 23)
    box(22, 96, 80, 104, 25)             # static text on its background
    box(24, 99, 60, 101, 26)
    return px


def chooser():
    cv = Canvas(37, 17, (192, 192, 192))
    for i, c in enumerate([(208, 40, 40), (40, 160, 64), (40, 96, 200), (248, 208, 64)]):
        cv.rect(3 + 8 * i, 4, 9 + 8 * i, 13, c)
    return cv


def icon():
    cv = Canvas(32, 32)
    cv.box(3, 5, 29, 27, (240, 240, 240), (24, 24, 40))
    for i, c in enumerate([(208, 40, 40), (248, 208, 64), (40, 160, 64), (40, 96, 200)]):
        cv.rect(6 + 6 * i, 9, 11 + 6 * i, 23, c)
    return cv


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    indexed_bmp(os.path.join(out, "preview.bmp"), preview())
    write_bmp(os.path.join(out, "chooser.bmp"), chooser())
    big = icon()
    write_ico(os.path.join(out, "themes.ico"), [big, big.half()])

    def place(name):
        return os.path.abspath(os.path.join(out, name)).replace("\\", "/")
    with open(os.path.join(out, "themesart.rc"), "w") as rc:
        rc.write('100 ICON "%s"\n293 BITMAP "%s"\n295 BITMAP "%s"\n'
                 % (place("themes.ico"), place("preview.bmp"), place("chooser.bmp")))


main()

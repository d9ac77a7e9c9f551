#!/usr/bin/env python3
# Draws Snippet's two bitmaps into a folder: python3 makeart.py OUTDIR. 2018 holds the tool
# bar's eight 16 x 16 pictures on the button-face grey; 2044 the list's six pictures on
# magenta, the colour the list takes as transparent from the top-left pixel.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shell", "res"))
from raster import Canvas, write_bmp, write_ico

FACE = (192, 192, 192)
CLEAR = (255, 0, 255)
INK = (24, 24, 40)
WHITE = (255, 255, 255)
PAPER = (248, 248, 232)
RED = (208, 32, 32)
BLUE = (32, 64, 208)
YELLOW = (248, 208, 64)
YELLOW_DARK = (176, 128, 16)
GREEN = (32, 144, 56)
GREY = (128, 128, 128)
BROWN = (150, 96, 40)
STEEL = (96, 112, 136)


def page(cv, x, y, w=9, h=12):
    cv.box(x, y, x + w, y + h, PAPER, INK)
    for row in range(y + 3, y + h - 2, 2):
        cv.line(x + 2, row, x + w - 3, row, GREY)


def cross(cv, x, colour):
    for i in range(11):
        cv.put(x + 3 + i, 3 + i, colour)
        cv.put(x + 4 + i, 3 + i, colour)
        cv.put(x + 13 - i, 3 + i, colour)
        cv.put(x + 12 - i, 3 + i, colour)


def folder(cv, x, y=3):
    cv.box(x + 1, y, x + 7, y + 3, YELLOW, YELLOW_DARK)
    cv.box(x + 1, y + 2, x + 15, y + 12, YELLOW, YELLOW_DARK)


def tools():
    cv = Canvas(8 * 16, 16, FACE)
    # 0 Insert: a red exclamation mark
    cv.rect(6, 2, 10, 10, RED)
    cv.rect(6, 12, 10, 15, RED)
    # 1 Delete: a red cross
    cross(cv, 16, RED)
    # 2 Properties: a page with a pen
    page(cv, 33, 2)
    cv.line(44, 3, 38, 11, BLUE, 2)
    cv.put(37, 12, INK)
    # 3 Cut: scissors
    cv.line(52, 2, 58, 10, STEEL, 1)
    cv.line(60, 2, 54, 10, STEEL, 1)
    cv.ring(53.5, 12, 2.5, INK)
    cv.ring(58.5, 12, 2.5, INK)
    # 4 Paste: a clipboard
    cv.box(66, 3, 78, 15, BROWN, INK)
    cv.box(69, 1, 75, 4, GREY, INK)
    cv.rect(68, 6, 76, 13, PAPER)
    # 5 New Phrase: a new page with a star
    page(cv, 83, 3)
    cv.line(91, 1, 91, 6, YELLOW_DARK)
    cv.line(89, 3, 94, 3, YELLOW_DARK)
    # 6 New Folder: a folder with a page
    folder(cv, 96, 4)
    cv.box(103, 1, 110, 9, PAPER, INK)
    # 7 Close: a blue cross
    cross(cv, 112, BLUE)
    return cv


def items():
    cv = Canvas(6 * 16, 16, CLEAR)
    # 0, 1 and 3 are not shown by the list; they hold plain marks
    cv.disc(8, 8, 3, GREY)
    cv.disc(24, 8, 3, GREY)
    cv.disc(56, 8, 3, GREY)
    # 2 a folder
    folder(cv, 32)
    # 4 a folder with an upward arrow
    folder(cv, 64)
    cv.poly([(72, 4), (77, 9), (74, 9), (74, 13), (70, 13), (70, 9), (67, 9)], GREEN)
    # 5 a note card
    cv.box(81, 3, 95, 13, WHITE, INK)
    cv.line(81, 5, 94, 5, RED)
    for row in (8, 10):
        cv.line(83, row, 92, row, BLUE)
    return cv


# The program's icon: a note card with a speech balloon.
def icon():
    cv = Canvas(32, 32)
    cv.box(3, 8, 25, 29, WHITE, INK)
    cv.line(3, 11, 24, 11, RED)
    for row in (16, 20, 24):
        cv.line(6, row, 21, row, BLUE)
    cv.box(15, 2, 30, 13, YELLOW, INK)
    cv.poly([(18, 12), (18, 17), (22, 12)], YELLOW)
    cv.line(18, 13, 18, 17, INK)
    cv.line(18, 17, 22, 13, INK)
    return cv


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_bmp(os.path.join(out, "tools.bmp"), tools())
    write_bmp(os.path.join(out, "items.bmp"), items())
    big = icon()
    write_ico(os.path.join(out, "snippet.ico"), [big, big.half()])
    def place(name):
        return os.path.abspath(os.path.join(out, name)).replace("\\", "/")
    with open(os.path.join(out, "snippetart.rc"), "w") as rc:
        rc.write('2018 BITMAP "%s"\n2044 BITMAP "%s"\n' % (place("tools.bmp"), place("items.bmp")))
        rc.write('100 ICON "%s"\n' % place("snippet.ico"))


main()

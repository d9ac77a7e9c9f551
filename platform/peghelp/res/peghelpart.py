#!/usr/bin/env python3
# Draws the help viewer's program icon (a book with a question mark) into a folder and writes
# peghelpart.rc there: python3 peghelpart.py OUTDIR.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shell", "res"))
from raster import Canvas, write_ico

INK = (24, 24, 40)
COVER = (32, 64, 208)
PAGES = (248, 248, 232)
MARK = (248, 208, 64)


def icon():
    cv = Canvas(32, 32)
    cv.box(6, 3, 27, 29, COVER, INK)
    cv.rect(24, 5, 26, 28, PAGES)
    cv.glyph(11, 8, [" #### ", "##  ##", "    ##", "   ## ", "  ##  ", "  ##  ", "      ",
                     "  ##  ", "  ##  "], {"#": MARK})
    return cv


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    big = icon()
    write_ico(os.path.join(out, "peghelp.ico"), [big, big.half()])
    with open(os.path.join(out, "peghelpart.rc"), "w") as rc:
        rc.write('100 ICON "%s"\n' % os.path.abspath(os.path.join(out, "peghelp.ico")).replace("\\", "/"))


main()

#!/usr/bin/env python3
# Draws Pictor's program icon (a framed landscape) into a folder and writes pictorart.rc
# there: python3 pictorart.py OUTDIR.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shell", "res"))
from raster import Canvas, write_ico

INK = (24, 24, 40)
FRAME = (176, 128, 16)
SKY = (120, 176, 232)
SUN = (248, 208, 64)
HILL = (32, 144, 56)
HILL_FAR = (96, 176, 96)


def icon():
    cv = Canvas(32, 32)
    cv.box(2, 4, 30, 28, FRAME, INK)
    cv.box(5, 7, 27, 25, SKY, INK)
    cv.disc(21, 12, 3, SUN)
    cv.poly([(6, 24), (12, 14), (18, 24)], HILL_FAR)
    cv.poly([(11, 24), (19, 16), (26, 24)], HILL)
    return cv


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    big = icon()
    write_ico(os.path.join(out, "pictor.ico"), [big, big.half()])
    with open(os.path.join(out, "pictorart.rc"), "w") as rc:
        rc.write('100 ICON "%s"\n' % os.path.abspath(os.path.join(out, "pictor.ico")).replace("\\", "/"))


main()

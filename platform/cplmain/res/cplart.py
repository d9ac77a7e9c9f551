# Draws the icons of the device's main control-panel file: python3 cplart.py OUTDIR RASTERDIR.
import os
import sys

sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(__file__))
from raster import Canvas, write_ico  # noqa: E402

INK = (24, 24, 40)
WHITE = (255, 255, 255)
GREEN = (40, 176, 72)
SKIN = (240, 200, 160)
BLUE = (40, 96, 200)
RED = (200, 40, 40)


def power():
    cv = Canvas(32, 32)
    cv.box(6, 9, 26, 27, (200, 200, 208), INK)
    cv.box(12, 5, 20, 9, (160, 160, 168), INK)
    cv.rect(8, 16, 24, 25, GREEN)
    cv.poly([(17, 10), (11, 19), (16, 19), (14, 26), (21, 16), (16, 16)], (248, 216, 48))
    return cv


def owner():
    cv = Canvas(32, 32)
    cv.disc(16, 11, 6, SKIN)
    cv.ring(16, 11, 6, INK, 1.2)
    cv.poly([(5, 30), (8, 21), (16, 18), (24, 21), (27, 30)], BLUE)
    cv.line(5, 30, 27, 30, INK)
    return cv


def clock():
    cv = Canvas(32, 32)
    cv.disc(16, 16, 14, RED)
    cv.disc(16, 16, 11.5, WHITE)
    cv.line(16, 16, 16, 8, INK, 2)
    cv.line(16, 16, 22, 19, INK, 2)
    return cv


def main(out):
    os.makedirs(out, exist_ok=True)
    lines = ["// The icons of cplmain.cpl, drawn by cplart.py."]
    for number, draw in ((101, power), (102, owner), (103, clock)):
        cv = draw()
        name = "i%d.ico" % number
        write_ico(os.path.join(out, name), [cv, cv.half()])
        lines.append('%d ICON "%s"' % (number, os.path.abspath(os.path.join(out, name))))
    with open(os.path.join(out, "cplart.rc"), "w") as rc:
        rc.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])

# Draws Trayglyph's icons into a folder: python3 trayart.py OUTDIR RASTERDIR. The tray icon is
# drawn at 16 x 16 itself (the notification area shows it at that size), the window icon at
# 32 x 32 with a 16 x 16 companion.
import os
import sys

sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(__file__))
from raster import Canvas, write_ico  # noqa: E402

NAVY = (24, 56, 136)
SKY = (96, 160, 232)
WHITE = (255, 255, 255)
GOLD = (248, 200, 48)


def glyph16():
    """A blue tile with a white arrow rising out of a gold tray."""
    cv = Canvas(16, 16)
    cv.box(0, 0, 16, 16, SKY, NAVY)
    cv.rect(3, 11, 13, 14, GOLD)
    cv.frame(3, 11, 13, 14, (176, 128, 16))
    cv.poly([(8, 2), (13, 7), (10, 7), (10, 11), (6, 11), (6, 7), (3, 7)], WHITE)
    return cv


def glyph32():
    cv = Canvas(32, 32)
    cv.box(1, 1, 31, 31, SKY, NAVY)
    cv.frame(2, 2, 30, 30, (160, 200, 248))
    cv.rect(6, 22, 26, 27, GOLD)
    cv.frame(6, 22, 26, 27, (176, 128, 16))
    cv.poly([(16, 4), (26, 14), (20, 14), (20, 22), (12, 22), (12, 14), (6, 14)], WHITE)
    return cv


def main(out):
    os.makedirs(out, exist_ok=True)
    small, big = glyph16(), glyph32()
    write_ico(os.path.join(out, "i100.ico"), [big, small])
    write_ico(os.path.join(out, "i2167.ico"), [small])
    path = lambda n: os.path.abspath(os.path.join(out, n)).replace("\\", "/")
    with open(os.path.join(out, "trayart.rc"), "w") as rc:
        rc.write("// Trayglyph's icons, drawn by trayart.py.\n")
        rc.write('100 ICON "%s"\n2167 ICON "%s"\n' % (path("i100.ico"), path("i2167.ico")))


if __name__ == "__main__":
    main(sys.argv[1])

# Draws the task programs' icon and bitmaps into a folder: python3 makeart.py OUTDIR. The
# tool bitmaps keep the light grey of the button face, which the tool bars map to the
# system's colour.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "shell", "res"))
from raster import Canvas, write_ico, write_bmp  # noqa: E402

FACE = (192, 192, 192)
SHADOW = (128, 128, 128)
DARK = (64, 64, 64)
LIGHT = (240, 240, 240)
INK = (24, 24, 40)
WHITE = (255, 255, 255)
GREEN = (32, 160, 64)
RED = (208, 40, 40)
BLUE = (40, 96, 200)
YELLOW = (248, 208, 64)
BROWN = (150, 96, 40)
SKY = (120, 176, 240)
GREYS = (DARK, SHADOW, FACE, LIGHT)


def grey(c):
    if c is None or c == FACE:
        return c
    v = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
    return min(GREYS[:2] + (LIGHT, WHITE, INK), key=lambda g: abs(g[0] - v))


def greyed(cv):
    out = Canvas(cv.w, cv.h)
    out.px = [[grey(c) for c in row] for row in cv.px]
    return out


# Each picture is drawn into a square of size s at (x, y).
def run(cv, x, y, s):
    k = s / 32
    cv.poly([(x + 6 * k, y + 12 * k), (x + 17 * k, y + 12 * k), (x + 17 * k, y + 5 * k),
             (x + 28 * k, y + 16 * k), (x + 17 * k, y + 27 * k), (x + 17 * k, y + 20 * k),
             (x + 6 * k, y + 20 * k)], GREEN)


def cross(cv, x, y, s, colour=RED):
    k = s / 32
    w = max(1, int(4 * k))
    cv.line(x + 7 * k, y + 7 * k, x + 24 * k, y + 24 * k, colour, w)
    cv.line(x + 24 * k, y + 7 * k, x + 7 * k, y + 24 * k, colour, w)


def window_with_cross(cv, x, y, s):
    k = s / 32
    cv.box(x + 3 * k, y + 5 * k, x + 29 * k, y + 27 * k, WHITE, INK)
    cv.rect(x + 4 * k, y + 6 * k, x + 28 * k, y + 10 * k, BLUE)
    cross(cv, x + 4 * k, y + 7 * k, 24 * k)


def help_mark(cv, x, y, s):
    k = s / 32
    cv.disc(x + 16 * k, y + 16 * k, 13 * k, BLUE)
    w = max(1, int(3 * k))
    cv.line(x + 11 * k, y + 11 * k, x + 14 * k, y + 8 * k, WHITE, w)
    cv.line(x + 14 * k, y + 8 * k, x + 19 * k, y + 8 * k, WHITE, w)
    cv.line(x + 19 * k, y + 8 * k, x + 21 * k, y + 11 * k, WHITE, w)
    cv.line(x + 21 * k, y + 11 * k, x + 16 * k, y + 17 * k, WHITE, w)
    cv.line(x + 16 * k, y + 17 * k, x + 16 * k, y + 19 * k, WHITE, w)
    cv.rect(x + 15 * k, y + 22 * k, x + 15 * k + w, y + 22 * k + w, WHITE)


def door(cv, x, y, s):
    k = s / 32
    cv.box(x + 8 * k, y + 4 * k, x + 24 * k, y + 29 * k, BROWN, INK)
    cv.disc(x + 20 * k, y + 17 * k, 1.5 * k + 0.5, YELLOW)
    cv.line(x + 2 * k, y + 29 * k, x + 30 * k, y + 29 * k, INK)


def house(cv, x, y, s):
    k = s / 32
    cv.poly([(x + 3 * k, y + 16 * k), (x + 16 * k, y + 4 * k), (x + 29 * k, y + 16 * k)], RED)
    cv.box(x + 7 * k, y + 15 * k, x + 25 * k, y + 28 * k, YELLOW, INK)
    cv.rect(x + 14 * k, y + 19 * k, x + 19 * k, y + 28 * k, BROWN)


def folder(cv, x, y, s):
    k = s / 32
    cv.box(x + 3 * k, y + 7 * k, x + 14 * k, y + 11 * k, YELLOW, BROWN)
    cv.box(x + 3 * k, y + 10 * k, x + 29 * k, y + 27 * k, YELLOW, BROWN)


def camera(cv, x, y, s):
    k = s / 32
    cv.box(x + 3 * k, y + 10 * k, x + 29 * k, y + 27 * k, DARK, INK)
    cv.rect(x + 10 * k, y + 6 * k, x + 19 * k, y + 10 * k, DARK)
    cv.disc(x + 16 * k, y + 18 * k, 6 * k, SKY)
    cv.disc(x + 16 * k, y + 18 * k, 3 * k, BLUE)


def strip(pictures, size):
    cv = Canvas(size * len(pictures), size, FACE)
    for i, draw in enumerate(pictures):
        draw(cv, i * size, 0, size)
    return cv


def icon():
    cv = Canvas(32, 32)
    cv.box(2, 4, 22, 20, WHITE, INK)
    cv.rect(3, 5, 21, 8, BLUE)
    cv.box(9, 11, 30, 28, WHITE, INK)
    cv.rect(10, 12, 29, 15, GREEN)
    cv.line(12, 19, 26, 19, SHADOW)
    cv.line(12, 22, 24, 22, SHADOW)
    return cv


def picture():
    cv = Canvas(82, 38, FACE)
    for i, c in enumerate((BLUE, GREEN, RED)):
        x = 6 + i * 24
        cv.box(x, 6 + (i % 2) * 4, x + 22, 26 + (i % 2) * 4, WHITE, INK)
        cv.rect(x + 1, 7 + (i % 2) * 4, x + 21, 11 + (i % 2) * 4, c)
    return cv


def main(out):
    os.makedirs(out, exist_ok=True)
    big = icon()
    write_ico(os.path.join(out, "wrentasks.ico"), [big, big.half()])
    tools = strip([run, window_with_cross, help_mark, door], 32)
    write_bmp(os.path.join(out, "listtools.bmp"), tools, GREYS)
    write_bmp(os.path.join(out, "listtoolsgrey.bmp"), greyed(tools), GREYS)
    write_bmp(os.path.join(out, "listpicture.bmp"), picture(), GREYS)
    box = strip([run, window_with_cross, house, folder, camera, cross], 16)
    write_bmp(os.path.join(out, "boxtools.bmp"), box, GREYS)
    write_bmp(os.path.join(out, "boxtoolsgrey.bmp"), greyed(box), GREYS)
    # The test programs' icon: one plain colour, easy to find on the screen.
    solid = Canvas(32, 32, (255, 0, 255))
    write_ico(os.path.join(out, "solid.ico"), [solid, solid.half()])


if __name__ == "__main__":
    main(sys.argv[1])

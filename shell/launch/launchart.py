# Draws the icons of the control-panel entries and the special program icons that launching
# uses: python3 launchart.py OUTDIR. Entry N of the control-panel table gets icon 2249 + N: a
# panel in a colour of its own with its number on it.
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res"))
from raster import Canvas, write_ico  # noqa: E402

from makeart import INK, WHITE, GREY, DARK, RED, BLUE, GREEN, YELLOW  # noqa: E402

DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}
HUES = [(200, 64, 64), (200, 120, 40), (176, 160, 32), (64, 160, 64), (32, 144, 144),
        (48, 96, 200), (112, 72, 200), (176, 64, 160), (120, 120, 120)]


def number(cv, text, x0, y0, colour):
    for k, ch in enumerate(text):
        for y, row in enumerate(DIGITS[ch]):
            for x, c in enumerate(row):
                if c == "#":
                    cv.rect(x0 + 8 * k + 2 * x, y0 + 2 * y, x0 + 8 * k + 2 * x + 2,
                            y0 + 2 * y + 2, colour)


def entry_icon(n):
    cv = Canvas(32, 32)
    hue = HUES[n % len(HUES)]
    cv.box(3, 3, 29, 29, hue, INK)
    cv.line(4, 4, 27, 4, WHITE)
    for x in (8, 16, 24):
        cv.rect(x, 7, x + 1, 13, DARK)
    cv.box(6, 9, 11, 12, GREY, INK)
    cv.box(14, 7, 19, 10, GREY, INK)
    cv.box(22, 10, 27, 13, GREY, INK)
    text = str(n)
    number(cv, text, 16 - 4 * len(text) + 1, 16, WHITE)
    return cv


def icon_phone():
    cv = Canvas(32, 32)
    cv.box(6, 12, 26, 28, (72, 72, 88), INK)
    cv.box(4, 5, 28, 11, (72, 72, 88), INK)
    for y in (15, 19, 23):
        for x in (10, 15, 20):
            cv.rect(x, y, x + 3, y + 2, WHITE)
    return cv


def icon_owner():
    cv = Canvas(32, 32)
    cv.disc(16, 10, 6, (240, 200, 160))
    cv.ring(16, 10, 6, INK)
    cv.poly([(5, 30), (9, 19), (23, 19), (27, 30)], BLUE)
    return cv


def icon_card():
    cv = Canvas(32, 32)
    cv.box(7, 3, 25, 29, WHITE, INK)
    cv.poly([(16, 9), (21, 16), (16, 23), (11, 16)], RED)
    return cv


def icon_calc():
    cv = Canvas(32, 32)
    cv.box(6, 2, 26, 30, GREY, INK)
    cv.box(9, 5, 23, 11, (160, 200, 160), INK)
    for y in (14, 19, 24):
        for x in (9, 14, 19):
            cv.box(x, y, x + 4, y + 4, WHITE, INK)
    return cv


def icon_stylus():
    cv = Canvas(32, 32)
    cv.line(6, 26, 24, 8, INK, 3)
    cv.line(24, 8, 27, 5, YELLOW, 3)
    cv.poly([(4, 29), (6, 24), (9, 27)], DARK)
    return cv


def icon_chip():
    cv = Canvas(32, 32)
    cv.box(8, 8, 24, 24, DARK, INK)
    for k in range(4):
        p = 10 + 4 * k
        cv.rect(p, 4, p + 2, 8, GREY)
        cv.rect(p, 24, p + 2, 28, GREY)
        cv.rect(4, p, 8, p + 2, GREY)
        cv.rect(24, p, 28, p + 2, GREY)
    cv.rect(12, 12, 20, 20, GREEN)
    return cv


SPECIAL = {2150: icon_phone, 2157: icon_owner, 2161: icon_card, 2162: icon_calc,
           2163: icon_stylus, 2164: icon_chip}
ENTRY_NUMBERS = list(range(0, 20)) + [21, 22, 23, 24]


def main(out):
    os.makedirs(out, exist_ok=True)
    for n in ENTRY_NUMBERS:
        big = entry_icon(n)
        write_ico(os.path.join(out, "i%d.ico" % (2249 + n)), [big, big.half()])
    for number_, draw in SPECIAL.items():
        big = draw()
        write_ico(os.path.join(out, "i%d.ico" % number_), [big, big.half()])
    with open(os.path.join(out, "launch.rc"), "w") as rc:
        rc.write("// The icons of launching, drawn by launchart.py.\n")
        for number_ in [2249 + n for n in ENTRY_NUMBERS] + list(SPECIAL):
            path = os.path.abspath(os.path.join(out, "i%d.ico" % number_)).replace("\\", "/")
            rc.write('%d ICON "%s"\n' % (number_, path))


if __name__ == "__main__":
    main(sys.argv[1])

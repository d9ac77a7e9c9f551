# Draws the desk clock's pictures into a folder: python3 dialart.py OUTDIR RASTERDIR.
# The digits are seven-segment figures smoothed by 4 x 4 sampling; white is where the
# background colour shows through, since the clock combines each picture with it by AND.
import os
import sys

sys.path.insert(0, sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(__file__))
from raster import Canvas, write_ico, write_bmp  # noqa: E402

WHITE = (255, 255, 255)
INK = (16, 16, 40)
GRID = (120, 120, 128)
RULE = (208, 208, 216)
BLACK = (0, 0, 0)
SUNDAY = (255, 136, 120)

DIGIT_W, DIGIT_H = 49, 89
SAMPLES = 4

# Which of the segments a, b, c, d, e, f, g each digit lights.
SEGMENTS = {0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd",
            6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg"}


def inside(pts, x, y):
    hit = False
    for i in range(len(pts)):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
        if (ay <= y < by) or (by <= y < ay):
            if x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
    return hit


def smooth_fill(cv, polys, ink):
    """Covers the canvas with the polygons, each pixel blended by its sampled coverage."""
    for py in range(cv.h):
        for px in range(cv.w):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    if any(inside(p, x, y) for p in polys):
                        hits += 1
            if hits:
                a = hits / (SAMPLES * SAMPLES)
                base = cv.px[py][px] or WHITE
                c = tuple(int(base[k] * (1 - a) + ink[k] * a + 0.5) for k in range(3))
                # Levels in steps of 8 keep the palette small and the 16-bit screen exact.
                cv.px[py][px] = tuple(min(255, v // 8 * 8) for v in c)


def segment_polys(lit):
    left, right, top, bottom = 6.0, 43.0, 7.0, 82.0
    mid = (top + bottom) / 2
    t = 8.0      # thickness
    g = 1.2      # gap between neighbouring segments
    h = t / 2
    slant = 0.05  # a slight lean to the right

    def horiz(y):
        return [(left + g, y), (left + h + g, y - h), (right - h - g, y - h), (right - g, y),
                (right - h - g, y + h), (left + h + g, y + h)]

    def vert(x, y0, y1):
        return [(x, y0 + g), (x + h, y0 + h + g), (x + h, y1 - h - g), (x, y1 - g),
                (x - h, y1 - h - g), (x - h, y0 + h + g)]

    shapes = {
        "a": horiz(top + h), "g": horiz(mid), "d": horiz(bottom - h),
        "f": vert(left + h, top + h, mid), "b": vert(right - h, top + h, mid),
        "e": vert(left + h, mid, bottom - h), "c": vert(right - h, mid, bottom - h),
    }
    out = []
    for s in lit:
        out.append([(x + (mid - y) * slant, y) for (x, y) in shapes[s]])
    return out


def digit(n):
    cv = Canvas(DIGIT_W, DIGIT_H, WHITE)
    smooth_fill(cv, segment_polys(SEGMENTS[n]), INK)
    return cv


def colon():
    cv = Canvas(13, DIGIT_H, WHITE)
    dots = []
    for cy in (30.0, 59.0):
        r = 4.0
        dots.append([(6.5 - r, cy - r), (6.5 + r, cy - r), (6.5 + r, cy + r), (6.5 - r, cy + r)])
    smooth_fill(cv, dots, INK)
    return cv


def frame():
    """The cell frame: the grid lines on its left and top edges and, 34 and 28 pixels on,
    those of the next cells, and a faint rule under the band of the day number."""
    cv = Canvas(36, 29, WHITE)
    for x in (0, 34):
        cv.rect(x, 0, x + 1, 29, GRID)
    for y in (0, 28):
        cv.rect(0, y, 36, y + 1, GRID)
    for x in range(3, 32, 2):
        cv.put(x, 12, RULE)
    return cv


# 5 x 7 capitals for the weekday names.
FONT = {
    "S": [" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "],
    "U": ["#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "N": ["#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"],
    "M": ["#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "E": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"],
    "W": ["#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"],
    "D": ["#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "],
    "H": ["#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
    "F": ["#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "I": [" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "A": [" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"],
}
DAYS = ["SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"]


def weekdays():
    """The 236 x 13 strip over the grid: it starts 2 pixels into the picture, so the column
    of weekday c begins at 34 c - 2."""
    cv = Canvas(236, 13, BLACK)
    for c, name in enumerate(DAYS):
        width = len(name) * 6 - 1
        x = 34 * c - 2 + (34 - width) // 2
        ink = SUNDAY if c == 0 else WHITE
        for i, ch in enumerate(name):
            cv.glyph(x + 6 * i, 3, FONT[ch], {"#": ink})
    return cv


def clock_icon():
    cv = Canvas(32, 32)
    cv.disc(16, 16, 15, (40, 64, 120))
    cv.disc(16, 16, 12.5, WHITE)
    for x, y in ((16, 5.5), (26.5, 16), (16, 26.5), (5.5, 16)):
        cv.rect(x - 1, y - 1, x + 1, y + 1, INK)
    cv.line(15, 16, 15, 7, INK, 2)
    cv.line(16, 16, 23, 20, INK, 2)
    cv.rect(15, 15, 17, 17, (200, 40, 40))
    return cv


def rc_path(out, name):
    return os.path.abspath(os.path.join(out, name)).replace("\\", "/")


def main(out):
    os.makedirs(out, exist_ok=True)
    lines = ["// The desk clock's pictures, drawn by dialart.py."]
    pictures = {2004: colon(), 2001: frame(), 2003: weekdays()}
    for n in range(10):
        pictures[2006 + n] = digit(n)
    for number, cv in sorted(pictures.items()):
        name = "b%d.bmp" % number
        write_bmp(os.path.join(out, name), cv, (WHITE, BLACK))
        lines.append('%d BITMAP "%s"' % (number, rc_path(out, name)))
    icon = clock_icon()
    write_ico(os.path.join(out, "i112.ico"), [icon, icon.half()])
    lines.append('112 ICON "%s"' % rc_path(out, "i112.ico"))
    with open(os.path.join(out, "dialart.rc"), "w") as rc:
        rc.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])

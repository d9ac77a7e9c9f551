# Draws Explorer's icons and bitmaps into a folder and writes explart.rc there:
# python3 explorerart.py OUTDIR. The shell's drawing helpers and several of its icons serve
# here too; the command-bar buttons are Explorer's own. The 16-pixel document and folder
# icons (2224, 2225) are the Browse dialog's, which Explorer carries.
import os
import sys
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "shell", "res"))
from raster import Canvas, write_ico, write_bmp  # noqa: E402
import makeart as art  # noqa: E402
from makeart import INK, WHITE, FACE, SHADOW, DARK, LIGHT, BLUE, GREEN, PAPER  # noqa: E402


def icon_document():
    cv = Canvas(32, 32)
    cv.poly([(7, 2), (20, 2), (26, 8), (26, 30), (7, 30)], PAPER)
    cv.line(7, 2, 20, 2, INK)
    cv.line(7, 2, 7, 30, INK)
    cv.line(7, 30, 26, 30, INK)
    cv.line(26, 8, 26, 30, INK)
    cv.line(20, 2, 26, 8, INK)
    cv.poly([(20, 2), (20, 8), (26, 8)], (208, 208, 200))
    for y in range(12, 28, 3):
        cv.line(10, y, 23, y, (120, 120, 150))
    return cv


def icon_card():
    cv = Canvas(32, 32)
    cv.box(6, 3, 26, 29, (48, 48, 64), INK)
    cv.box(9, 6, 23, 14, (200, 168, 64), DARK)
    for x in range(10, 23, 3):
        cv.rect(x, 24, x + 1, 28, (200, 168, 64))
    return cv


def icon_network():
    cv = Canvas(32, 32)
    cv.box(3, 5, 15, 15, (120, 200, 180), INK)
    cv.box(17, 17, 29, 27, (120, 200, 180), INK)
    cv.line(9, 15, 9, 22, INK, 2)
    cv.line(9, 22, 17, 22, INK, 2)
    return cv


ICONS = {
    320: icon_document, 2152: art.icon_unknown,
    2153: art.icon_folder, 314: art.icon_expfold,
    315: art.icon_mycomp, 2147: art.icon_clock, 2223: art.icon_expfold,
    310: icon_card, 311: icon_card, 312: icon_network, 313: icon_network,
    2151: art.icon_explorer,
}

GLYPHS = dict(art.G)
GLYPHS["copy"] = ["................", ".#######........", ".#wwwww#........", ".#w###w#........",
                  ".#wwwww####.....", ".#w###w#ww##....", ".#wwwww#w#ww#...", ".#w###w#wwww#...",
                  ".#######w###w#..", ".......#wwwww#..", ".......#w###w#..", ".......#wwwww#..",
                  ".......#######..", "................", "................", "................"]
GLYPHS["find"] = ["................", "....bbbb........", "...b....b.......", "..b......b......",
                  "..b......b......", "..b......b......", "..b......b......", "...b....b.......",
                  "....bbbbbb......", "........###.....", ".........###....", "..........###...",
                  "...........###..", "............##..", "................", "................"]
BAR_ORDER = ["menu", "delete", "cut", "copy", "paste", "new", "props", "find", "help", "close"]


def bar_bitmap(first, width):
    """The 240 x 25 command bar: the shell's raised buttons with Explorer's glyphs."""
    art.G = GLYPHS
    art.TOOL_ORDER = BAR_ORDER
    return art.tool_bitmap(first, width)


def band_bitmap():
    """The nine 16 x 16 button images of the command-band bar, Delete to Exit."""
    cv = Canvas(16 * 9, 16, FACE)
    for i, name in enumerate(BAR_ORDER[1:]):
        cv.glyph(16 * i, 0, GLYPHS[name], art.COLOURS)
    return cv


def status_bitmap():
    """One panel of the stacked bar, 16 x 20: raised edges round a face."""
    cv = Canvas(16, 20, FACE)
    cv.line(0, 0, 15, 0, LIGHT)
    cv.line(0, 0, 0, 19, LIGHT)
    cv.line(1, 1, 14, 1, WHITE)
    cv.line(15, 0, 15, 19, DARK)
    cv.line(14, 1, 14, 18, SHADOW)
    cv.line(0, 19, 15, 19, DARK)
    return cv


def side_bitmap():
    """The side-by-side bar, 10 x 16: a grip between raised edges."""
    cv = Canvas(10, 16, FACE)
    cv.line(0, 0, 0, 15, LIGHT)
    cv.line(9, 0, 9, 15, DARK)
    cv.line(0, 0, 9, 0, LIGHT)
    cv.line(0, 15, 9, 15, DARK)
    for y in (6, 8, 10):
        cv.line(3, y, 6, y, SHADOW)
    return cv


def rc_path(out, name):
    return os.path.abspath(os.path.join(out, name)).replace("\\", "/")


def main(out):
    os.makedirs(out, exist_ok=True)
    lines = ["// Explorer's icons and bitmaps, drawn by explorerart.py."]
    for number, draw in ICONS.items():
        big = draw()
        name = "i%d.ico" % number
        write_ico(os.path.join(out, name), [big, big.half()])
        lines.append('%d ICON "%s"' % (number, rc_path(out, name)))
    greys = (DARK, SHADOW, FACE, LIGHT)
    bitmaps = {289: (bar_bitmap(3, 20), greys), 321: (bar_bitmap(5, 23), greys),
               316: (status_bitmap(), greys), 317: (side_bitmap(), greys),
               330: (band_bitmap(), greys)}
    for number, (cv, base) in bitmaps.items():
        name = "b%d.bmp" % number
        write_bmp(os.path.join(out, name), cv, base)
        lines.append('%d BITMAP "%s"' % (number, rc_path(out, name)))
    with open(os.path.join(out, "explart.rc"), "w") as rc:
        rc.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])

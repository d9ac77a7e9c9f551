# Draws the shell's icons and bitmaps into a folder: python3 makeart.py OUTDIR. Icons are
# 32 x 32 with a 16 x 16 companion; the tool bitmaps use the four system greys so that the
# desktop can map them to the system colours.
import math
import os
import sys
from raster import Canvas, write_ico, write_bmp

INK = (24, 24, 40)
WHITE = (255, 255, 255)
FACE = (192, 192, 192)   # mapped to the button face colour
SHADOW = (128, 128, 128)  # mapped to the button shadow
DARK = (64, 64, 64)       # mapped to the dark shadow
LIGHT = (240, 240, 240)   # mapped to the light edge
YELLOW = (248, 208, 64)
YELLOW_DARK = (200, 152, 24)
BLUE = (40, 96, 200)
SKY = (120, 176, 240)
RED = (208, 40, 40)
GREEN = (32, 160, 64)
TEAL = (0, 128, 128)
GREY = (168, 168, 176)
PAPER = (248, 248, 232)


def folder(cv, body=YELLOW, edge=YELLOW_DARK, open_=False):
    cv.box(3, 8, 14, 12, body, edge)          # tab
    cv.box(3, 10, 29, 27, body, edge)
    cv.line(4, 11, 28, 11, (255, 236, 150))
    if open_:
        cv.poly([(7, 15), (31, 15), (27, 27), (3, 27)], (252, 224, 120))
        cv.line(7, 15, 30, 15, edge)
        cv.line(3, 26, 27, 26, edge)


def icon_folder():
    cv = Canvas(32, 32)
    folder(cv)
    return cv


def icon_expfold():
    cv = Canvas(32, 32)
    folder(cv, open_=True)
    return cv


def icon_parent():
    cv = Canvas(32, 32)
    folder(cv)
    cv.poly([(16, 12), (24, 20), (19, 20), (19, 25), (13, 25), (13, 20), (8, 20)], GREEN)
    cv.line(16, 12, 24, 20, (16, 96, 40))
    cv.line(16, 12, 8, 20, (16, 96, 40))
    return cv


def icon_ctlpnl():
    cv = Canvas(32, 32)
    folder(cv)
    for i, x in enumerate((9, 16, 23)):
        cv.rect(x, 14, x + 1, 25, DARK)
        knob = (17, 22, 19)[i]
        cv.box(x - 2, knob - 1, x + 3, knob + 2, BLUE, INK)
    return cv


def icon_explorer():
    cv = Canvas(32, 32)
    folder(cv)
    cv.disc(13, 17, 7, SKY)
    cv.ring(13, 17, 7, INK, 1.6)
    cv.line(18, 22, 27, 30, INK, 3)
    cv.line(10, 14, 12, 13, WHITE)
    return cv


def bin_body(cv):
    cv.poly([(7, 9), (25, 9), (23, 29), (9, 29)], GREY)
    for x in (12, 16, 20):
        cv.line(x, 12, x, 27, SHADOW)
    cv.line(7, 9, 9, 29, DARK)
    cv.line(25, 9, 23, 29, DARK)
    cv.line(9, 29, 23, 29, DARK)
    cv.box(5, 6, 27, 9, (200, 200, 208), DARK)
    cv.box(13, 3, 19, 6, (200, 200, 208), DARK)


def icon_recycle():
    cv = Canvas(32, 32)
    bin_body(cv)
    return cv


def icon_recyfull():
    cv = Canvas(32, 32)
    cv.poly([(9, 2), (17, 0), (20, 8), (11, 9)], PAPER)
    cv.poly([(16, 3), (25, 1), (26, 8), (17, 9)], (232, 240, 255))
    cv.line(9, 2, 17, 0, SHADOW)
    cv.line(16, 3, 25, 1, SHADOW)
    bin_body(cv)
    return cv


def icon_clock():
    cv = Canvas(32, 32)
    cv.disc(16, 16, 14, (200, 40, 40))
    cv.disc(16, 16, 11.5, WHITE)
    for x, y in ((16, 6), (26, 16), (16, 26), (6, 16)):
        cv.rect(x - 1, y - 1, x + 1, y + 1, INK)
    cv.line(16, 16, 16, 8, INK, 2)
    cv.line(16, 16, 22, 19, INK, 2)
    cv.rect(15, 15, 17, 17, RED)
    return cv


def icon_tasks():
    cv = Canvas(32, 32)
    for i, c in enumerate((SKY, (96, 200, 120), YELLOW)):
        x, y = 3 + 5 * i, 4 + 6 * i
        cv.box(x, y, x + 19, y + 15, WHITE, INK)
        cv.rect(x + 1, y + 1, x + 18, y + 4, c if i == 2 else BLUE)
    cv.line(17, 20, 27, 20, SHADOW)
    cv.line(17, 23, 25, 23, SHADOW)
    return cv


def icon_toolbar():
    cv = Canvas(32, 32)
    cv.box(1, 10, 31, 22, FACE, DARK)
    for i, c in enumerate((GREEN, RED, BLUE, YELLOW)):
        x = 4 + 7 * i
        cv.box(x, 13, x + 5, 19, c, INK)
    return cv


def icon_hivewright():
    cv = Canvas(32, 32)
    for x, y, c in ((4, 15, BLUE), (16, 15, TEAL), (10, 4, (96, 64, 200))):
        cv.box(x, y, x + 12, y + 12, c, INK)
        cv.line(x + 2, y + 2, x + 9, y + 2, WHITE)
        cv.line(x + 2, y + 2, x + 2, y + 9, WHITE)
    return cv


def icon_mycomp():
    cv = Canvas(32, 32)
    cv.box(7, 1, 25, 31, (72, 72, 88), INK)
    cv.box(9, 4, 23, 22, (120, 200, 180), DARK)
    cv.line(10, 5, 21, 5, WHITE)
    for x in (10, 15, 20):
        cv.disc(x + 1, 26.5, 1.8, FACE)
    cv.line(25, 4, 29, 0, GREY)
    return cv


def icon_unknown():
    cv = Canvas(32, 32)
    cv.box(4, 4, 28, 28, WHITE, SHADOW)
    cv.glyph(10, 8, ["  ####  ", " ##  ## ", "     ## ", "    ##  ", "   ##   ",
                     "   ##   ", "        ", "   ##   ", "   ##   "], {"#": BLUE})
    return cv


def icon_marlin():
    cv = Canvas(32, 32)
    cv.disc(16, 16, 15, (24, 72, 152))
    cv.poly([(3, 18), (14, 12), (24, 13), (29, 17), (24, 21), (14, 22)], SKY)
    cv.poly([(14, 12), (17, 4), (22, 13)], (80, 140, 224))
    cv.poly([(24, 17), (31, 11), (29, 17), (31, 23)], (80, 140, 224))
    cv.line(0, 17, 8, 16, WHITE)
    cv.rect(20, 15, 22, 17, INK)
    return cv


ICONS = {
    "i2147": icon_clock, "i2149": icon_ctlpnl, "i2151": icon_explorer, "i2152": icon_unknown,
    "i2153": icon_folder, "i2158": icon_parent, "i2159": icon_recycle, "i2160": icon_recyfull,
    "i2165": icon_tasks, "i2166": icon_toolbar, "i2222": icon_hivewright,
    "i2223": icon_expfold, "i315": icon_mycomp, "i309": icon_marlin,
}

# 16 x 16 glyphs of the commands: Menu, Run, Delete, Properties, Cut, Paste, New, Undo,
# Help, Close, Hibernate.
G = {
    "menu": ["................", "................", "..############..", "..#..........#..",
             "..############..", "................", "..############..", "..#..........#..",
             "..############..", "................", "..############..", "..#..........#..",
             "..############..", "................", "................", "................"],
    "run": ["................", "....g...........", "....gg..........", "....ggg.........",
            "....gggg........", "....ggggg.......", "....gggggg......", "....ggggggg.....",
            "....gggggg......", "....ggggg.......", "....gggg........", "....ggg.........",
            "....gg..........", "....g...........", "................", "................"],
    "delete": ["................", "..rr.......rr...", "..rrr.....rrr...", "...rrr...rrr....",
               "....rrr.rrr.....", ".....rrrrr......", "......rrr.......", ".....rrrrr......",
               "....rrr.rrr.....", "...rrr...rrr....", "..rrr.....rrr...", "..rr.......rr...",
               "................", "................", "................", "................"],
    "props": ["................", "..#########.....", "..#wwwwwww##....", "..#w##w###w##...",
              "..#wwwwwwwww#...", "..#w#####w#w#...", "..#wwwwwwwww#...", "..#w###w####w#..",
              "..#wwwwwwwwww#..", "..#w#######w##..", "..#wwwwwwwwww#..", "..#w####w###w#..",
              "..#wwwwwwwwww#..", "..############..", "................", "................"],
    "cut": ["................", "....#.....#.....", "....#.....#.....", ".....#...#......",
            ".....#...#......", "......#.#.......", ".......#........", "......#.#.......",
            "....rr#.#rr.....", "...r..r.r..r....", "...r..r.r..r....", "...r..r.r..r....",
            "....rr...rr.....", "................", "................", "................"],
    "paste": ["................", "......###.......", "..####...####...", "..#yyy###yyy#...",
              "..#yyyyyyyyy#...", "..#yyy#########.", "..#yyy#wwwwwww#.", "..#yyy#w#####w#.",
              "..#yyy#wwwwwww#.", "..#yyy#w####ww#.", "..#yyy#wwwwwww#.", "..#####w#####w#.",
              "......#wwwwwww#.", "......#########.", "................", "................"],
    "new": ["................", "..########......", "..#wwwwww##.....", "..#wwwwww#w#....",
            "..#wwwwww####...", "..#wwwwwwwww#...", "..#wwwwwwwww#...", "..#wwwwwggwww#..",
            "..#wwwwwggwww#..", "..#wwwggggggw#..", "..#wwwggggggw#..", "..#wwwwwggwww#..",
            "..#wwwwwggwww#..", "..############..", "................", "................"],
    "undo": ["................", "................", ".....bbbbbb.....", "...bbb....bbb...",
             "..bb........bb..", ".bbbb........b..", ".bbb.........bb.", ".bb..........bb.",
             ".b...........bb.", ".............b..", "............bb..", "..........bbb...",
             "......bbbbbb....", "................", "................", "................"],
    "help": ["................", ".....bbbbb......", "....bb...bb.....", "...bb.....bb....",
             "..........bb....", ".........bb.....", "........bb......", ".......bb.......",
             ".......bb.......", ".......bb.......", "................", ".......bb.......",
             ".......bb.......", "................", "................", "................"],
    "close": ["................", ".##############.", ".#wwwwwwwwwwww#.", ".#wrrwwwwwwrrw#.",
              ".#wwrrwwwwrrww#.", ".#wwwrrwwrrwww#.", ".#wwwwrrrrwwww#.", ".#wwwwwrrwwwww#.",
              ".#wwwwrrrrwwww#.", ".#wwwrrwwrrwww#.", ".#wwrrwwwwrrww#.", ".#wrrwwwwwwrrw#.",
              ".#wwwwwwwwwwww#.", ".##############.", "................", "................"],
    "sleep": ["................", "......bbb.......", "....bbb.........", "...bbb..........",
              "..bbbb..........", "..bbbb..........", "..bbbb..........", "..bbbbb.........",
              "...bbbbb.....b..", "...bbbbbbbbbbb..", "....bbbbbbbbb...", "......bbbbb.....",
              "................", "................", "................", "................"],
}
COLOURS = {"#": INK, "g": GREEN, "r": RED, "w": WHITE, "y": YELLOW, "b": BLUE}
MONO = {"#": (0, 0, 0), "g": DARK, "r": (0, 0, 0), "w": WHITE, "y": FACE, "b": (0, 0, 0)}
TOOL_ORDER = ["menu", "run", "delete", "props", "cut", "paste", "new", "undo", "help", "close"]
BAR_ORDER = ["run", "delete", "props", "cut", "paste", "new", "undo", "help", "close", "sleep",
             "menu"]
SYSGREYS = (DARK, SHADOW, FACE, LIGHT)


def tool_bitmap(first, width):
    """The 240 x 25 tool bitmap: raised buttons of the given width from x = first."""
    cv = Canvas(240, 25, FACE)
    cv.line(0, 0, 239, 0, LIGHT)
    cv.line(0, 24, 239, 24, SHADOW)
    for i, name in enumerate(TOOL_ORDER):
        x = first + width * i
        cv.line(x, 1, x + width - 2, 1, LIGHT)
        cv.line(x, 1, x, 23, LIGHT)
        cv.line(x + width - 1, 1, x + width - 1, 23, SHADOW)
        cv.line(x, 23, x + width - 1, 23, SHADOW)
        cv.glyph(x + (width - 16) // 2, 4, G[name], COLOURS)
    return cv


def bar_bitmap(colours):
    cv = Canvas(16 * 13, 16, FACE)
    for i, name in enumerate(BAR_ORDER):
        cv.glyph(16 * i, 0, G[name], colours)
    return cv


def wallpaper_tile():
    """The built-in tiled wallpaper: a quiet 32 x 32 wave pattern in teal."""
    cv = Canvas(32, 32, (0, 128, 128))
    for x in range(32):
        y = int(16 + 5 * math.sin(x / 32 * 2 * math.pi))
        cv.put(x, y, (0, 144, 144))
        cv.put(x, (y + 16) % 32, (0, 112, 120))
    return cv


def fallback_wallpaper():
    """The archive's wallpaper: 200 x 160, a marlin leaping over waves at dusk."""
    cv = Canvas(200, 160)
    for y in range(160):
        t = y / 159
        c = (int(16 + 40 * t), int(48 + 80 * t), int(112 + 80 * t))
        cv.rect(0, y, 200, y + 1, (c[0] // 8 * 8, c[1] // 8 * 8, c[2] // 8 * 8))
    cv.disc(150, 40, 18, (248, 224, 160))
    for k in range(4):
        base = 112 + 12 * k
        col = (0, 64 + 16 * k, 112 + 24 * k)
        for x in range(200):
            y = base + 4 * math.sin((x + 30 * k) / 14)
            cv.rect(x, int(y), x + 1, 160, col)
    fish = [(40, 96), (70, 70), (110, 60), (140, 68), (122, 78), (96, 84), (60, 96)]
    cv.poly(fish, (40, 40, 72))
    cv.poly([(96, 62), (104, 36), (120, 62)], (56, 56, 96))
    cv.poly([(40, 96), (22, 84), (30, 100), (20, 116)], (56, 56, 96))
    cv.line(140, 68, 176, 58, (40, 40, 72), 2)
    cv.disc(128, 68, 2, WHITE)
    return cv


def write_proverbs(source, out):
    """The tips file: one tip a line in the source, NUL-separated in the archive."""
    with open(source, encoding="ascii") as f:
        tips = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    with open(out, "wb") as f:
        f.write(b"\0".join(t.encode("ascii") for t in tips) + b"\0")


def rc_path(out, name):
    return os.path.abspath(os.path.join(out, name)).replace("\\", "/")


def main(out, proverbs):
    os.makedirs(out, exist_ok=True)
    lines = ["// The shell's icons and bitmaps, drawn by makeart.py."]
    for name, draw in ICONS.items():
        big = draw()
        write_ico(os.path.join(out, name + ".ico"), [big, big.half()])
        # Icon files are kept whole (RCDATA): the desktop reads them with its icon-file
        # reader, and no icon-image numbers of another resource file can collide with them.
        lines.append('%s RCDATA "%s"' % (name[1:], rc_path(out, name + ".ico")))
    bitmaps = {"b288": (tool_bitmap(3, 20), SYSGREYS), "b322": (tool_bitmap(5, 23), SYSGREYS),
               "b2040": (bar_bitmap(MONO), SYSGREYS), "b2041": (bar_bitmap(COLOURS), SYSGREYS),
               "b2021": (wallpaper_tile(), ())}
    for name, (cv, base) in bitmaps.items():
        write_bmp(os.path.join(out, name + ".bmp"), cv, base)
        lines.append('%s BITMAP "%s"' % (name[1:], rc_path(out, name + ".bmp")))
    write_bmp(os.path.join(out, "Marlin.bmp"), fallback_wallpaper())
    write_proverbs(proverbs, os.path.join(out, "Proverbs.txt"))
    with open(os.path.join(out, "desk.rc"), "w") as rc:
        rc.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

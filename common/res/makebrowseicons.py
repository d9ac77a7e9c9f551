#!/usr/bin/env python3
# Draws the Browse dialog's four 16 x 16 list images (a document, a folder, a program and the
# way up) as icons of 32 bits per pixel with their masks. Run it here to remake the .ico files.
import struct

SIZE = 16
OUTLINE = (0x30, 0x30, 0x30)
PAPER = (0xFF, 0xFF, 0xFF)
INK = (0x80, 0x80, 0x80)
FOLDER = (0x30, 0xC8, 0xF8)  # blue, green, red: a yellow folder
FOLDER_DARK = (0x10, 0x90, 0xC0)
TITLE = (0xA0, 0x40, 0x10)
ARROW = (0x20, 0x90, 0x20)


def blank():
    return [[None] * SIZE for _ in range(SIZE)]


def box(img, x0, y0, x1, y1, fill, edge=OUTLINE):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            img[y][x] = edge if border else fill


def document():
    img = blank()
    box(img, 3, 1, 12, 14, PAPER)
    for x, y in ((10, 1), (11, 1), (12, 1), (11, 2), (12, 2), (12, 3)):
        img[y][x] = None
    for x, y in ((9, 1), (9, 2), (9, 3), (9, 4), (10, 4), (11, 4), (12, 4), (10, 3), (11, 3)):
        img[y][x] = OUTLINE if (x == 9 or y == 4 or (x, y) == (10, 3) or (x, y) == (11, 3)) else PAPER
    img[2][10] = OUTLINE
    for y in (6, 8, 10, 12):
        for x in range(5, 11):
            img[y][x] = INK
    return img


def folder(tab=True):
    img = blank()
    if tab:
        box(img, 1, 3, 6, 5, FOLDER_DARK)
    box(img, 1, 5, 14, 13, FOLDER)
    return img


def program():
    img = blank()
    box(img, 1, 2, 14, 13, PAPER)
    for y in range(3, 6):
        for x in range(2, 14):
            img[y][x] = TITLE
    return img


def parent():
    img = folder()
    for y in range(7, 12):
        img[y][8] = ARROW
    for i, y in enumerate(range(7, 10)):
        for x in range(8 - i, 9 + i):
            img[y][x] = ARROW
    return img


def write_icon(name, img):
    xor = b''
    mask = b''
    for y in range(SIZE - 1, -1, -1):  # bottom-up
        bits = 0
        for x in range(SIZE):
            c = img[y][x]
            xor += struct.pack('<BBBB', c[0], c[1], c[2], 255) if c else b'\0\0\0\0'
            bits = (bits << 1) | (0 if c else 1)
        mask += struct.pack('>H', bits) + b'\0\0'  # rows padded to 32 bits
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    image = header + xor + mask
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
    with open(name, 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, 1) + entry + image)


write_icon('browsedocument.ico', document())
write_icon('browsefolder.ico', folder())
write_icon('browseprogram.ico', program())
write_icon('browseparent.ico', parent())

#!/usr/bin/env python3
"""Pictures for the picture tests, made with ImageMagick, and ImageMagick's own decoding of
each of them as raw RGB ("name.rgb") to compare with. Bitmap files of every depth and row
order are written here from ImageMagick's pixels; the 2-bit ".2bp" picture has a 4-bit twin
with the same pixels that ImageMagick can read."""
import os
import struct
import subprocess
import sys
import zlib

OUT = sys.argv[1]
W, H = 70, 46  # ImageMagick's built-in "rose:" picture


def run(*args):
    subprocess.run(["convert", *args], check=True)


def raw(*args):
    return subprocess.run(["convert", *args, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def path(name):
    return os.path.join(OUT, name)


def reference(name):
    with open(path(name + ".rgb"), "wb") as f:
        f.write(raw(path(name)))


def segment(marker, content):
    return bytes([0xFF, marker]) + struct.pack(">H", len(content) + 2) + content


def split_jfif(data):
    """SOI, the JFIF APP0 segment ImageMagick writes first, and the rest."""
    assert data[:4] == b"\xff\xd8\xff\xe0"
    length = struct.unpack(">H", data[4:6])[0]
    return data[:2], data[2:4 + length], data[4 + length:]


def write_jpegs():
    run("rose:", "-sampling-factor", "1x1", "-quality", "92", path("base.jpg"))
    run("rose:", "-sampling-factor", "1x1", "-quality", "92", "-interlace", "JPEG",
        path("progressive.jpg"))
    run("rose:", "-resize", "640x480!", "-sampling-factor", "1x1", path("photo.jpg"))
    run("rose:", "-resize", "2000x500!", "-sampling-factor", "1x1", path("wide.jpg"))
    soi, _, rest = split_jfif(open(path("base.jpg"), "rb").read())
    tiff = b"II*\x00" + struct.pack("<IHI", 8, 0, 0)
    exif = segment(0xE1, b"Exif\x00\x00" + tiff)
    junk2 = segment(0xE2, b"WREN" + bytes(range(40)))
    junk13 = segment(0xED, b"Wren" + bytes(20))
    with open(path("exif.jpg"), "wb") as f:
        f.write(soi + exif + junk2 + junk13 + rest)
    # A restart interval longer than the picture: no restart markers in the scan.
    dri = bytes([0xFF, 0xDD, 0x00, 0x04, 0x03, 0xE8])
    with open(path("dri.jpg"), "wb") as f:
        f.write(soi + dri + exif + rest)
    # The photo's pixels once more, losslessly in PNG.
    run(path("photo.jpg"), path("photo.png"))
    for name in ("base.jpg", "progressive.jpg", "photo.jpg", "photo.png", "exif.jpg", "dri.jpg"):
        reference(name)


def bmp(name, bits, rows, palette, top_down):
    """rows: lists of palette indexes (bits <= 8) or (r, g, b) tuples (24 bits)."""
    stride = (W * bits + 31) // 32 * 4
    body = bytearray()
    for row in (rows if top_down else rows[::-1]):
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 24:
                line[x * 3:x * 3 + 3] = bytes((v[2], v[1], v[0]))
            else:
                per = 8 // bits
                line[x // per] |= v << (8 - bits * (x % per + 1))
        body += line
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    head = b"BM" + struct.pack("<IHHI", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, -H if top_down else H, 1, bits, 0, len(body),
                       2835, 2835, len(palette), len(palette))
    with open(path(name), "wb") as f:
        f.write(head + info + table + body)


def indexed(colors):
    data = raw("rose:", "-dither", "None", "-colors", str(colors))
    pixels = [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]
    palette = sorted(set(pixels))
    index = {c: i for i, c in enumerate(palette)}
    return [[index[pixels[y * W + x]] for x in range(W)] for y in range(H)], palette


def write_bitmaps():
    data = raw("rose:")
    rgb = [[tuple(data[(y * W + x) * 3:(y * W + x) * 3 + 3]) for x in range(W)] for y in range(H)]
    for order, top in (("bu", False), ("td", True)):
        bmp("rgb24_%s.bmp" % order, 24, rgb, [], top)
        for bits, colors in ((8, 256), (4, 16), (1, 2)):
            rows, palette = indexed(colors)
            bmp("pal%d_%s.bmp" % (bits, order), bits, rows, palette, top)
    greys = [(0, 0, 0), (128, 128, 128), (192, 192, 192), (255, 255, 255)]
    rows = [[min(3, (r * 3 + g * 6 + b) // 10 // 64) for (r, g, b) in row] for row in rgb]
    bmp("grey.2bp", 2, rows, greys, False)
    bmp("grey4.bmp", 4, rows, greys, False)
    for name in os.listdir(OUT):
        if name.endswith(".bmp"):
            reference(name)


def chunk(kind, content, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + content)
    return struct.pack(">I", len(content)) + kind + content + struct.pack(">I", crc)


def gray_png(width, height, rows, height_said=None):
    """An 8-bit grey PNG whose header says width x height; its data holds the given rows."""
    ihdr = struct.pack(">IIBBBBB", width, height_said or height, 8, 0, 0, 0, 0)
    data = zlib.compress(b"".join(b"\x00" + bytes(width) for _ in range(rows)), 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def write_damaged_pngs():
    """PNGs a hostile file could be: the largest side the decoder takes, whole and with
    almost no data; beyond that side; of no size; a picture chunk whose check sum is wrong."""
    pngs = {
        "side8192.png": gray_png(8192, 8192, 8192),
        "side8192cut.png": gray_png(8192, 8192, 3),
        "huge.png": gray_png(65535, 65535, 1),
        "nosize.png": gray_png(0, 0, 0),
    }
    rose = open(path("rose.png"), "rb").read()
    at = rose.index(b"IDAT") - 4
    length = struct.unpack(">I", rose[at:at + 4])[0]
    end = at + 8 + length
    pngs["badcrc.png"] = rose[:end] + bytes(b ^ 0xFF for b in rose[end:end + 4]) + rose[end + 4:]
    for name, data in pngs.items():
        with open(path(name), "wb") as f:
            f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    run("rose:", path("rose.gif"))
    run("rose:", path("rose.png"))
    reference("rose.gif")
    reference("rose.png")
    write_jpegs()
    write_bitmaps()
    write_damaged_pngs()
    open(path("stamp"), "w").close()


main()

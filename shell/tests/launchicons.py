# Writes the icon file of the icon-capture tests: python3 launchicons.py OUTDIR. "smallonly.ico"
# holds nothing but a red 16 x 16 image, and launchsmall.rc makes it the icon of a program file.
import os
import struct
import sys


def image(size, red):
    mask_row = ((size + 31) // 32) * 4
    head = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 8, 0,
                       size * size + mask_row * size, 0, 0, 256, 0)
    table = b"\0\0\0\0" + b"\0\0\xff\0" + b"\0\0\0\0" * 254
    pixels = (b"\x01" if red else b"\0") * (size * size)
    mask = (b"\0" if red else b"\xff") * (mask_row * size)
    return head + table + pixels + mask


def main(out):
    os.makedirs(out, exist_ok=True)
    blobs = [(16, image(16, True))]
    data = struct.pack("<HHH", 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for size, blob in blobs:
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(blob), offset)
        offset += len(blob)
    ico = os.path.join(out, "smallonly.ico")
    with open(ico, "wb") as f:
        f.write(data + b"".join(b for _, b in blobs))
    with open(os.path.join(out, "launchsmall.rc"), "w") as f:
        f.write('1 ICON "%s"\n' % os.path.abspath(ico).replace("\\", "/"))


if __name__ == "__main__":
    main(sys.argv[1])

#!/usr/bin/env python3
# Draws the editor's icon (resource 309): three honeycomb cells on a clear ground, as a
# 32 x 32 icon of 32 bits per pixel. Run it to remake hivewright.ico.
import math, struct, sys

SIZE = 32

def in_hexagon(x, y, cx, cy, r):
    dx, dy = abs(x - cx), abs(y - cy)
    return dy <= r * math.sqrt(3) / 2 and dx <= r - dy / math.sqrt(3)

cells = [(11, 11, 8.5), (21, 11, 8.5), (16, 20, 8.5)]
pixels = []
for row in range(SIZE - 1, -1, -1):  # bottom-up
    for x in range(SIZE):
        inside = [c for c in cells if in_hexagon(x + 0.5, row + 0.5, *c)]
        edge = [c for c in cells if in_hexagon(x + 0.5, row + 0.5, c[0], c[1], c[2] + 1.2)]
        if inside:
            b, g, r = (0x20, 0xB0, 0xF0) if len(inside) == 1 else (0x10, 0x60, 0x90)
            pixels.append(struct.pack('<BBBB', b, g, r, 255))
        elif edge:
            pixels.append(struct.pack('<BBBB', 0x10, 0x40, 0x60, 255))
        else:
            pixels.append(struct.pack('<BBBB', 0, 0, 0, 0))
xor = b''.join(pixels)
mask = bytearray()
for row in range(SIZE - 1, -1, -1):
    bits = 0
    for x in range(SIZE):
        a = pixels[(SIZE - 1 - row) * SIZE + x][3]
        bits = (bits << 1) | (0 if a else 1)
    mask += struct.pack('>I', bits)
header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = header + xor + bytes(mask)
ico = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, 1, 32, len(image), 22)
out = sys.argv[1] if len(sys.argv) > 1 else 'hivewright.ico'
open(out, 'wb').write(ico + image)

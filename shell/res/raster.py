# A small raster canvas and the writers of the shell's picture files (.ico and .bmp): the
# pictures are drawn in code at build time so that the repository holds no binary art.
import struct

class Canvas:
    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(int(x0), int(x1)):
            self.put(x, y0, c)
            self.put(x, y1 - 1, c)
        for y in range(int(y0), int(y1)):
            self.put(x0, y, c)
            self.put(x1 - 1, y, c)

    def box(self, x0, y0, x1, y1, fill, edge):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def disc(self, cx, cy, r, c):
        for y in range(self.h):
            for x in range(self.w):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, c, width=1.0):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
                if r - width <= d <= r:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(width):
                for dx in range(width):
                    self.put(x + dx, y + dy, c)

    def poly(self, pts, c):
        for y in range(self.h):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(self.w):
                    if xs[i] <= x + 0.5 < xs[i + 1]:
                        self.put(x, y, c)

    def glyph(self, x0, y0, rows, colours):
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch in colours:
                    self.put(x0 + x, y0 + y, colours[ch])

    def paste(self, other, x0, y0):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] is not None:
                    self.put(x0 + x, y0 + y, other.px[y][x])

    def half(self):
        # Each 2 x 2 block becomes one pixel: transparent when most of it is, else the
        # average of its opaque pixels, rounded so the palette stays small.
        out = Canvas(self.w // 2, self.h // 2)
        for y in range(out.h):
            for x in range(out.w):
                cs = [self.px[2 * y + j][2 * x + i] for j in (0, 1) for i in (0, 1)]
                cs = [c for c in cs if c is not None]
                if len(cs) < 2:
                    continue
                avg = tuple(min(255, (sum(c[k] for c in cs) // len(cs) + 8) // 16 * 16)
                            for k in range(3))
                out.px[y][x] = avg
        return out


def palette_of(canvases, base=()):
    pal = list(base)
    for cv in canvases:
        for row in cv.px:
            for c in row:
                if c is not None and c not in pal:
                    pal.append(c)
    if len(pal) > 256:
        raise ValueError("more than 256 colours")
    return pal + [(0, 0, 0)] * (256 - len(pal))


def dib8(cv, pal, with_mask):
    """A bottom-up 8-bit DIB (header, palette, pixels) and, for icons, its AND mask."""
    index = {c: i for i, c in reversed(list(enumerate(pal)))}
    row = (cv.w + 3) & ~3
    pixels = b""
    mask = b""
    mrow = ((cv.w + 31) // 32) * 4
    for y in reversed(range(cv.h)):
        line = bytes(index.get(c, 0) if c is not None else 0 for c in cv.px[y])
        pixels += line + b"\0" * (row - cv.w)
        bits = 0
        mline = bytearray(mrow)
        for x in range(cv.w):
            if cv.px[y][x] is None:
                mline[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(mline)
    height = cv.h * 2 if with_mask else cv.h
    head = struct.pack("<IiiHHIIiiII", 40, cv.w, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in pal)
    return head + table + pixels + (mask if with_mask else b"")


def write_ico(path, images):
    """images: canvases (32 x 32 first, then 16 x 16), each stored as an 8-bit entry.
    Colour 0 is black: transparent pixels hold it, so the image adds nothing where the
    mask lets the screen through."""
    pal = palette_of(images, [(0, 0, 0)])
    blobs = [dib8(cv, pal, True) for cv in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for cv, blob in zip(images, blobs):
        out += struct.pack("<BBBBHHII", cv.w, cv.h, 0, 0, 1, 8, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def write_bmp(path, cv, base=()):
    dib = dib8(cv, palette_of([cv], base), False)
    with open(path, "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 14 + 40 + 1024) + dib)

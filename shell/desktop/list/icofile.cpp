// Reads the directory of an icon file and checks the image it chooses.
#include "icofile.h"

static uint32_t U16(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
static uint32_t U32(const uint8_t *p) {
    return U16(p) | (U16(p + 2) << 16);
}

// A range [offset, offset + bytes) inside a file of size bytes, without overflow.
static int InsideFile(uint32_t offset, uint32_t bytes, size_t size) {
    return bytes > 0 && offset <= size && bytes <= size - offset;
}

static void ReadEntry(const uint8_t *e, IcoImage *image) {
    image->width = e[0] ? e[0] : 256;
    image->height = e[1] ? e[1] : 256;
    image->colours = e[2] ? e[2] : 256;
    image->bytes = U32(e + 8);
    image->offset = U32(e + 12);
}

int IcoChooseImage(const uint8_t *file, size_t size, int colour, IcoImage *image) {
    if (!file || size < ICO_HEADER_BYTES || size > ICO_MAX_FILE_BYTES)
        return 0;
    if (U16(file) != 0 || U16(file + 2) != 1)
        return 0;
    uint32_t count = U16(file + 4);
    if (count == 0 || count > ICO_MAX_ENTRIES ||
        ICO_HEADER_BYTES + (size_t)count * ICO_ENTRY_BYTES > size)
        return 0;
    int chosen = -1, firstTall = -1, bestColours = -1;
    for (uint32_t i = 0; i < count; i++) {
        IcoImage e;
        ReadEntry(file + ICO_HEADER_BYTES + i * ICO_ENTRY_BYTES, &e);
        if (e.height != ICO_WANTED_SIDE || !IcoImageIsSound(file, size, &e))
            continue;
        if (firstTall < 0)
            firstTall = (int)i;
        if (colour) {
            if (e.colours > bestColours) {
                bestColours = e.colours;
                chosen = (int)i;
            }
        } else if (e.colours == ICO_GREY_COLOURS) {
            chosen = (int)i;
        }
    }
    if (chosen < 0)
        chosen = firstTall;
    if (chosen < 0)
        return 0;
    ReadEntry(file + ICO_HEADER_BYTES + chosen * ICO_ENTRY_BYTES, image);
    return 1;
}

static int IsPng(const uint8_t *p, uint32_t bytes) {
    static const uint8_t kSig[ICO_PNG_SIGNATURE_BYTES] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    if (bytes < ICO_PNG_SIGNATURE_BYTES)
        return 0;
    for (int i = 0; i < ICO_PNG_SIGNATURE_BYTES; i++)
        if (p[i] != kSig[i])
            return 0;
    return 1;
}

static uint64_t RowBytes(uint64_t width, uint32_t bits) {
    return ((width * bits + 31) / 32) * 4;
}

int IcoImageIsSound(const uint8_t *file, size_t size, const IcoImage *image) {
    if (!InsideFile(image->offset, image->bytes, size))
        return 0;
    const uint8_t *p = file + image->offset;
    if (IsPng(p, image->bytes))
        return 1;
    if (image->bytes < ICO_BMP_HEADER_MIN)
        return 0;
    uint32_t headerSize = U32(p);
    int32_t width = (int32_t)U32(p + 4);
    int32_t doubled = (int32_t)U32(p + 8);
    uint32_t planes = U16(p + 12), bits = U16(p + 14);
    uint32_t used = U32(p + 32);
    if (headerSize < ICO_BMP_HEADER_MIN || headerSize > ICO_BMP_HEADER_MAX || planes != 1)
        return 0;
    if (width <= 0 || width > 256 || doubled <= 0 || doubled > 512)
        return 0;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return 0;
    uint32_t tableMax = bits <= 8 ? (1u << bits) : 0;
    uint32_t table = used ? used : tableMax;
    if (table > 256)
        return 0;
    uint64_t rows = (uint64_t)doubled / 2;
    uint64_t need =
        headerSize + 4ull * table + RowBytes(width, bits) * rows + RowBytes(width, 1) * rows;
    return need <= image->bytes;
}

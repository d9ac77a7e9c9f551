// The bitmap file format: checks the headers so that no pixel byte is read from outside the
// file or written outside the bitmap.
#include "dibfile.h"

// Built byte by byte, so p needs no alignment and the value is low byte first on any processor: 28
// 00 in hex gives 40.
static uint32_t Get16(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8);
}
static uint32_t Get32(const uint8_t *p) {
    return Get16(p) | (Get16(p + 2) << 16);
}

// Rounds the bits up to whole 32-bit words: 5 pixels at 2 bits are 10 bits, (10 + 31) / 32 = 1
// word, 4 bytes. The width must already be known to be positive, since a negative one would turn
// into a huge unsigned number.
uint32_t DibRowBytes(int32_t width, uint16_t bitCount) {
    return (uint32_t)((((uint64_t)width * bitCount + 31) / 32) * 4);
}

static int ValidBitCount(uint32_t bits) {
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
           bits == 32;
}

// The colour table: the used count, or the full table for 8 bits and fewer.
static int ReadColorCount(const uint8_t *info, DibFileLayout *layout) {
    uint32_t used = Get32(info + 32);
    // Only 8 bits and fewer have a full table, which also keeps the shift small. At 2 bits it is 4
    // entries: a used count of 0 means 4, and 5 is refused.
    uint32_t full = layout->bitCount <= 8 ? (1u << layout->bitCount) : 0;
    if (layout->bitCount <= 8) {
        if (used > full)
            return 0;
        layout->colorCount = used ? used : full;
    } else {
        if (used > 256)
            return 0;
        layout->colorCount = used;
    }
    return 1;
}

int DibReadLayout(const uint8_t *head, size_t headBytes, uint32_t fileSize, DibFileLayout *layout) {
    // These 54 bytes cover every fixed field read below, so no later read needs its own length
    // check. A refusal further down leaves the layout partly filled; use it only after a return of
    // 1.
    if (!head || !layout || headBytes < DIB_FILE_HEADER_BYTES + DIB_INFO_MIN_HEADER)
        return 0;
    if (head[0] != 'B' || head[1] != 'M')
        return 0;
    const uint8_t *info = head + DIB_FILE_HEADER_BYTES;
    layout->bitsOffset = Get32(head + 10);
    layout->headerSize = Get32(info);
    if (layout->headerSize < DIB_INFO_MIN_HEADER || layout->headerSize > DIB_INFO_MAX_HEADER)
        return 0;
    layout->width = (int32_t)Get32(info + 4);
    layout->height = (int32_t)Get32(info + 8);
    layout->bitCount = (uint16_t)Get16(info + 14);
    layout->compression = Get32(info + 16);
    if (Get16(info + 12) != 1 || !ValidBitCount(layout->bitCount))
        return 0;
    if (layout->width <= 0 || layout->width > DIB_MAX_SIDE || layout->height == 0 ||
        layout->height > DIB_MAX_SIDE || layout->height < -DIB_MAX_SIDE)
        return 0;
    int masks = 0;
    if (layout->compression == DIB_BITFIELDS) {
        if (layout->bitCount != 16 && layout->bitCount != 32)
            return 0;
        // The masks follow the short header, or stand in a longer one: never half in it.
        if (layout->headerSize != DIB_INFO_MIN_HEADER && layout->headerSize < DIB_INFO_MASKS_HEADER)
            return 0;
        // Three masks of 4 bytes stand between a short header and the colours; a longer header
        // already counts them in its own size.
        masks = layout->headerSize == DIB_INFO_MIN_HEADER ? 3 : 0;
    } else if (layout->compression != DIB_RGB) {
        return 0;
    }
    if (!ReadColorCount(info, layout))
        return 0;
    // A 2-bit file with a 40-byte header has 40 + 4 * (0 + 4) = 56 bytes here, so its pixels may
    // start at byte 70 at the earliest.
    layout->infoBytes = layout->headerSize + 4 * (masks + layout->colorCount);
    if (layout->infoBytes > DIB_INFO_MAX_BYTES ||
        DIB_FILE_HEADER_BYTES + (size_t)layout->infoBytes > headBytes)
        return 0;
    // The second half of this check also keeps fileSize - bitsOffset below from wrapping.
    if (layout->bitsOffset < DIB_FILE_HEADER_BYTES + layout->infoBytes ||
        layout->bitsOffset > fileSize)
        return 0;
    // The negation cannot overflow, as heights under -DIB_MAX_SIDE were refused above.
    uint32_t rows = (uint32_t)(layout->height < 0 ? -layout->height : layout->height);
    layout->rowBytes = DibRowBytes(layout->width, layout->bitCount);
    uint64_t pixels = (uint64_t)layout->rowBytes * rows;
    if (pixels > DIB_MAX_PIXEL_BYTES || pixels > fileSize - layout->bitsOffset)
        return 0;
    layout->pixelBytes = (uint32_t)pixels;
    return 1;
}

void DibWiden2To4(const uint8_t *src, uint8_t *dst, int32_t width) {
    // Each step turns two pixels into one byte, so x % 4 is 0 or 2 and the shift 6 or 2. The byte
    // 0x1B, pixels 0 1 2 3, becomes 0x01 0x23. An odd width leaves the last low half 0, and
    // padding bytes in dst are not written.
    for (int32_t x = 0; x < width; x += 2) {
        uint8_t b = src[x / 4];
        int shift = 6 - 2 * (x % 4);
        uint8_t hi = (b >> shift) & 3;
        uint8_t lo = x + 1 < width ? (b >> (shift - 2)) & 3 : 0;
        dst[x / 2] = (uint8_t)((hi << 4) | lo);
    }
}

// The decoded pixels as a DIB section of the asked-for depth: 32, 24 and 16 bits directly,
// 8 bits through a colour cube with greys, 4 and 2 bits as greys (2-bit pictures widened to
// 4 bits with four greys, as the display draws them), 1 bit black and white.
#include "imgparts.h"
#include <stdlib.h>
#include <string.h>

// Turns decoded 32-bit pixels into a DIB section. MakeDepthBitmap has FillTable write the colour
// table or channel masks into the header record, creates the section from it, then sends each
// pixel through PutPixel. The values PutPixel stores are indexes into the table FillTable built,
// so the two must change together.
#define CUBE_LEVELS 6
#define CUBE_COLORS (CUBE_LEVELS * CUBE_LEVELS * CUBE_LEVELS)
#define GREY_COLORS (256 - CUBE_COLORS)

struct DepthInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

static BYTE Luma(const BYTE *p) {
    // The weights add up to 1000, so white stays exactly 255; pure red gives 255 * 299 / 1000 =
    // 76.
    return (BYTE)((p[2] * 299 + p[1] * 587 + p[0] * 114) / 1000);
}

static void Grey(RGBQUAD *q, BYTE v) {
    q->rgbRed = q->rgbGreen = q->rgbBlue = v;
    q->rgbReserved = 0;
}

// The colour table and bits per pixel of the section for each depth.
static int FillTable(DepthInfo *info, int depth) {
    int bits = depth == 2 ? 4 : depth;
    int levels = depth <= 4 ? (1 << depth) : 0;
    // Spreads the greys evenly from black to white: depth 2 gives 0, 85, 170 and 255, depth 4
    // gives steps of 17.
    for (int i = 0; i < levels; i++)
        Grey(&info->colors[i], (BYTE)(i * 255 / (levels - 1)));
    if (depth == 8) {
        for (int i = 0; i < CUBE_COLORS; i++) {
            info->colors[i].rgbRed = (BYTE)(i / 36 * 51);
            info->colors[i].rgbGreen = (BYTE)(i / 6 % 6 * 51);
            info->colors[i].rgbBlue = (BYTE)(i % 6 * 51);
        }
        for (int i = 0; i < GREY_COLORS; i++)
            Grey(&info->colors[CUBE_COLORS + i], (BYTE)(i * 255 / (GREY_COLORS - 1)));
        levels = 256;
    }
    if (depth == 16) {
        // With BI_BITFIELDS the red, green and blue masks stand where the colour table would
        // begin.
        DWORD *masks = (DWORD *)info->colors;
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
    }
    info->header.biBitCount = (WORD)bits;
    info->header.biClrUsed = levels;
    info->header.biCompression = depth == 16 ? BI_BITFIELDS : BI_RGB;
    return bits;
}

// Pure greys go to the 40 entries behind the cube: 128 gives 216 + (128 * 39 + 127) / 255 = 236.
// Other colours round each channel to the nearest multiple of 51: red 255, green 128, blue 0 gives
// 5 * 36 + 3 * 6 + 0 = 198, which the table holds as 255, 153, 0.
static BYTE CubeIndex(const BYTE *p) {
    if (p[0] == p[1] && p[1] == p[2])
        return (BYTE)(CUBE_COLORS + (p[0] * (GREY_COLORS - 1) + 127) / 255);
    return (BYTE)((p[2] + 25) / 51 * 36 + (p[1] + 25) / 51 * 6 + (p[0] + 25) / 51);
}

// Writes pixel x of a row at the section's bits per pixel.
static void PutPixel(BYTE *row, UINT x, int depth, const BYTE *p) {
    switch (depth) {
    case 32:
        memcpy(row + x * 4, p, 3);
        row[x * 4 + 3] = 0;
        break;
    case 24:
        memcpy(row + x * 3, p, 3);
        break;
    case 16: {
        WORD v = (WORD)(((p[2] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[0] >> 3));
        row[x * 2] = (BYTE)v;
        row[x * 2 + 1] = (BYTE)(v >> 8);
        break;
    }
    case 8:
        row[x] = CubeIndex(p);
        break;
    case 4:
    case 2: {
        BYTE v = depth == 4 ? (BYTE)(Luma(p) >> 4) : (BYTE)(Luma(p) >> 6);
        // The left pixel of a pair takes the high four bits. Pixels are merged with OR, here and
        // at 1 bit, so the row must start out zeroed.
        row[x / 2] |= (BYTE)(x % 2 ? v : v << 4);
        break;
    }
    case 1:
        if (Luma(p) >= 128)
            row[x / 8] |= (BYTE)(0x80 >> (x % 8));
        break;
    }
}

HBITMAP MakeDepthBitmap(const ImagePixels *pixels, int bitDepth, COLORREF transparent) {
    DepthInfo info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = (LONG)pixels->width;
    // A negative height makes the section top-down, matching the row order of the decoded pixels.
    info.header.biHeight = -(LONG)pixels->height;
    info.header.biPlanes = 1;
    int bits = FillTable(&info, bitDepth);
    void *section = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, (BITMAPINFO *)&info, DIB_RGB_COLORS, &section, NULL, 0);
    if (!bitmap)
        return NULL;
    // DIB rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, giving a stride of 16.
    // The section's bits count here, not the asked-for depth, since the two differ at depth 2.
    UINT stride = ((pixels->width * bits + 31) / 32) * 4;
    BYTE *out = (BYTE *)section;
    memset(out, 0, (size_t)stride * pixels->height);
    BYTE over[3] = {GetBValue(transparent), GetGValue(transparent), GetRValue(transparent)};
    for (UINT y = 0; y < pixels->height; y++) {
        const BYTE *in = pixels->bgra + (size_t)y * pixels->width * 4;
        for (UINT x = 0; x < pixels->width; x++, in += 4) {
            // The override replaces fully transparent pixels only; partly transparent ones keep
            // their colour unblended.
            bool clear = in[3] == 0 && transparent != IMAGE_NO_TRANSPARENT_OVERRIDE;
            PutPixel(out + (size_t)y * stride, x, bitDepth, clear ? over : in);
        }
    }
    GdiFlush();
    return bitmap;
}

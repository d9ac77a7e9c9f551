// The bitmap exports: icon-image and mask headers, the suite palette, and recolouring a
// bitmap's 3-D greys to the system colours.
#include "wrennls.h"
#include "nlsstate.h"
#include "bmiformat.h"
#include <string.h>

// Needs room for the 40-byte header and four colour entries, 56 bytes. With g_nlsColorFlag set the
// header announces 256 colours, but the entries after the fourth stay as they were.
int WINAPI SetBmiHead(BITMAPINFO *info) {
    if (!info)
        return 0;
    WriteIconImageHeader((uint8_t *)info, g_nlsColorFlag);
    return 1;
}

int WINAPI SetBmiHeadM(BITMAPINFO *info) {
    if (!info)
        return 0;
    WriteMaskHeader((uint8_t *)info);
    return 1;
}

// Fills the 256 colour entries and the colours-used field, 1064 bytes in reach, and leaves the
// other header fields alone. A SetBmiHead after it would put the greys back over the first four
// entries.
int WINAPI SetBmiPal2(BITMAPINFO *info) {
    if (!info)
        return 0;
    WriteSuitePalette((uint8_t *)info);
    return 1;
}

// The 3-D greys of the suite's images and the system colours they become.
struct GreyToSystem {
    COLORREF grey;
    int sysColor;
};
static const GreyToSystem kGreyToSystem[] = {
    {RGB(0x40, 0x40, 0x40), COLOR_3DDKSHADOW},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xF0, 0xF0, 0xF0), COLOR_3DLIGHT},
};
#define GREY_COUNT (sizeof(kGreyToSystem) / sizeof(kGreyToSystem[0]))

// The system colours are read once per process.
static COLORREF g_systemGreys[GREY_COUNT];
static int g_systemGreysRead;

// BITMAPINFO declares a single colour entry; GetDIBits needs room for all 256 of an 8-bit table.
struct Dib8 {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Only exact matches change: 0x808080 becomes the button shadow colour, 0x818181 stays.
static void RecolourTable(RGBQUAD *colours) {
    for (int i = 0; i < 256; i++) {
        COLORREF c = RGB(colours[i].rgbRed, colours[i].rgbGreen, colours[i].rgbBlue);
        for (size_t g = 0; g < GREY_COUNT; g++) {
            if (c != kGreyToSystem[g].grey)
                continue;
            colours[i].rgbRed = GetRValue(g_systemGreys[g]);
            colours[i].rgbGreen = GetGValue(g_systemGreys[g]);
            colours[i].rgbBlue = GetBValue(g_systemGreys[g]);
            break;
        }
    }
}

// 0, and the bitmap left as it was, for more than 8 bits per pixel or when GDI fails.
int WINAPI SetBmpToSysCol(HBITMAP *bitmap) {
    if (!g_systemGreysRead) {
        for (size_t g = 0; g < GREY_COUNT; g++)
            g_systemGreys[g] = GetSysColor(kGreyToSystem[g].sysColor);
        g_systemGreysRead = 1;
    }
    BITMAP bm;
    // The recolouring edits a colour table and not pixels, so deeper bitmaps are refused.
    if (!bitmap || !GetObjectW(*bitmap, sizeof(bm), &bm) || bm.bmBitsPixel > 8)
        return 0;
    Dib8 dib;
    memset(&dib, 0, sizeof(dib));
    dib.header.biSize = sizeof(dib.header);
    dib.header.biWidth = bm.bmWidth;
    dib.header.biHeight = bm.bmHeight;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 8;
    // DIB rows are padded to four bytes: a width of 30 takes 32.
    size_t rowBytes = ((size_t)bm.bmWidth + 3) & ~(size_t)3;
    void *bits = LocalAlloc(LMEM_FIXED, rowBytes * (size_t)bm.bmHeight);
    if (!bits)
        return 0;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    // This call fetches the pixel indexes and also fills dib.colours; fewer lines than the height
    // count as failure.
    int ok = GetDIBits(memory, *bitmap, 0, (UINT)bm.bmHeight, bits, (BITMAPINFO *)&dib,
                       DIB_RGB_COLORS) == bm.bmHeight;
    HBITMAP recoloured = NULL;
    if (ok) {
        RecolourTable(dib.colours);
        // Made from the screen's context: a new memory context holds a monochrome bitmap, and a
        // bitmap compatible with it would be monochrome too.
        recoloured = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
        if (recoloured && SetDIBits(memory, recoloured, 0, (UINT)bm.bmHeight, bits,
                                    (BITMAPINFO *)&dib, DIB_RGB_COLORS) != bm.bmHeight) {
            DeleteObject(recoloured);
            recoloured = NULL;
        }
    }
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    LocalFree(bits);
    if (!recoloured)
        return 0;
    // The old bitmap goes only once its replacement is complete. Other copies the caller holds of
    // the old handle are dead from here on.
    DeleteObject(*bitmap);
    *bitmap = recoloured;
    return 1;
}

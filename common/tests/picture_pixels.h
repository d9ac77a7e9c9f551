// Test helper: any bitmap's pixels as top-down 0x00RRGGBB values.
#pragma once
#include <windows.h>
#include <vector>
#include "picture.h"

// Sizes a buffer with PicBitmapSize, has GetDIBits convert the bitmap to 32 bits per pixel and
// clears the unused top byte, so that pixels compare equal whatever that byte held.
inline std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int *w, int *h) {
    PicBitmapSize(bitmap, w, h);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = *w;
    // A negative height asks for the top row first.
    info.bmiHeader.biHeight = -*h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> out((size_t)*w * *h);
    HDC dc = CreateCompatibleDC(NULL);
    GetDIBits(dc, bitmap, 0, *h, out.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    for (auto &p : out)
        p &= 0xFFFFFF;
    return out;
}

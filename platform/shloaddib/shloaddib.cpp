// SHLoadDIBitmap: reads a checked bitmap file into a DIB section, never more pixel bytes
// than the section holds.
#include "shloaddib.h"
#include "dibfile.h"
#include <stdlib.h>
#include <string.h>

// A file larger than this is not read: the largest pixel block, its headers and some slack.
#define DIB_MAX_FILE_BYTES (DIB_MAX_PIXEL_BYTES + 65536u)

// The information header and colour table of the DIB section; a 2-bit picture becomes 4-bit.
static BITMAPINFO *MakeInfo(const uint8_t *head, const DibFileLayout *layout) {
    BITMAPINFO *info = (BITMAPINFO *)calloc(1, DIB_INFO_MAX_BYTES + 16 * sizeof(RGBQUAD));
    if (!info)
        return NULL;
    memcpy(info, head + DIB_FILE_HEADER_BYTES, layout->infoBytes);
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    if (layout->headerSize > sizeof(BITMAPINFOHEADER)) {
        // Masks and colours follow the longer header: move them up behind the short one.
        memmove((BYTE *)info + sizeof(BITMAPINFOHEADER),
                head + DIB_FILE_HEADER_BYTES + layout->headerSize,
                layout->infoBytes - layout->headerSize);
        if (layout->compression == DIB_BITFIELDS)
            memcpy(info->bmiColors, head + DIB_FILE_HEADER_BYTES + 40, 12);
    }
    info->bmiHeader.biClrUsed = layout->colorCount;
    info->bmiHeader.biSizeImage = 0;
    if (layout->bitCount == 2)
        info->bmiHeader.biBitCount = 4;
    return info;
}

// The pixel rows: copied straight into the section, or row by row widened.
static void CopyPixels(const uint8_t *rows, const DibFileLayout *layout, BYTE *bits) {
    if (layout->bitCount != 2) {
        memcpy(bits, rows, layout->pixelBytes);
        return;
    }
    uint32_t count = layout->pixelBytes / layout->rowBytes;
    uint32_t wideRow = DibRowBytes(layout->width, 4);
    for (uint32_t y = 0; y < count; y++)
        DibWiden2To4(rows + (size_t)y * layout->rowBytes, bits + (size_t)y * wideRow,
                     layout->width);
}

HBITMAP WINAPI DibLoadBytes(const BYTE *file, DWORD size) {
    DibFileLayout layout;
    size_t head = size < DIB_HEAD_MAX_BYTES ? size : DIB_HEAD_MAX_BYTES;
    BITMAPINFO *info = NULL;
    HBITMAP bitmap = NULL;
    void *bits = NULL;
    if (file && DibReadLayout(file, head, size, &layout))
        info = MakeInfo(file, &layout);
    if (info)
        bitmap = CreateDIBSection(NULL, info, DIB_RGB_COLORS, &bits, NULL, 0);
    free(info);
    if (!bitmap) {
        SetLastError(ERROR_BAD_FORMAT);
        return NULL;
    }
    CopyPixels(file + layout.bitsOffset, &layout, (BYTE *)bits);
    GdiFlush();
    return bitmap;
}

static BYTE *ReadWhole(HANDLE file, DWORD *size) {
    DWORD high = 0;
    *size = GetFileSize(file, &high);
    if (*size == INVALID_FILE_SIZE || high || *size > DIB_MAX_FILE_BYTES)
        return NULL;
    BYTE *bytes = (BYTE *)malloc(*size ? *size : 1);
    DWORD got = 0;
    if (bytes && (!ReadFile(file, bytes, *size, &got, NULL) || got != *size)) {
        free(bytes);
        bytes = NULL;
    }
    return bytes;
}

HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    DWORD size = 0;
    BYTE *bytes = ReadWhole(file, &size);
    CloseHandle(file);
    HBITMAP bitmap = bytes ? DibLoadBytes(bytes, size) : NULL;
    free(bytes);
    if (!bitmap)
        SetLastError(ERROR_BAD_FORMAT);
    return bitmap;
}

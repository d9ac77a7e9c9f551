// SHLoadDIBitmap: reads a checked bitmap file into a DIB section, never more pixel bytes
// than the section holds.
#include "shloaddib.h"
#include "dibfile.h"
#include <stdlib.h>
#include <string.h>

static int ReadAll(HANDLE file, void *buffer, DWORD bytes) {
    DWORD got = 0;
    return ReadFile(file, buffer, bytes, &got, NULL) && got == bytes;
}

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

// The pixel rows: read straight into the section, or row by row through a widening buffer.
static int ReadPixels(HANDLE file, const DibFileLayout *layout, BYTE *bits) {
    if (layout->bitCount != 2)
        return ReadAll(file, bits, layout->pixelBytes);
    uint8_t row[DIB_MAX_SIDE / 4 + 4];
    uint32_t rows = layout->pixelBytes / layout->rowBytes;
    uint32_t wideRow = DibRowBytes(layout->width, 4);
    for (uint32_t y = 0; y < rows; y++) {
        if (!ReadAll(file, row, layout->rowBytes))
            return 0;
        DibWiden2To4(row, bits + (size_t)y * wideRow, layout->width);
    }
    return 1;
}

static HBITMAP LoadChecked(HANDLE file, DWORD fileSize) {
    uint8_t head[DIB_HEAD_MAX_BYTES];
    DWORD headBytes = 0;
    DibFileLayout layout;
    if (!ReadFile(file, head, sizeof(head), &headBytes, NULL) ||
        !DibReadLayout(head, headBytes, fileSize, &layout))
        return NULL;
    BITMAPINFO *info = MakeInfo(head, &layout);
    if (!info)
        return NULL;
    void *bits = NULL;
    HBITMAP bitmap = CreateDIBSection(NULL, info, DIB_RGB_COLORS, &bits, NULL, 0);
    free(info);
    if (!bitmap)
        return NULL;
    if (SetFilePointer(file, layout.bitsOffset, NULL, FILE_BEGIN) != layout.bitsOffset ||
        !ReadPixels(file, &layout, (BYTE *)bits)) {
        DeleteObject(bitmap);
        return NULL;
    }
    GdiFlush();
    return bitmap;
}

HBITMAP WINAPI SHLoadDIBitmap(LPCWSTR path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return NULL;
    DWORD high = 0;
    DWORD fileSize = GetFileSize(file, &high);
    HBITMAP bitmap = NULL;
    if (fileSize != INVALID_FILE_SIZE && high == 0)
        bitmap = LoadChecked(file, fileSize);
    CloseHandle(file);
    if (!bitmap)
        SetLastError(ERROR_BAD_FORMAT);
    return bitmap;
}

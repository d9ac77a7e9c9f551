// Screen capture files: the screen copied into a device-independent bitmap of the form's
// depth and colour table, then written behind the file and information headers.
#include "capturefile.h"
#include <string.h>

// Holds the header with the largest table, so the information part of each form fits.
struct CaptureInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[SUITE_PALETTE_COLORS];
};

// WriteFile can succeed with fewer bytes than asked, so the count is checked as well.
static int WriteAll(HANDLE file, const void *data, size_t bytes) {
    DWORD written = 0;
    return WriteFile(file, data, (DWORD)bytes, &written, NULL) && written == bytes;
}

static int WriteCaptureFile(const WCHAR *path, const uint8_t *headers, size_t headerBytes,
                            const void *pixels, size_t pixelBytes) {
    // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name; CaptureScreen looks for that code
    // to move on to the next number.
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    int ok = WriteAll(file, headers, headerBytes) && WriteAll(file, pixels, pixelBytes);
    // Kept now, because CloseHandle and DeleteFileW may replace it.
    DWORD error = GetLastError();
    if (!CloseHandle(file))
        ok = 0;
    if (!ok) {
        // No partial file stays behind. The handle must be closed first, as it was opened without
        // sharing.
        DeleteFileW(path);
        SetLastError(error);
    }
    return ok;
}

// Two-bit bitmaps are not a desktop GDI format: the grey form is grabbed as 8 bits over its
// four greys, then packed four pixels to a byte, the leftmost in the high bits.
static void PackGreyRows(const uint8_t *indexes, size_t indexRowBytes, uint8_t *packed,
                         size_t packedRowBytes, int width, int height) {
    for (int y = 0; y < height; y++) {
        const uint8_t *in = indexes + (size_t)y * indexRowBytes;
        uint8_t *out = packed + (size_t)y * packedRowBytes;
        // The pixels are ORed in, so the row must start at zero; this also clears its padding.
        // Indexes 3, 0, 2, 1 give the bits 11 00 10 01, or 0xC9.
        memset(out, 0, packedRowBytes);
        for (int x = 0; x < width; x++)
            out[x / 4] |= (uint8_t)((in[x] & 3) << (6 - 2 * (x % 4)));
    }
}

int WriteScreenCapture(const WCHAR *path, CaptureForm form) {
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    static uint8_t headers[BMI_FILE_HEADER_BYTES + sizeof(CaptureInfo)];
    size_t headerBytes = WriteCaptureHeaders(headers, form, width, height);
    CaptureInfo grab;
    memcpy(&grab, headers + BMI_FILE_HEADER_BYTES, headerBytes - BMI_FILE_HEADER_BYTES);
    // Only GDI's copy changes; the header bound for the file keeps its 2 bits.
    if (form == kCaptureGrey)
        grab.header.biBitCount = 8;
    size_t rowBytes = CaptureRowBytes(form, width);
    // For grey the two row sizes differ: a width of 30 takes 32 bytes as grabbed and 8 when
    // packed.
    size_t grabRowBytes = form == kCaptureGrey ? ((size_t)width + 3) & ~(size_t)3 : rowBytes;

    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    void *pixels = NULL;
    HBITMAP dib = CreateDIBSection(screen, (BITMAPINFO *)&grab, DIB_RGB_COLORS, &pixels, NULL, 0);
    uint8_t *packed = NULL;
    int ok = 0;
    if (dib && pixels) {
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // GDI may batch drawing, so the copy must be finished before the pixels are read directly.
        GdiFlush();
        // A bitmap still selected into a context cannot be deleted, so the old one goes back.
        SelectObject(memory, old);
        const void *data = pixels;
        if (form == kCaptureGrey) {
            packed = (uint8_t *)LocalAlloc(LMEM_FIXED, rowBytes * (size_t)height);
            if (packed)
                PackGreyRows((const uint8_t *)pixels, grabRowBytes, packed, rowBytes, width,
                             height);
            // If the allocation failed, data is null, the write is skipped and the result stays 0.
            data = packed;
        }
        if (data)
            ok = WriteCaptureFile(path, headers, headerBytes, data, rowBytes * (size_t)height);
    }
    // The clean-up calls may change the last error, which the caller reads after a 0.
    DWORD error = GetLastError();
    if (packed)
        LocalFree(packed);
    if (dib)
        DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    SetLastError(error);
    return ok;
}

// Loading pictures by type, the data callback of the platform decoder, the quarter turn and
// the 256-colour reduction.
#include "picture.h"
#include "imgdecmp.h"
#include "shloaddib.h"
#include <stdlib.h>
#include <string.h>

// Turns picture files into GDI bitmaps and derives turned or 256-colour copies from them.
// PicLoadFile reads bitmap files directly; for other types the platform decoder pulls the bytes
// through PicReadData, which calls the owner's hooks and keeps the count behind the percentage.
// The turn and the reduction share one path: ReadPixels copies the source into top-down rows, a
// new DIB section is filled from them, and the copy is freed. The source bitmap stays untouched
// and belongs to the caller.
int PicReaderPercent(const PicReader *reader) {
    if (!reader->fileSize)
        return 0;
    // The JPEG filter's replacement segment can make the delivery longer than the file.
    unsigned long long percent = (unsigned long long)reader->delivered * 100 / reader->fileSize;
    return percent > 100 ? 100 : (int)percent;
}

static uint32_t FileRead(void *context, uint8_t *buffer, uint32_t bytes) {
    DWORD got = 0;
    // A read error is reported as 0 bytes, which the filter treats as the end of the file.
    if (!ReadFile((HANDLE)context, buffer, bytes, &got, NULL))
        return 0;
    return got;
}

static int FileSkip(void *context, uint32_t bytes) {
    LARGE_INTEGER move;
    // The unsigned count widens to 64 bits and stays positive, so the move is always forward.
    // Moving past the end of the file succeeds as well; the next read then returns 0.
    move.QuadPart = bytes;
    return SetFilePointerEx((HANDLE)context, move, NULL, FILE_CURRENT) != 0;
}

// The data callback: the file's bytes in order, through the segment filter for JPEG files.
static DWORD CALLBACK PicReadData(LPSTR buffer, DWORD want, LPARAM user) {
    PicReader *reader = (PicReader *)user;
    // A refused delivery looks to the decoder like one without data: 0 bytes, with neither the
    // count nor the second hook touched.
    if (reader->beforeDelivery && !reader->beforeDelivery(reader))
        return 0;
    DWORD got = 0;
    if (reader->jpeg)
        got = PicJpegDeliver(&reader->filter, (uint8_t *)buffer, want);
    else if (!ReadFile(reader->file, buffer, want, &got, NULL))
        got = 0;
    // Counted before the hook runs, so that PicReaderPercent already includes this delivery when
    // the hook shows progress.
    reader->delivered += got;
    if (reader->afterDelivery)
        reader->afterDelivery(reader);
    return got;
}

static DWORD CALLBACK PicProgress(DWORD value) {
    return value;
}

static ImageDecodeFunc DecoderEntry(void) {
    static HMODULE library;
    // The decoder stays loaded once found, and later loads reuse the handle. A failed load is
    // tried again at the next call.
    if (!library)
        library = LoadLibraryW(PIC_DECODER_FILE);
    if (!library)
        return NULL;
    return (ImageDecodeFunc)(void *)GetProcAddress(library, MAKEINTRESOURCEA(IMAGE_DECODE_ORDINAL));
}

static HBITMAP Decode(const wchar_t *path, int bitDepth, HDC dc, PicReader *reader, LONG *status) {
    ImageDecodeFunc decode = DecoderEntry();
    if (!decode) {
        *status = PIC_E_NO_DECODER;
        return NULL;
    }
    reader->file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (reader->file == INVALID_HANDLE_VALUE) {
        *status = PIC_E_NOT_OPENED;
        return NULL;
    }
    reader->fileSize = GetFileSize(reader->file, NULL);
    // An unknown size becomes 0, for which PicReaderPercent gives 0 instead of a share of a
    // meaningless number.
    if (reader->fileSize == INVALID_FILE_SIZE)
        reader->fileSize = 0;
    reader->delivered = 0;
    reader->jpeg = PicIsJpegName(path);
    // Set up anew for each load, so a reader used before does not carry over its filter state; the
    // hooks and the owner are left as the caller set them.
    PicJpegInit(&reader->filter, PicJpegSource{reader->file, FileRead, FileSkip});
    BYTE transfer[PIC_TRANSFER_BYTES]; // a load started from within a delivery has its own
    HBITMAP bitmap = NULL;
    ImageDecodeInfo info = {};
    info.size = IMAGE_DECODE_INFO_SIZE;
    info.buffer = transfer;
    info.bufferSize = sizeof(transfer);
    info.bitmapOut = &bitmap;
    info.bitDepth = bitDepth;
    info.user = (LPARAM)reader;
    info.dc = dc;
    info.scale = PIC_SCALE;
    info.maxWidth = PIC_MAX_WIDTH;
    info.maxHeight = PIC_MAX_HEIGHT;
    info.getData = PicReadData;
    info.progress = PicProgress;
    info.transparent = IMAGE_NO_TRANSPARENT_OVERRIDE;
    *status = decode(&info);
    CloseHandle(reader->file);
    // The reader may belong to the caller and outlive the load, so it must not keep a closed
    // handle. Its size and delivered count remain readable.
    reader->file = INVALID_HANDLE_VALUE;
    return bitmap;
}

HBITMAP PicLoadFile(const wchar_t *path, int bitDepth, HDC dc, PicReader *reader, LONG *status) {
    LONG ignored = 0;
    if (!status)
        status = &ignored;
    *status = 0;
    if (PicIsBitmapName(path)) {
        HBITMAP bitmap = SHLoadDIBitmap(path);
        // The error code is read directly after the failed load, before another call can replace
        // it.
        if (!bitmap)
            *status = GetLastError() == ERROR_BAD_FORMAT ? PIC_E_BAD_BITMAP : PIC_E_NOT_OPENED;
        return bitmap;
    }
    // Zeroed, so both hooks are null and PicReadData skips them.
    PicReader own = {};
    return Decode(path, bitDepth, dc, reader ? reader : &own, status);
}

int PicBitmapSize(HBITMAP bitmap, int *width, int *height) {
    BITMAP bm;
    if (!bitmap || !GetObjectW(bitmap, sizeof(bm), &bm))
        return 0;
    if (width)
        *width = bm.bmWidth;
    if (height)
        *height = bm.bmHeight;
    return bm.bmBitsPixel;
}

// A top-down DIB description of width x height at bits per pixel.
struct PicDibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

static void DescribeDib(PicDibInfo *info, int width, int height, int bits) {
    memset(info, 0, sizeof(*info));
    info->header.biSize = sizeof(BITMAPINFOHEADER);
    info->header.biWidth = width;
    // A negative height makes the first row in memory the top one; the row arithmetic in this file
    // relies on that.
    info->header.biHeight = -height;
    info->header.biPlanes = 1;
    info->header.biBitCount = (WORD)bits;
    info->header.biCompression = BI_RGB;
}

static int Stride(int width, int bits) {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes rather than 15.
    return ((width * bits + 31) / 32) * 4;
}

// The bitmap's pixels as top-down rows: 8 bits with the colour table, otherwise 32 bits.
static BYTE *ReadPixels(HBITMAP bitmap, PicDibInfo *info, int *width, int *height) {
    int bits = PicBitmapSize(bitmap, width, height);
    if (!bits)
        return NULL;
    // Depths below 8 are expanded to 32 bits too, so callers handle just two pixel layouts.
    DescribeDib(info, *width, *height, bits == 8 ? 8 : 32);
    BYTE *pixels = (BYTE *)malloc((size_t)Stride(*width, info->header.biBitCount) * *height);
    HDC dc = CreateCompatibleDC(NULL);
    // Fewer rows than asked for count as failure, since the rest of the buffer would be
    // uninitialised. For 8 bits the call also fills info->colors.
    int ok = pixels && GetDIBits(dc, bitmap, 0, *height, pixels, (BITMAPINFO *)info,
                                 DIB_RGB_COLORS) == *height;
    DeleteDC(dc);
    info->header.biHeight = -*height;
    if (!ok) {
        free(pixels);
        return NULL;
    }
    return pixels;
}

int PicShouldTurn(int autoRotate, int colorDisplay, HBITMAP bitmap) {
    int w = 0, h = 0;
    int bits = PicBitmapSize(bitmap, &w, &h);
    // A 320 x 240 picture is turned to 240 x 320 and then no longer qualifies, but a square one
    // qualifies again after each turn. A handle that is no bitmap has 0 bits and gives 0.
    return autoRotate && colorDisplay && w >= h && bits >= 8;
}

HBITMAP PicQuarterTurn(HBITMAP bitmap) {
    PicDibInfo info;
    int w = 0, h = 0;
    BYTE *src = ReadPixels(bitmap, &info, &w, &h);
    if (!src)
        return NULL;
    int srcBytes = info.header.biBitCount / 8;
    // A 32-bit source becomes 24 bits: the copy below takes the first three bytes of each pixel,
    // blue, green and red, and drops the fourth.
    int outBits = srcBytes == 1 ? 8 : 24, outBytes = outBits / 8;
    PicDibInfo out = info;
    // Width and height change places, and the header is cleared, so the colour table has to be
    // copied after this call.
    DescribeDib(&out, h, w, outBits);
    memcpy(out.colors, info.colors, sizeof(out.colors));
    out.header.biClrUsed = info.header.biClrUsed;
    void *bits = NULL;
    HBITMAP turned = CreateDIBSection(NULL, (BITMAPINFO *)&out, DIB_RGB_COLORS, &bits, NULL, 0);
    if (turned) {
        int srcStride = Stride(w, info.header.biBitCount), outStride = Stride(h, outBits);
        // New pixel (x, y) is old pixel (w - 1 - y, x): the top row becomes the left column.
        for (int y = 0; y < w; y++) {
            BYTE *row = (BYTE *)bits + (size_t)y * outStride;
            // With w = 3, new row 0 takes old column 2 from top to bottom, and new row 2 takes old
            // column 0.
            for (int x = 0; x < h; x++)
                memcpy(row + x * outBytes, src + (size_t)x * srcStride + (w - 1 - y) * srcBytes,
                       outBytes);
        }
        GdiFlush();
    }
    free(src);
    return turned;
}

// The reduction palette of 32-bit rows.
static void ReductionPalette(const BYTE *rows, int w, int h, PicColor palette[PIC_PALETTE_SIZE]) {
    // Static to keep the table off the stack. All calls share it, so reductions must not run on
    // two threads at once.
    static uint32_t counts[PIC_BIN_COUNT];
    PicCountBins(rows, w, h, Stride(w, 32), 4, counts);
    PicBinPalette(counts, palette);
}

int PicBitmapPalette(HBITMAP bitmap, PicColor palette[PIC_PALETTE_SIZE]) {
    int bits = PicBitmapSize(bitmap, NULL, NULL);
    if (bits && bits <= 8) {
        HDC dc = CreateCompatibleDC(NULL);
        // GetDIBColorTable reads the table of the DIB section selected into the DC; a bitmap that
        // is not one yields 0 colours. The cast needs PicColor to be laid out like RGBQUAD.
        HGDIOBJ old = SelectObject(dc, bitmap);
        UINT count = GetDIBColorTable(dc, 0, PIC_PALETTE_SIZE, (RGBQUAD *)palette);
        SelectObject(dc, old);
        DeleteDC(dc);
        return (int)count;
    }
    PicDibInfo info;
    int w = 0, h = 0;
    BYTE *src = bits ? ReadPixels(bitmap, &info, &w, &h) : NULL;
    if (!src)
        return 0;
    ReductionPalette(src, w, h, palette);
    free(src);
    return PIC_PALETTE_SIZE;
}

HBITMAP PicReduceTo256(HBITMAP bitmap, PicColor palette[PIC_PALETTE_SIZE]) {
    PicDibInfo info;
    int w = 0, h = 0;
    // A handle that is no bitmap reports 0 bits and leaves here too.
    if (PicBitmapSize(bitmap, NULL, NULL) <= 8)
        return NULL;
    BYTE *src = ReadPixels(bitmap, &info, &w, &h);
    if (!src)
        return NULL;
    static uint8_t indexes[PIC_BIN_COUNT];
    int srcStride = Stride(w, 32);
    ReductionPalette(src, w, h, palette);
    // The indexes are derived from the finished palette, so this follows ReductionPalette.
    PicBinIndexes(palette, indexes);
    PicDibInfo out;
    DescribeDib(&out, w, h, 8);
    out.header.biClrUsed = PIC_PALETTE_SIZE;
    memcpy(out.colors, palette, sizeof(out.colors));
    void *bits = NULL;
    HBITMAP reduced = CreateDIBSection(NULL, (BITMAPINFO *)&out, DIB_RGB_COLORS, &bits, NULL, 0);
    if (reduced) {
        int outStride = Stride(w, 8);
        for (int y = 0; y < h; y++) {
            const BYTE *p = src + (size_t)y * srcStride;
            BYTE *q = (BYTE *)bits + (size_t)y * outStride;
            // A 32-bit pixel lies in memory as blue, green, red and an unused byte, so p[2] is
            // red. The bin leads straight to the palette index, without a colour search per pixel.
            for (int x = 0; x < w; x++, p += 4)
                q[x] = indexes[PicColorBin(p[2], p[1], p[0])];
        }
        GdiFlush();
    }
    free(src);
    return reduced;
}

HPALETTE PicMakePalette(const PicColor *colors, int count) {
    // Mirrors LOGPALETTE, whose own declaration has room for a single entry, so that the cast
    // below is valid for a full palette.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[PIC_PALETTE_SIZE];
    } log = {};
    log.version = 0x300;
    log.count = (WORD)(count > PIC_PALETTE_SIZE ? PIC_PALETTE_SIZE : count);
    for (int i = 0; i < log.count; i++) {
        log.entries[i].peRed = colors[i].red;
        log.entries[i].peGreen = colors[i].green;
        log.entries[i].peBlue = colors[i].blue;
        log.entries[i].peFlags = 0;
    }
    return CreatePalette((LOGPALETTE *)&log);
}

// The platform's picture decompressor IMGDECMP.DLL: its decompression entry (export number 1)
// takes one 60-byte information record, pulls the picture's bytes through the caller's data
// callback and returns a bitmap of the asked-for depth.
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Delivers up to `want` bytes into buffer; the number delivered, 0 at the end or to stop.
typedef DWORD(CALLBACK *ImageDataFunc)(LPSTR buffer, DWORD want, LPARAM user);
// Told the number of bytes received so far after every delivery; its result is not used.
typedef DWORD(CALLBACK *ImageProgressFunc)(DWORD bytesSoFar);

#define IMAGE_DECODE_INFO_SIZE 60
#define IMAGE_DECODE_ORDINAL 1
#define IMAGE_NO_TRANSPARENT_OVERRIDE ((COLORREF)-1)

typedef struct ImageDecodeInfo {
    DWORD size;          // IMAGE_DECODE_INFO_SIZE
    BYTE *buffer;        // the caller's transfer buffer
    DWORD bufferSize;    // its size
    DWORD bufferCurrent; // bytes of the last delivery
    HBITMAP *bitmapOut;  // where the resulting bitmap is stored
    void **render;       // not used; NULL
    int bitDepth;        // 1, 2, 4, 8, 16, 24 or 32
    LPARAM user;         // passed to the data callback
    HDC dc;              // the caller's device context (may be NULL)
    int scale;           // percent, 100 for the picture's own size
    int maxWidth;        // the bitmap is scaled down to fit these
    int maxHeight;
    ImageDataFunc getData;      // required
    ImageProgressFunc progress; // may be NULL
    COLORREF transparent;       // colour for transparent pixels, or the no-override value
} ImageDecodeInfo;

#ifdef __cplusplus
static_assert(sizeof(ImageDecodeInfo) == IMAGE_DECODE_INFO_SIZE, "the record is 60 bytes");
#endif

// Status codes: 0 success, negative failure.
#define IMAGE_OK 0
#define IMAGE_E_ARGUMENTS (-1)
#define IMAGE_E_NO_DATA (-2)
#define IMAGE_E_TOO_LARGE (-3)
#define IMAGE_E_MEMORY (-4)
#define IMAGE_E_BITMAP (-5)
// Failures of the picture codecs are passed on as their own (negative) HRESULT codes.

typedef HRESULT(WINAPI *ImageDecodeFunc)(ImageDecodeInfo *info);

#ifdef __cplusplus
}
#endif

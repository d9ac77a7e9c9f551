// The pieces of the decompressor: the bytes pulled from the caller, the codecs' decoding into
// 32-bit pixels, and the bitmap of the asked-for depth.
#pragma once
#include "imgdecmp.h"

// Limits of the decompressor.
#define IMAGE_MAX_INPUT_BYTES (32u * 1024u * 1024u)
#define IMAGE_MAX_SIDE 8192
#define IMAGE_OWN_BUFFER 4096

// A picture's bytes as the data callback delivered them.
struct ImageBytes {
    BYTE *data;
    DWORD size;
    DWORD capacity;
};

// Pulls every byte through the data callback; IMAGE_OK or a negative status.
HRESULT PullImageBytes(ImageDecodeInfo *info, ImageBytes *bytes);

// Decoded pixels: top-down rows of blue, green, red, alpha.
struct ImagePixels {
    BYTE *bgra;
    UINT width;
    UINT height;
};

// Decodes the bytes, scaled by scale percent and then down to fit maxWidth x maxHeight.
HRESULT DecodeImagePixels(const ImageBytes *bytes, int scale, int maxWidth, int maxHeight,
                          ImagePixels *pixels);

// A DIB section of the given depth holding the pixels; transparent pixels take the
// override colour unless it is IMAGE_NO_TRANSPARENT_OVERRIDE.
HBITMAP MakeDepthBitmap(const ImagePixels *pixels, int bitDepth, COLORREF transparent);

// The decompression entry of IMGDECMP.DLL: checks the information record, pulls the bytes
// through the caller's data callback and hands back the bitmap and a status.
#include "imgparts.h"
#include <stdlib.h>
#include <string.h>

// Collects a picture's compressed bytes in a growing heap block, has them decoded to 32-bit pixels
// and turns those into the bitmap handed to the caller. DecompressImage runs the steps in that
// order, each one only if the status is still good, and owns both the byte block and the pixel
// block, so it frees them on success and failure alike.
static int GrowBytes(ImageBytes *bytes, DWORD more) {
    if (bytes->size + (unsigned long long)more > IMAGE_MAX_INPUT_BYTES)
        return 0;
    if (bytes->size + more <= bytes->capacity)
        return 1;
    // Capacity starts at 65536 and doubles: with 65536 bytes held, 4096 more give 131072. The
    // input limit is itself 65536 times a power of two, so doubling ends at 32 MiB at the latest
    // and cannot wrap.
    DWORD capacity = bytes->capacity ? bytes->capacity * 2 : 65536;
    while (capacity < bytes->size + more)
        capacity *= 2;
    // The result goes to a separate variable because a failed realloc leaves the old block
    // allocated; bytes->data must keep it for the later free.
    BYTE *data = (BYTE *)realloc(bytes->data, capacity);
    if (!data)
        return 0;
    bytes->data = data;
    bytes->capacity = capacity;
    return 1;
}

HRESULT PullImageBytes(ImageDecodeInfo *info, ImageBytes *bytes) {
    BYTE own[IMAGE_OWN_BUFFER];
    BYTE *buffer = info->buffer && info->bufferSize ? info->buffer : own;
    DWORD bufferSize = info->buffer && info->bufferSize ? info->bufferSize : sizeof(own);
    for (;;) {
        DWORD got = info->getData((LPSTR)buffer, bufferSize, info->user);
        if (got == 0)
            break;
        // A callback that reports more than it was asked for must not make the memcpy read past
        // the transfer buffer.
        if (got > bufferSize)
            got = bufferSize;
        info->bufferCurrent = got;
        if (!GrowBytes(bytes, got))
            return IMAGE_E_TOO_LARGE;
        memcpy(bytes->data + bytes->size, buffer, got);
        bytes->size += got;
        if (info->progress)
            info->progress(bytes->size);
    }
    return bytes->size ? IMAGE_OK : IMAGE_E_NO_DATA;
}

static int ValidDepth(int depth) {
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 || depth == 24 ||
           depth == 32;
}

extern "C" HRESULT WINAPI DecompressImage(ImageDecodeInfo *info) {
    if (!info || info->size != IMAGE_DECODE_INFO_SIZE || !info->bitmapOut || !info->getData ||
        !ValidDepth(info->bitDepth))
        return IMAGE_E_ARGUMENTS;
    *info->bitmapOut = NULL;
    ImageBytes bytes = {};
    HRESULT status = PullImageBytes(info, &bytes);
    ImagePixels pixels = {};
    if (status == IMAGE_OK) {
        int maxWidth = info->maxWidth > 0 ? info->maxWidth : IMAGE_MAX_SIDE;
        int maxHeight = info->maxHeight > 0 ? info->maxHeight : IMAGE_MAX_SIDE;
        status = DecodeImagePixels(&bytes, info->scale > 0 ? info->scale : 100, maxWidth, maxHeight,
                                   &pixels);
    }
    free(bytes.data);
    if (status == IMAGE_OK) {
        *info->bitmapOut = MakeDepthBitmap(&pixels, info->bitDepth, info->transparent);
        if (!*info->bitmapOut)
            status = IMAGE_E_BITMAP;
    }
    free(pixels.bgra);
    return status;
}

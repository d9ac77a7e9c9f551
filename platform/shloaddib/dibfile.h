// The bitmap file format (".bmp", and the handheld's 2-bit ".2bp", which is the same format
// with 2 bits per pixel): reading and checking the file and information headers, so that a
// loader knows exactly how many bytes of pixels it may read and where. No windows.h here.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Limits of the reader.
#define DIB_FILE_HEADER_BYTES 14
#define DIB_INFO_MAX_BYTES 1068 // information header and colour table
#define DIB_HEAD_MAX_BYTES (DIB_FILE_HEADER_BYTES + DIB_INFO_MAX_BYTES)
#define DIB_INFO_MIN_HEADER 40
#define DIB_INFO_MAX_HEADER 124
#define DIB_INFO_MASKS_HEADER 52 // the longer headers hold the three colour masks from here on
#define DIB_MAX_SIDE 8192
#define DIB_MAX_PIXEL_BYTES (32u * 1024u * 1024u)

#define DIB_RGB 0
#define DIB_BITFIELDS 3

// What a checked header says about the file.
struct DibFileLayout {
    uint32_t bitsOffset;  // where the pixel rows start in the file
    uint32_t headerSize;  // size of the information header
    uint32_t infoBytes;   // header, masks and colour table together
    uint32_t colorCount;  // entries of the colour table
    int32_t width;        // pixels
    int32_t height;       // as stored: negative for rows top-down
    uint16_t bitCount;    // 1, 2, 4, 8, 16, 24 or 32
    uint32_t compression; // DIB_RGB, or DIB_BITFIELDS for 16 and 32 bits
    uint32_t rowBytes;    // one stored row, padded to a multiple of 4
    uint32_t pixelBytes;  // rowBytes times the number of rows
};

// Checks the first bytes of a file (head, up to DIB_HEAD_MAX_BYTES of it) of fileSize bytes:
// signature "BM", header size, one plane, bit count, compression, width and height within
// the limits, the colour table inside the information and the pixel rows inside the file.
// 1 and the layout when the file can be read; 0 otherwise.
int DibReadLayout(const uint8_t *head, size_t headBytes, uint32_t fileSize, DibFileLayout *layout);

// Bytes of one row of width pixels at bitCount bits, padded to a multiple of 4.
uint32_t DibRowBytes(int32_t width, uint16_t bitCount);

// Widens one row of 2-bit pixels into 4-bit pixels with the same colour indexes, for
// displays whose bitmaps know no 2-bit format.
void DibWiden2To4(const uint8_t *src, uint8_t *dst, int32_t width);

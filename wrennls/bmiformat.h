// The suite's bitmap headers and palette as bytes: the 32 x 32 icon-image and mask headers,
// the 256-colour suite palette, and the screen-capture file's headers. No windows.h here, so
// the layouts can be built and checked on plain buffers.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Sizes of the records.
#define BMI_HEADER_BYTES 40
#define BMI_FILE_HEADER_BYTES 14
#define BMI_COLOR_BYTES 4
#define SUITE_PALETTE_COLORS 256
// The icon images the suite keeps: 32 x 32 pixels.
#define ICON_IMAGE_SIDE 32
#define ICON_PELS_PER_METRE 5904
#define MASK_PELS_PER_METRE 4200

// The suite palette as red-green-blue (0xRRGGBB).
extern const uint32_t kSuitePalette[SUITE_PALETTE_COLORS];

// The icon-image header (header and colour table, colour: 8 bits and 256 colours, else 2 bits
// and 4 colours); the first four colour entries become the greys 0, 128, 192 and 255.
void WriteIconImageHeader(uint8_t *info, int colour);
// The mask header: 1 bit, colours black and white.
void WriteMaskHeader(uint8_t *info);
// The suite palette into the 256 colour entries behind the header; colours used 256.
void WriteSuitePalette(uint8_t *info);

// The three forms of a screen capture file.
enum CaptureForm { kCaptureTrueColour, kCapturePalette, kCaptureGrey };
// The form for a screen: more than 8 bits per pixel, else the colour flag decides.
CaptureForm CaptureFormFor(int screenBits, int colour);
int CaptureBitsPerPixel(CaptureForm form);
// Bytes of the information header with its colour table: 40, 1064 or 56.
size_t CaptureInfoBytes(CaptureForm form);
size_t CaptureRowBytes(CaptureForm form, int width);
// The whole file's size for a screen of width x height.
size_t CaptureFileBytes(CaptureForm form, int width, int height);
// Writes the file header and the information header with its colour table into out (room
// for BMI_FILE_HEADER_BYTES + CaptureInfoBytes(form)); returns the bytes written.
size_t WriteCaptureHeaders(uint8_t *out, CaptureForm form, int width, int height);

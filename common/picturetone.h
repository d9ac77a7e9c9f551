// Colour arithmetic of the picture routines: the brightness and contrast curves applied to
// palette entries, and the 256-colour reduction by 4096 bins. No windows.h.
#pragma once
#include <stdint.h>

#define PIC_TONE_LIMIT 75
#define PIC_TONE_DIVISOR 30.0
#define PIC_BIN_COUNT 4096
#define PIC_PALETTE_SIZE 256

// One palette entry in the order of the bitmap colour table: blue, green, red, reserved.
struct PicColor {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t reserved;
};

int PicClampTone(int setting);
// 255 * (v / 255)^k with k = e^(setting / 30); 0 stays 0.
void PicBrightnessCurve(int setting, uint8_t curve[256]);
// The lower half bent towards 0 and the upper half towards 255 by the same k; 0 and 255 stay.
void PicContrastCurve(int setting, uint8_t curve[256]);
// out = brightness(contrast(in)) for each channel of count entries.
void PicApplyTone(const PicColor *in, PicColor *out, int count, int brightness, int contrast);

// The bin of a colour: the top 4 bits of red, green and blue.
inline int PicColorBin(uint8_t red, uint8_t green, uint8_t blue) {
    return ((red >> 4) << 8) | ((green >> 4) << 4) | (blue >> 4);
}

// Counts of the 4096 bins over pixel rows (blue, green, red at bytesPerPixel 3 or 4).
void PicCountBins(const uint8_t *rows, int width, int height, int stride, int bytesPerPixel,
                  uint32_t counts[PIC_BIN_COUNT]);
// The palette of the 256 most frequent bins, largest count first (ties by bin number),
// each colour the bin's 4-bit values shifted up by 4.
void PicBinPalette(const uint32_t counts[PIC_BIN_COUNT], PicColor palette[PIC_PALETTE_SIZE]);
// For every bin the index of the nearest palette colour.
void PicBinIndexes(const PicColor palette[PIC_PALETTE_SIZE], uint8_t indexes[PIC_BIN_COUNT]);

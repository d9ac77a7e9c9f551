// Brightness, contrast and the 4096-bin palette reduction.
#include "picturetone.h"
#include <math.h>
#include <string.h>

// Keeps a result that is a whole number in exact arithmetic from truncating one below it.
#define PIC_CURVE_EPSILON 1e-9

// Turns brightness and contrast settings into 256-entry lookup curves for palette entries, and
// reduces colour rows to 256 colours. Both curves take their exponent from the clamped setting, so
// a setting out of range acts like the nearest limit. The reduction runs in order: PicCountBins
// fills the counts, PicBinPalette picks the palette from them, and PicBinIndexes maps each bin to
// a palette entry, so a pixel can then be translated through its bin alone.
int PicClampTone(int setting) {
    if (setting < -PIC_TONE_LIMIT)
        return -PIC_TONE_LIMIT;
    if (setting > PIC_TONE_LIMIT)
        return PIC_TONE_LIMIT;
    return setting;
}

// Setting 0 gives k = 1, which leaves a curve straight; 75 gives about 12.18 and -75 about 0.082.
// As k above 1 lowers the brightness curve, a positive setting darkens.
static double ToneK(int setting) {
    return exp(PicClampTone(setting) / PIC_TONE_DIVISOR);
}

static uint8_t Level(double v) {
    v += PIC_CURVE_EPSILON;
    if (v <= 0)
        return 0;
    if (v >= 255)
        return 255;
    return (uint8_t)v;
}

void PicBrightnessCurve(int setting, uint8_t curve[256]) {
    double k = ToneK(setting);
    curve[0] = 0;
    for (int v = 1; v < 256; v++)
        curve[v] = Level(255.0 * pow(v / 255.0, k));
}

void PicContrastCurve(int setting, uint8_t curve[256]) {
    double k = ToneK(setting);
    curve[0] = 0;
    curve[255] = 255;
    for (int v = 1; v <= 127; v++)
        curve[v] = Level(127.0 * pow(v / 127.0, k));
    // Mirrors the lower half: 255 - v runs from 127 down to 1. At v = 128 the power is 1 for every
    // k, so the halves meet at 127 and 128 whatever the setting.
    for (int v = 128; v <= 254; v++)
        curve[v] = Level(255.0 - 127.0 * pow((255 - v) / 127.0, k));
}

void PicApplyTone(const PicColor *in, PicColor *out, int count, int brightness, int contrast) {
    uint8_t b[256], c[256];
    PicBrightnessCurve(brightness, b);
    PicContrastCurve(contrast, c);
    for (int i = 0; i < count; i++) {
        // Each channel is read before it is written, so in and out may be the same array.
        out[i].red = b[c[in[i].red]];
        out[i].green = b[c[in[i].green]];
        out[i].blue = b[c[in[i].blue]];
        out[i].reserved = 0;
    }
}

void PicCountBins(const uint8_t *rows, int width, int height, int stride, int bytesPerPixel,
                  uint32_t counts[PIC_BIN_COUNT]) {
    memset(counts, 0, PIC_BIN_COUNT * sizeof(uint32_t));
    for (int y = 0; y < height; y++) {
        const uint8_t *p = rows + (long)y * stride;
        for (int x = 0; x < width; x++, p += bytesPerPixel)
            counts[PicColorBin(p[2], p[1], p[0])]++;
    }
}

void PicBinPalette(const uint32_t counts[PIC_BIN_COUNT], PicColor palette[PIC_PALETTE_SIZE]) {
    // Selection of the 256 largest: each round takes the largest count not yet taken, the
    // lowest bin number on ties.
    static uint8_t taken[PIC_BIN_COUNT];
    memset(taken, 0, sizeof(taken));
    for (int i = 0; i < PIC_PALETTE_SIZE; i++) {
        // Only 256 of 4096 bins are taken, so a free one is found in each round. With fewer than
        // 256 colours in use, the lowest-numbered empty bins fill the rest.
        int best = -1;
        for (int bin = 0; bin < PIC_BIN_COUNT; bin++)
            if (!taken[bin] && (best < 0 || counts[bin] > counts[best]))
                best = bin;
        taken[best] = 1;
        // Bin 0xABC becomes red 0xA0, green 0xB0, blue 0xC0.
        palette[i].red = (uint8_t)((best >> 8) << 4);
        palette[i].green = (uint8_t)(((best >> 4) & 15) << 4);
        palette[i].blue = (uint8_t)((best & 15) << 4);
        palette[i].reserved = 0;
    }
}

void PicBinIndexes(const PicColor palette[PIC_PALETTE_SIZE], uint8_t indexes[PIC_BIN_COUNT]) {
    for (int bin = 0; bin < PIC_BIN_COUNT; bin++) {
        int r = (bin >> 8) << 4, g = ((bin >> 4) & 15) << 4, b = (bin & 15) << 4;
        int best = 0, bestDistance = 1 << 30;
        // An exact match ends the search early; on equal distances the lower index stays.
        for (int i = 0; i < PIC_PALETTE_SIZE && bestDistance; i++) {
            int dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
            int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        indexes[bin] = (uint8_t)best;
    }
}

// The colour editor's model: red, green, blue, saturation and value from 0 to 16320 (the
// 0-255 range times 64), hue from 0 to 23039 (1/64 degree); every division truncates. The
// three strips (hue, saturation, value) map rows to components and taps back. No windows.h.
#pragma once
#include <stdint.h>

enum {
    HSV_FULL = 16320,
    HUE_SECTOR = 3840, // 60 degrees
    HUE_RANGE = 23040,
    STRIP_ROWS_MAX = 256,
};

struct Hsv {
    int32_t hue, sat, val;
};

Hsv RgbToHsv(int32_t red, int32_t green, int32_t blue);
void HsvToRgb(Hsv hsv, int32_t *red, int32_t *green, int32_t *blue);
// Colours as 32-bit values, red in the low byte.
Hsv ColorToHsv(uint32_t color);
uint32_t HsvToColor(Hsv hsv);

enum StripKind { STRIP_HUE, STRIP_SAT, STRIP_VAL };

// The rows a strip of this height draws (at most 256, at least 1).
int32_t StripRows(int32_t height);
// The colour of row i of n: the current colour with only the strip's component replaced.
Hsv StripRowHsv(Hsv current, StripKind kind, int32_t row, int32_t rows);
// The row marked white (the row below it is black), always inside the strip.
int32_t StripMarkRow(Hsv current, StripKind kind, int32_t rows);
// A tap or drag at row y (limited to the strip) sets the strip's component.
Hsv StripTap(Hsv current, StripKind kind, int32_t y, int32_t rows);

// Conversions between red-green-blue and hue-saturation-value in the editor's whole
// numbers, and the rows and taps of the three strips.
#include "hsv.h"

// Converts colours by peeling off one component at a time: value is divided out, then saturation,
// and the hue is read from what remains; the way back applies the same steps in reverse. The
// packed-colour functions wrap this by scaling bytes by 64. The strip functions share one row
// count limited to 1 to 256, so drawing, marking and tapping agree on the strip's size.
static int32_t Max3(int32_t a, int32_t b, int32_t c) {
    int32_t m = a > b ? a : b;
    return m > c ? m : c;
}

static int32_t Min3(int32_t a, int32_t b, int32_t c) {
    int32_t m = a < b ? a : b;
    return m < c ? m : c;
}

// Example: 12800, 6400, 3200 has val 12800 and scales to 16320, 8160, 4080. The smallest, 4080,
// gives sat 12240. Removing it leaves 16320, 5440, 0, and the hue is 3840 - 2560 = 1280, which is
// 20 degrees.
Hsv RgbToHsv(int32_t red, int32_t green, int32_t blue) {
    Hsv hsv = {0, 0, Max3(red, green, blue)};
    int32_t r = HSV_FULL, g = HSV_FULL, b = HSV_FULL;
    if (hsv.val) {
        r = red * HSV_FULL / hsv.val;
        g = green * HSV_FULL / hsv.val;
        b = blue * HSV_FULL / hsv.val;
    }
    int32_t m = Min3(r, g, b);
    hsv.sat = HSV_FULL - m;
    // Greys stop here with hue 0, which also keeps the divisions below from dividing by zero.
    // Black arrives here too, because r, g and b kept their full starting values.
    if (!hsv.sat)
        return hsv;
    r = r - (HSV_FULL - r) * m / hsv.sat;
    g = g - (HSV_FULL - g) * m / hsv.sat;
    b = b - (HSV_FULL - b) * m / hsv.sat;
    // The component that is zero picks the third of the circle. Where two are zero the formulas
    // agree: pure blue gives 11520 + 3840 by the first and 19200 - 3840 by the second, both 15360.
    if (r == 0)
        hsv.hue = 11520 + (b - g) * HUE_SECTOR / HSV_FULL;
    if (g == 0)
        hsv.hue = b == 0 ? 0 : 19200 + (r - b) * HUE_SECTOR / HSV_FULL;
    if (b == 0)
        hsv.hue = HUE_SECTOR + (g - r) * HUE_SECTOR / HSV_FULL;
    return hsv;
}

// Blends towards white by the missing saturation, then scales by value. With sat 12240 and val
// 12800, a pure 5440 becomes 8160 and then 6400.
static int32_t Finish(int32_t c, Hsv hsv) {
    c = c + (HSV_FULL - c) * (HSV_FULL - hsv.sat) / HSV_FULL;
    return (int32_t)((int64_t)c * hsv.val / HSV_FULL);
}

void HsvToRgb(Hsv hsv, int32_t *red, int32_t *green, int32_t *blue) {
    // Hues outside 0 to 23039 count as 0; 23040 would otherwise give sector 6, past the table's
    // end.
    int32_t hue = hsv.hue >= HUE_RANGE || hsv.hue < 0 ? 0 : hsv.hue;
    int32_t sector = hue / HUE_SECTOR;
    // How far the hue lies into its sector, on the 0 to 16320 scale: hue 1280 is a third of sector
    // 0 and gives 5440.
    int32_t f =
        (int32_t)(((int64_t)hue * HSV_FULL - (int64_t)sector * HUE_SECTOR * HSV_FULL) / HUE_SECTOR);
    const int32_t F = HSV_FULL;
    const int32_t pure[6][3] = {{F, f, 0},     {F - f, F, 0}, {0, F, f},
                                {0, F - f, F}, {f, 0, F},     {F, 0, F - f}};
    *red = Finish(pure[sector][0], hsv);
    *green = Finish(pure[sector][1], hsv);
    *blue = Finish(pure[sector][2], hsv);
}

Hsv ColorToHsv(uint32_t color) {
    return RgbToHsv((int32_t)(color & 0xFF) * 64, (int32_t)((color >> 8) & 0xFF) * 64,
                    (int32_t)((color >> 16) & 0xFF) * 64);
}

uint32_t HsvToColor(Hsv hsv) {
    int32_t r, g, b;
    HsvToRgb(hsv, &r, &g, &b);
    return (uint32_t)(r / 64) | ((uint32_t)(g / 64) << 8) | ((uint32_t)(b / 64) << 16);
}

int32_t StripRows(int32_t height) {
    if (height < 1)
        return 1;
    return height > STRIP_ROWS_MAX ? STRIP_ROWS_MAX : height;
}

// n - 1, for the divisions that a strip of one row would make by zero.
static int32_t Span(int32_t rows) {
    return rows > 1 ? rows - 1 : 1;
}

Hsv StripRowHsv(Hsv current, StripKind kind, int32_t row, int32_t rows) {
    rows = StripRows(rows);
    // Hue divides by rows, so row 255 of 256 stops at 22950 and red is not drawn twice. Saturation
    // and value divide by rows - 1, so that their last row reaches the end of the range.
    if (kind == STRIP_HUE)
        current.hue = row * HUE_RANGE / rows;
    else if (kind == STRIP_SAT)
        current.sat = row * HSV_FULL / Span(rows);
    else
        current.val = (rows - 1 - row) * HSV_FULL / Span(rows);
    return current;
}

int32_t StripMarkRow(Hsv current, StripKind kind, int32_t rows) {
    rows = StripRows(rows);
    int32_t row;
    if (kind == STRIP_HUE)
        row = current.hue * rows / HUE_RANGE;
    else if (kind == STRIP_SAT)
        row = current.sat * rows / HSV_FULL;
    else
        row = (HSV_FULL - current.val) * rows / HSV_FULL;
    // Full saturation computes row 256 of 256, one past the end, and is drawn on row 255.
    return row < 0 ? 0 : row >= rows ? rows - 1 : row;
}

Hsv StripTap(Hsv current, StripKind kind, int32_t y, int32_t rows) {
    rows = StripRows(rows);
    y = y < 0 ? 0 : y >= rows ? rows - 1 : y;
    if (kind == STRIP_HUE)
        current.hue = y * HUE_RANGE / Span(rows);
    else if (kind == STRIP_SAT)
        current.sat = y * HSV_FULL / Span(rows);
    else
        current.val = HSV_FULL - y * HSV_FULL / Span(rows);
    return current;
}

// The colour editor's model: golden conversions and the strips' rows and taps.
#include <gtest/gtest.h>
#include "hsv.h"

TEST(ColourModel, GoldenHues) {
    struct Case {
        uint32_t color;
        int32_t hue, sat, val;
    } cases[] = {
        {0x0000FF, 0, 16320, 16320},     // red
        {0x00FF00, 7680, 16320, 16320},  // green
        {0xFF0000, 15360, 16320, 16320}, // blue
        {0x808080, 0, 0, 8192},          // grey: no saturation
        {0x000000, 0, 0, 0},
        {0x00FFFF, 3840, 16320, 16320},  // yellow
        {0xFF00FF, 19200, 16320, 16320}, // magenta
    };
    for (const Case &c : cases) {
        Hsv hsv = ColorToHsv(c.color);
        EXPECT_EQ(c.hue, hsv.hue) << std::hex << c.color;
        EXPECT_EQ(c.sat, hsv.sat) << std::hex << c.color;
        EXPECT_EQ(c.val, hsv.val) << std::hex << c.color;
        EXPECT_EQ(c.color, HsvToColor(hsv)) << std::hex << c.color;
    }
    // A hue of 23040 or more is red again.
    EXPECT_EQ(0x0000FFu, HsvToColor({23040, 16320, 16320}));
}

TEST(ColourModel, StripTapsAtBothEnds) {
    Hsv start = {5000, 8000, 9000};
    const int rows = 100;
    EXPECT_EQ(0, StripTap(start, STRIP_HUE, -5, rows).hue);
    EXPECT_EQ(23040, StripTap(start, STRIP_HUE, 500, rows).hue);
    EXPECT_EQ(0, StripTap(start, STRIP_SAT, 0, rows).sat);
    EXPECT_EQ(16320, StripTap(start, STRIP_SAT, 99, rows).sat);
    EXPECT_EQ(16320, StripTap(start, STRIP_VAL, 0, rows).val);
    EXPECT_EQ(0, StripTap(start, STRIP_VAL, 99, rows).val);
    // Only the strip's own component changes.
    Hsv tapped = StripTap(start, STRIP_SAT, 50, rows);
    EXPECT_EQ(start.hue, tapped.hue);
    EXPECT_EQ(start.val, tapped.val);
}

TEST(ColourModel, StripRowsAndMarksStayInsideTheStrip) {
    EXPECT_EQ(256, StripRows(400));
    EXPECT_EQ(1, StripRows(1));
    EXPECT_EQ(1, StripRows(0));
    Hsv full = {23039, 16320, 0};
    for (int rows : {1, 2, 256}) {
        for (StripKind kind : {STRIP_HUE, STRIP_SAT, STRIP_VAL}) {
            int mark = StripMarkRow(full, kind, rows);
            EXPECT_GE(mark, 0);
            EXPECT_LT(mark, rows);
            Hsv tapped = StripTap(full, kind, 0, rows); // no division by zero
            (void)tapped;
        }
    }
    // Row i of n: hue i x 23040 / n, saturation i x 16320 / (n - 1), value from the top.
    Hsv c = {100, 200, 300};
    EXPECT_EQ(128 * 23040 / 256, StripRowHsv(c, STRIP_HUE, 128, 256).hue);
    EXPECT_EQ(16320, StripRowHsv(c, STRIP_SAT, 255, 256).sat);
    EXPECT_EQ(16320, StripRowHsv(c, STRIP_VAL, 0, 256).val);
    EXPECT_EQ(0, StripRowHsv(c, STRIP_VAL, 255, 256).val);
    EXPECT_EQ(128, StripMarkRow({11520, 0, 0}, STRIP_HUE, 256));
}

// Colours: the brightness and contrast curves, the 4096-bin reduction to 256 colours, and
// the quarter turn of a real bitmap.
#include <gtest/gtest.h>
#include "picture.h"
#include "picture_pixels.h"
#include <vector>

// Checks the colour arithmetic first on plain arrays and then through real GDI bitmaps. The
// reduction runs in steps that feed one another: pixels are counted into bins, the fullest bins
// become the palette, and the palette gives a table from bin to palette index. The bitmap tests
// build their input with MakeDib and read results back with BitmapPixels as top-down 0xRRGGBB
// values, so expected pictures can be written out as short lists. Bitmaps made here or returned by
// the turn and the reduction are deleted by the test.
TEST(PictureTone, CurvesAreIdentityAtZeroAndFollowTheExponent) {
    uint8_t b[256], c[256];
    PicBrightnessCurve(0, b);
    PicContrastCurve(0, c);
    for (int v = 0; v < 256; v++) {
        EXPECT_EQ(v, b[v]) << v;
        EXPECT_EQ(v, c[v]) << v;
    }
    // Positive brightness darkens. The values fit 255 * (v / 255) ^ exp(brightness / 30), rounded
    // down: 128 at 30 gives 39 and at -30 gives 197. Contrast bends the two halves around the
    // middle in opposite directions, and 0 and 255 stay where they are. In the mixed case contrast
    // comes first: 100 becomes 112, then 51; the other order would give 71.
    struct {
        int brightness, contrast, in, out;
    } cases[] = {
        {30, 0, 128, 39},   {-30, 0, 128, 197}, {75, 0, 200, 13},  {-75, 0, 10, 195},
        {0, 30, 64, 19},    {0, 30, 191, 235},  {0, -30, 64, 98},  {0, -75, 200, 136},
        {20, -20, 100, 51}, {0, 75, 0, 0},      {0, 75, 255, 255},
    };
    for (auto &t : cases) {
        // The reserved byte goes in as 7 to show that the result has it cleared and not copied.
        PicColor in = {(uint8_t)t.in, (uint8_t)t.in, (uint8_t)t.in, 7}, out;
        PicApplyTone(&in, &out, 1, t.brightness, t.contrast);
        EXPECT_EQ(t.out, out.red) << t.brightness << " " << t.contrast << " " << t.in;
        EXPECT_EQ(out.red, out.green);
        EXPECT_EQ(out.red, out.blue);
        EXPECT_EQ(0, out.reserved);
    }
    // Settings beyond the limits act as the limits.
    uint8_t limit[256];
    PicBrightnessCurve(200, b);
    PicBrightnessCurve(75, limit);
    EXPECT_EQ(0, memcmp(b, limit, 256));
    EXPECT_EQ(75, PicClampTone(90));
    EXPECT_EQ(-75, PicClampTone(-76));
}

// 300 colours in distinct bins, colour i counted 1000 - i times.
TEST(PictureReduction, TakesTheMostFrequentBinsInOrder) {
    std::vector<uint8_t> pixels;
    std::vector<int> bins;
    for (int i = 0; i < 300; i++) {
        // The largest value is 299 * 13 + 5 = 3892, below the 4096 bins, so no two colours share a
        // bin.
        int bin = (i * 13 + 5) % PIC_BIN_COUNT;
        bins.push_back(bin);
        for (int n = 0; n < 1000 - i; n++) {
            // Bytes go in as blue, green, red, with the bin's lowest four bits for blue and its
            // highest for red. The low halves 9, 3 and 15 are noise that the counting has to drop:
            // bin 5 becomes 0x59, 0x03, 0x0F.
            pixels.push_back((uint8_t)(((bin & 15) << 4) | 9));
            pixels.push_back((uint8_t)((((bin >> 4) & 15) << 4) | 3));
            pixels.push_back((uint8_t)(((bin >> 8) << 4) | 15));
        }
    }
    static uint32_t counts[PIC_BIN_COUNT];
    // The pixels are passed as one long row, so the row length in bytes is simply the size of the
    // data.
    PicCountBins(pixels.data(), (int)pixels.size() / 3, 1, (int)pixels.size(), 3, counts);
    EXPECT_EQ(1000u, counts[bins[0]]);
    EXPECT_EQ(701u, counts[bins[299]]);
    PicColor palette[PIC_PALETTE_SIZE];
    PicBinPalette(counts, palette);
    // There are more colours than palette entries, so the rarest ones must be left out and the
    // rest must stand in order of falling count.
    for (int i = 0; i < PIC_PALETTE_SIZE; i++) {
        ASSERT_EQ(bins[i], PicColorBin(palette[i].red, palette[i].green, palette[i].blue)) << i;
        // A palette colour is the lower corner of its bin, not the average of the pixels counted
        // there.
        EXPECT_EQ(0, palette[i].red & 15);
        EXPECT_EQ(0, palette[i].blue & 15);
    }
    static uint8_t indexes[PIC_BIN_COUNT];
    PicBinIndexes(palette, indexes);
    for (int i = 0; i < PIC_PALETTE_SIZE; i++)
        EXPECT_EQ(i, indexes[bins[i]]);
}

TEST(PictureReduction, EqualCountsGoByBinNumber) {
    static uint32_t counts[PIC_BIN_COUNT] = {};
    counts[0x0F0] = 5;
    counts[0x00F] = 5;
    counts[0xF00] = 9;
    PicColor palette[PIC_PALETTE_SIZE];
    PicBinPalette(counts, palette);
    EXPECT_EQ(0xF00, PicColorBin(palette[0].red, palette[0].green, palette[0].blue));
    EXPECT_EQ(0x00F, PicColorBin(palette[1].red, palette[1].green, palette[1].blue));
    EXPECT_EQ(0x0F0, PicColorBin(palette[2].red, palette[2].green, palette[2].blue));
    // Empty bins also go by number, so the palette is filled up from bin 0 once the three used
    // bins are placed.
    EXPECT_EQ(0x000, PicColorBin(palette[3].red, palette[3].green, palette[3].blue));
    EXPECT_EQ(0x001, PicColorBin(palette[4].red, palette[4].green, palette[4].blue));
}

// A top-down 24-bit DIB section of the given pixels (0xRRGGBB, row by row).
static HBITMAP MakeDib(int w, int h, const std::vector<uint32_t> &rgb) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the rows run from the top down, which lets the loop below use y
    // directly.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(NULL, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    // DIB rows are padded to a multiple of four bytes: three pixels take 9 bytes and occupy 12.
    int stride = (w * 3 + 3) & ~3;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            uint8_t *p = (uint8_t *)bits + y * stride + x * 3;
            uint32_t c = rgb[y * w + x];
            p[0] = (uint8_t)c;
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)(c >> 16);
        }
    return bitmap;
}

TEST(PictureBitmap, QuarterTurnPutsTheTopEdgeOnTheLeft) {
    // This one is taller than wide, so it is not turned even though both flags are set.
    HBITMAP tall = MakeDib(2, 3, std::vector<uint32_t>(6, 0));
    EXPECT_FALSE(PicShouldTurn(1, 1, tall));
    DeleteObject(tall);
    // 3 x 2:  A B C
    //         D E F
    std::vector<uint32_t> in = {0x100000, 0x200000, 0x300000, 0x000010, 0x000020, 0x000030};
    HBITMAP bitmap = MakeDib(3, 2, in);
    // The turn is counter-clockwise: a pixel at (x, y) lands at (y, 2 - x), so A goes from the top
    // left to the bottom left and C to the top left.
    HBITMAP turned = PicQuarterTurn(bitmap);
    ASSERT_NE(nullptr, turned);
    int w = 0, h = 0;
    std::vector<uint32_t> out = BitmapPixels(turned, &w, &h);
    EXPECT_EQ(2, w);
    EXPECT_EQ(3, h);
    // C F / B E / A D
    std::vector<uint32_t> expected = {0x300000, 0x000030, 0x200000, 0x000020, 0x100000, 0x000010};
    EXPECT_EQ(expected, out);
    DeleteObject(bitmap);
    DeleteObject(turned);
}

TEST(PictureBitmap, ReductionGivesAnEightBitPictureOfItsBins) {
    // 50 red, 30 green and 20 blue pixels have different counts, which fixes their places in the
    // palette as 0, 1 and 2. Each 0xFF comes back as 0xF0, the start of its bin.
    std::vector<uint32_t> in(100, 0xFF0000);
    for (int i = 50; i < 80; i++)
        in[i] = 0x00FF00;
    for (int i = 80; i < 100; i++)
        in[i] = 0x0000FF;
    HBITMAP bitmap = MakeDib(10, 10, in);
    PicColor palette[PIC_PALETTE_SIZE];
    HBITMAP reduced = PicReduceTo256(bitmap, palette);
    ASSERT_NE(nullptr, reduced);
    EXPECT_EQ(8, PicBitmapSize(reduced, NULL, NULL));
    EXPECT_EQ(0xF0, palette[0].red);
    EXPECT_EQ(0xF0, palette[1].green);
    EXPECT_EQ(0xF0, palette[2].blue);
    int w = 0, h = 0;
    std::vector<uint32_t> out = BitmapPixels(reduced, &w, &h);
    EXPECT_EQ(0xF00000u, out[0]);
    EXPECT_EQ(0x00F000u, out[60]);
    EXPECT_EQ(0x0000F0u, out[99]);
    EXPECT_EQ(nullptr, PicReduceTo256(reduced, palette)); // 8 bits already
    // The palette of either: the reduction palette, or the colour table.
    PicColor shown[PIC_PALETTE_SIZE];
    EXPECT_EQ(PIC_PALETTE_SIZE, PicBitmapPalette(bitmap, shown));
    EXPECT_EQ(0, memcmp(shown, palette, sizeof(shown)));
    // Cleared so that the second comparison cannot pass on what the first call left behind.
    memset(shown, 0, sizeof(shown));
    EXPECT_EQ(PIC_PALETTE_SIZE, PicBitmapPalette(reduced, shown));
    EXPECT_EQ(0, memcmp(shown, palette, sizeof(shown)));
    // Auto Rotate's condition: colour display, wide enough, 8 bits or more.
    EXPECT_TRUE(PicShouldTurn(1, 1, bitmap));
    EXPECT_FALSE(PicShouldTurn(0, 1, bitmap));
    EXPECT_FALSE(PicShouldTurn(1, 0, bitmap));
    DeleteObject(bitmap);
    DeleteObject(reduced);
}

// The view's geometry: zoom table, window-to-picture mapping, fitting zoom, offset
// correction, and stepping through a folder's pictures.
#include <gtest/gtest.h>
#include "picturestep.h"
#include "picturezoom.h"

// Level -9 to 9 selects entry level + 9 of both arrays, and the ratio a / b is window pixels to
// picture pixels: level 2 gives 5 / 3, an enlargement, and level -3 gives 1 / 2.
TEST(PictureZoom, TableMappingAndClamping) {
    const int a[] = {1, 1, 1, 1, 3, 2, 1, 3, 4, 1, 5, 5, 2, 5, 10, 4, 5, 7, 8};
    const int b[] = {8, 7, 5, 4, 10, 5, 2, 5, 5, 1, 4, 3, 1, 2, 3, 1, 1, 1, 1};
    for (int level = -9; level <= 9; level++) {
        PicRatio r = PicZoomRatio(level);
        EXPECT_EQ(a[level + 9], r.a) << level;
        EXPECT_EQ(b[level + 9], r.b) << level;
    }
    // Levels outside the table clamp to its ends, 1 / 8 and 8 / 1.
    EXPECT_EQ(8, PicZoomRatio(-12).b);
    EXPECT_EQ(8, PicZoomRatio(40).a);
    // The offset counts picture pixels, and the window position is divided by a, rounding down,
    // before it is multiplied by b. At level 2, position 8 with offset 10 gives 8 / 5 = 1, 1 * 3 =
    // 3, then 13; multiplying first would give 14.
    struct {
        int level, pos, offset, picture;
    } cases[] = {
        {0, 17, 5, 22},    {2, 7, 0, 3},  {2, 8, 10, 13}, {-3, 7, 0, 14},
        {9, 15, 0, 1},     {9, 16, 3, 5}, {1, 9, 0, 4},   {1, 10, 0, 8},
        {-9, 3, 100, 124}, {4, 12, 0, 4}, {-4, 5, 0, 10}, {-5, 6, 0, 20},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.picture, PicWindowToPicture(c.level, c.pos, c.offset))
            << c.level << " " << c.pos;
    EXPECT_EQ(320, PicScaledSize(-3, 640));
    EXPECT_EQ(384, PicScaledSize(-2, 640));
    // The inverse of scaling: 360 window pixels at 5 / 3 cover 360 * 3 / 5 = 216 picture pixels.
    EXPECT_EQ(216, PicPictureLength(2, 360));
    EXPECT_EQ(180, PicPictureLength(3, 360));
}

// The longer side decides: 100 x 100 takes level 4 (250 pixels) because level 5 would need 333 of
// the 320. A 4000 x 10 picture stays at -9 although it is still 500 wide there.
TEST(PictureZoom, FittingZoom) {
    struct {
        int w, h, noZoom, level;
    } cases[] = {
        {640, 480, 0, -3}, {640, 480, 1, 0},  {240, 320, 0, 0},    {320, 240, 0, 0},
        {20, 20, 0, 9},    {4000, 10, 0, -9}, {1280, 1024, 0, -6}, {100, 100, 0, 4},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.level, PicFitZoom(320, c.w, c.h, c.noZoom)) << c.w << "x" << c.h;
    // An empty picture gets level 0.
    EXPECT_EQ(0, PicFitZoom(320, 0, 0, 0));
}

TEST(PictureZoom, OffsetCorrectionCentresOrKeepsInside) {
    // 640 x 480 at half size on 240 x 320: 320 wide (pannable), 240 high (centred).
    EXPECT_EQ(0, PicCorrectOffset(-3, 640, 240, -50));
    // At half size 240 window pixels cover 480 picture pixels, so the largest offset is 640 - 480
    // = 160.
    EXPECT_EQ(160, PicCorrectOffset(-3, 640, 240, 1000));
    EXPECT_EQ(100, PicCorrectOffset(-3, 640, 240, 100));
    // The window covers 640 picture pixels but the picture has 480, so the spare 160 is halved
    // into a negative offset.
    EXPECT_EQ(-80, PicCorrectOffset(-3, 480, 320, 0));
    EXPECT_LT(PicWindowToPicture(-3, 39, -80), 0); // the grey band above the picture
    EXPECT_EQ(0, PicWindowToPicture(-3, 40, -80));
    // At any level the far edge never shows a margin.
    for (int level = -9; level <= 9; level++) {
        // The huge offset forces the clamp at the far edge; 5000 pixels exceed the window even at
        // 1 / 8, so no level centres.
        int offset = PicCorrectOffset(level, 5000, 240, 1 << 20);
        EXPECT_LE(PicWindowToPicture(level, 239, offset), 4999) << level;
        EXPECT_GE(offset, 0);
    }
    // The point under the stylus comes to the window point.
    int offset = PicOffsetFor(2, 300, 120);
    // Position 120 is 120 / 5 * 3 = 72 picture pixels in, so the offset is 228.
    EXPECT_EQ(300, PicWindowToPicture(2, 120, offset));
}

TEST(PictureStep, TypesSortingAndWrap) {
    for (const wchar_t *name :
         {L"a.bmp", L"B.2BP", L"c.Gif", L"d.jpg", L"e.JPEG", L"f.png", L"G.PNG"})
        EXPECT_TRUE(PicIsPictureName(name)) << name;
    // The extension must be the whole ending after a dot in the last path component; a folder
    // called my.jpg does not count.
    for (const wchar_t *name :
         {L"a.txt", L"bmp", L"x.jpe", L"\\my.jpg\\readme", L"a.bmp.zip", L"x.pngx", L"png"})
        EXPECT_FALSE(PicIsPictureName(name)) << name;
    EXPECT_TRUE(PicIsJpegName(L"X.JPEG"));
    EXPECT_FALSE(PicIsJpegName(L"x.gif"));
    EXPECT_FALSE(PicIsJpegName(L"x.png"));
    EXPECT_FALSE(PicIsBitmapName(L"x.png"));
    EXPECT_TRUE(PicIsBitmapName(L"logo.2bp"));

    static PicNameList list;
    PicListClear(&list);
    EXPECT_EQ(nullptr, PicListStep(&list, L"a.jpg", 1));
    for (const wchar_t *name :
         {L"zebra.gif", L"notes.txt", L"Apple.bmp", L"mango.JPG", L"kiwi.2bp"})
        PicListAdd(&list, name);
    PicListSort(&list);
    // Adding filters by type, so notes.txt is not among the four.
    ASSERT_EQ(4, list.count);
    EXPECT_STREQ(L"Apple.bmp", PicListName(&list, 0));
    EXPECT_STREQ(L"zebra.gif", PicListName(&list, 3));
    // The current name is found without regard to letter case.
    EXPECT_STREQ(L"kiwi.2bp", PicListStep(&list, L"apple.BMP", 1));
    EXPECT_STREQ(L"Apple.bmp", PicListStep(&list, L"zebra.gif", 1));  // last wraps to first
    EXPECT_STREQ(L"zebra.gif", PicListStep(&list, L"Apple.bmp", -1)); // first wraps to last
    EXPECT_STREQ(L"kiwi.2bp", PicListStep(&list, L"mango.jpg", -1));
    // A name not in the list steps to the first entry going forward and to the last going back.
    EXPECT_STREQ(L"Apple.bmp", PicListStep(&list, L"gone.jpg", 1));
    EXPECT_STREQ(L"zebra.gif", PicListStep(&list, L"gone.jpg", -1));
}

TEST(PictureStep, ListKeepsItsLimits) {
    static PicNameList list;
    PicListClear(&list);
    int added = 0;
    for (int i = 0; i < 700; i++)
        added += PicListAdd(&list, L"a.gif");
    EXPECT_EQ(512, added); // 512 names of 6 characters fill it exactly
    PicListClear(&list);
    wchar_t name[32];
    added = 0;
    for (int i = 0; i < 700; i++) {
        swprintf(name, 32, L"p%03d.jpg", i);
        added += PicListAdd(&list, name);
    }
    // Each name takes 8 characters and its terminator; 341 * 9 = 3069 leaves 3, too few for
    // another.
    EXPECT_EQ(341, added); // the 6,144 bytes (3,072 characters) end it first: 341 x 9
    PicListClear(&list);
    wchar_t longName[200];
    wmemset(longName, L'x', 190);
    wcscpy(longName + 190, L".bmp");
    added = 0;
    for (int i = 0; i < 40; i++)
        added += PicListAdd(&list, longName);
    // 190 + 4 + 1 = 195 characters each: 15 take 2925, and a sixteenth would need 3120.
    EXPECT_EQ(15, added); // 15 names of 195 characters
    EXPECT_LE(list.used, 3072);
}

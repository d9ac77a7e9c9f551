// What the desktop draws, read back from screenshots: the wallpaper (from file, from the
// archive, the built-in tile), centred 25 pixels higher while the tool control is shown,
// the icons in their squares, and ".ico" overrides from the "Icons" folder.
#include "desk_fixture.h"
#include <vector>

using desk::Desktop;

// A 24-bit bitmap file of one colour.
static std::string SolidBmp(int w, int h, COLORREF c) {
    int row = (w * 3 + 3) & ~3;
    std::string f(54 + row * h, '\0');
    auto put32 = [&](size_t at, unsigned long v) {
        for (int i = 0; i < 4; i++)
            f[at + i] = (char)((v >> (8 * i)) & 0xFF);
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, (unsigned long)f.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            size_t at = 54 + y * row + x * 3;
            f[at] = (char)GetBValue(c);
            f[at + 1] = (char)GetGValue(c);
            f[at + 2] = (char)GetRValue(c);
        }
    return f;
}

static const COLORREF kRed = RGB(248, 0, 0);

static COLORREF Pixel(int x, int y) {
    return wt::ScreenPixel(x, y) & 0xFFFFFF;
}

// The screen has 16 bits a pixel: colours come back within a step of 8 in each channel.
static bool Near(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}
#define EXPECT_NEAR_COLOUR(expected, actual)                                                       \
    EXPECT_TRUE(Near(expected, actual)) << std::hex << (actual)
#define EXPECT_FAR_COLOUR(expected, actual)                                                        \
    EXPECT_FALSE(Near(expected, actual)) << std::hex << (actual)

struct CentreCase {
    unsigned short toolFlags; // settings word 26
    int top, bottom;          // rows of the 100 x 100 picture on the screen
};

TEST(DeskPaint, ASmallWallpaperIsCentredAndLiftedWhileTheToolControlShows) {
    const CentreCase cases[] = {{0, 85, 184}, {1, 110, 209}};
    for (const CentreCase &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\red.bmp", SolidBmp(100, 100, kRed)));
        wt::RegWriteString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szWallPaper",
                           L"\\My Documents\\red.bmp");
        desk::StoreSettings({{26, c.toolFlags}});
        Desktop d;
        ASSERT_TRUE(d.Start());
        d.Settle();
        EXPECT_TRUE(desk::WaitSteady());
        EXPECT_NEAR_COLOUR(kRed, Pixel(120, c.bottom)) << c.toolFlags;
        EXPECT_FAR_COLOUR(kRed, Pixel(120, c.bottom + 1)) << c.toolFlags;
        EXPECT_NEAR_COLOUR(kRed, Pixel(70, 170)) << c.toolFlags;
        EXPECT_FAR_COLOUR(kRed, Pixel(69, 170)) << c.toolFlags;
        EXPECT_NEAR_COLOUR(kRed, Pixel(169, 170)) << c.toolFlags;
        EXPECT_FAR_COLOUR(kRed, Pixel(170, 170)) << c.toolFlags;
        EXPECT_EQ(0u, d.Close());
    }
}

TEST(DeskPaint, TheDesktopShowsTheArchiveWallpaperIconsAndTheToolControl) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    ASSERT_TRUE(wt::Screenshot(L"\\desk.bmp"));
    // The archive's picture (200 x 160) is centred 25 pixels up: its moon at (150, 40).
    EXPECT_NEAR_COLOUR(RGB(248, 224, 160), Pixel(20 + 150, 55 + 40));
    // The Tasks icon: a white window inside its square; its corner lets the picture through.
    POINT tasks = d.Position(0);
    EXPECT_NEAR_COLOUR(RGB(255, 255, 255), Pixel(tasks.x + 5, tasks.y + 9));
    EXPECT_FAR_COLOUR(RGB(255, 255, 255), Pixel(tasks.x + 30, tasks.y + 1));
    // The tool control sits at the bottom edge.
    RECT tool;
    ASSERT_TRUE(d.tool != NULL);
    GetWindowRect(d.tool, &tool);
    EXPECT_EQ(320, tool.bottom);
    EXPECT_EQ(295, tool.top);
}

TEST(DeskPaint, WithoutAnyPictureTheBuiltInTileIsTiledButTheSettingStays) {
    ASSERT_TRUE(DeleteFileW(wt::SuitePath(L"Marlin.zip").c_str()));
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    const COLORREF tile = RGB(0, 128, 128);
    EXPECT_NEAR_COLOUR(tile, Pixel(230, 250));
    EXPECT_NEAR_COLOUR(tile, Pixel(1, 200));
    EXPECT_EQ(0u, d.Close());
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(0, s.Word(8) & 0x20); // still centred
}

TEST(DeskPaint, ADamagedArchivePictureIsRefusedForTheBuiltInTile) {
    std::string bmp = SolidBmp(100, 100, kRed);
    const struct {
        const char *what;
        size_t at;
        std::string bytes;
        size_t keep;
    } cases[] = {
        {"rows cut short", 0, "", 54 + 300 * 50},
        {"taller than its rows", 22, std::string("\x00\x10\x00\x00", 4), 0},
        {"pixels beyond the file", 10, std::string("\x00\x00\x10\x00", 4), 0},
        {"not a bitmap", 0, "XX", 0},
    };
    for (const auto &c : cases) {
        std::string bad = bmp;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        if (c.keep)
            bad.resize(c.keep);
        ASSERT_TRUE(desk::WriteArchive(L"Marlin.bmp", bad)) << c.what;
        Desktop d;
        ASSERT_TRUE(d.Start()) << c.what;
        d.Settle();
        EXPECT_TRUE(desk::WaitSteady());
        EXPECT_NEAR_COLOUR(RGB(0, 128, 128), Pixel(230, 250)) << c.what;
        EXPECT_FAR_COLOUR(kRed, Pixel(120, 150)) << c.what;
        EXPECT_EQ(0u, d.Close()) << c.what;
    }
    ASSERT_TRUE(desk::WriteArchive(L"Marlin.bmp", bmp));
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_NEAR_COLOUR(kRed, Pixel(120, 150)); // the sound picture is used
}

// An icon file with one 32 x 32 image of one colour (8 bits, all pixels opaque).
static std::string SolidIco(COLORREF c, unsigned long imageOffset = 22) {
    std::string img(40 + 1024 + 1024 + 128, '\0');
    img[0] = 40;
    img[4] = 32;
    img[8] = 64;
    img[12] = 1;
    img[14] = 8;
    img[40] = (char)GetBValue(c);
    img[41] = (char)GetGValue(c);
    img[42] = (char)GetRValue(c);
    std::string f(6 + 16, '\0');
    f[2] = 1;
    f[4] = 1;
    f[6] = 32;
    f[7] = 32;
    f[10] = 1;
    f[12] = 8;
    unsigned long size = (unsigned long)img.size();
    for (int i = 0; i < 4; i++) {
        f[14 + i] = (char)((size >> (8 * i)) & 0xFF);
        f[18 + i] = (char)((imageOffset >> (8 * i)) & 0xFF);
    }
    return f + img;
}

TEST(DeskPaint, AnIconFileInIconsReplacesABuiltInIconAndADamagedOneIsIgnored) {
    const COLORREF green = RGB(0, 200, 0);
    CreateDirectoryW(wt::SuitePath(L"Icons").c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Icons\\Clock.ico"), SolidIco(green)));
    ASSERT_TRUE(
        wt::WriteFileBytes(wt::SuitePath(L"Icons\\Tasks.ico"), SolidIco(green, 0x7FFFFFF0)));
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    POINT clock = d.Position(d.Find(L"Clock"));
    EXPECT_NEAR_COLOUR(green, Pixel(clock.x + 16, clock.y + 16));
    POINT tasks = d.Position(0);
    EXPECT_NEAR_COLOUR(RGB(255, 255, 255), Pixel(tasks.x + 5, tasks.y + 9)); // the built-in icon
}

TEST(DeskPaint, AutoRotateTurnsTheArchivePictureAQuarter) {
    desk::StoreSettings({{54, 0xFE00 | 1}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    // 200 x 160 turned anticlockwise is 160 x 200 at (40, 35): the moon at (150, 40) moves
    // to (40, 49) of the turned picture.
    EXPECT_NEAR_COLOUR(RGB(248, 224, 160), Pixel(40 + 40, 35 + 49));
    EXPECT_FAR_COLOUR(RGB(248, 224, 160), Pixel(20 + 150, 55 + 40));
}

TEST(DeskPaint, AFolderShowsItsOwnWallpaperAndTheRootTheCommonOne) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\red.bmp", SolidBmp(100, 100, kRed)));
    desk::AddFolder(L"Pics", L"\\My Documents\\red.bmp");
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock|Pics", desk::Labels(d));
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_FAR_COLOUR(kRed, Pixel(120, 184));
    d.TapItem(d.Find(L"Pics"));
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_EQ(L"Parent", desk::Labels(d));
    EXPECT_NEAR_COLOUR(kRed, Pixel(120, 184));
    d.TapItem(0);
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_FAR_COLOUR(kRed, Pixel(120, 184));
}

// A stored button image: a 32 x 32, 8-bit header, colour 0 of its palette the given colour,
// every pixel colour 0 and opaque.
static std::string StoredImage(COLORREF c) {
    std::string image(40 + 1024 + 1024, '\0');
    image[0] = 40;
    image[4] = 32;
    image[8] = 32;
    image[12] = 1;
    image[14] = 8;
    image[40] = (char)GetBValue(c);
    image[41] = (char)GetGValue(c);
    image[42] = (char)GetRValue(c);
    return image;
}

// The stored header is read as the button file lays it out: 40 bytes, an uncompressed
// picture and a palette of at most 256 colours, whatever its other fields say.
TEST(DeskPaint, AStoredImageShowsWhateverTheOtherFieldsOfItsHeaderSay) {
    const COLORREF green = RGB(0, 200, 0);
    const struct {
        const char *what;
        size_t at;
        unsigned long value;
    } cases[] = {
        {"sound", 0, 40},
        {"header size past the record", 0, 0x7FFFFFF0},
        {"header size past the palette", 0, 2000},
        {"more colours than a palette holds", 32, 0x7FFFFFFF},
        {"compressed", 16, 1},
    };
    for (const auto &c : cases) {
        std::string image = StoredImage(green);
        for (int i = 0; i < 4; i++)
            image[c.at + i] = (char)((c.value >> (8 * i)) & 0xFF);
        wt::RegDeleteTree(HKEY_CURRENT_USER, desk::kSuiteKey);
        DeleteFileW(wt::SuitePath(L"Marlin.btn").c_str());
        desk::AddButton(L"\\Windows\\notepad.exe", L"", L"Green", image);
        Desktop d;
        ASSERT_TRUE(d.Start()) << c.what;
        d.Settle();
        EXPECT_TRUE(desk::WaitSteady());
        int item = d.Find(L"Green");
        ASSERT_GE(item, 0) << c.what;
        POINT p = d.Position(item);
        EXPECT_NEAR_COLOUR(green, Pixel(p.x + 16, p.y + 16)) << c.what;
        EXPECT_EQ(0u, d.Close()) << c.what;
    }
}

// The pixels of the top of an item's icon, where the full bin shows its papers.
static std::vector<COLORREF> IconTop(const Desktop &d, const wchar_t *label) {
    std::vector<COLORREF> pixels;
    POINT p = d.Position(d.Find(label));
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 40; x++)
            pixels.push_back(Pixel(p.x + x, p.y + y));
    return pixels;
}

static int Differences(const std::vector<COLORREF> &a, const std::vector<COLORREF> &b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        n += !Near(a[i], b[i]);
    return n;
}

TEST(DeskPaint, TheRecycleBinLooksFullWhileItHoldsAnItem) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    std::vector<COLORREF> empty = IconTop(d, L"Recycle");
    d.Command(1138);
    d.TapItem(d.Find(L"Clock"));
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    ASSERT_EQ(L"Tasks|Explorer|Control Panel|Recycle", desk::Labels(d));
    EXPECT_GT(Differences(empty, IconTop(d, L"Recycle")), 10);
    d.Command(1156);
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    ASSERT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    EXPECT_EQ(0, Differences(empty, IconTop(d, L"Recycle")));
}

// Items far below the screen show their own images once they are scrolled into view, and
// the ones shown at the start still show theirs when the list is scrolled back.
TEST(DeskPaint, ItemsScrolledIntoViewShowTheirOwnImages) {
    const int kButtons = 30;
    auto colour = [](int k) { return RGB(32 * (k % 8), 64 * (k / 8), 200); };
    auto name = [](int k) { return L"B" + std::to_wstring(k); };
    for (int k = 0; k < kButtons; k++)
        desk::AddButton(L"\\Windows\\notepad.exe", L"", name(k).c_str(), StoredImage(colour(k)));
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    RECT list;
    GetClientRect(d.list, &list);
    auto checkShown = [&](int from, int to) {
        int checked = 0;
        for (int k = from; k < to; k++) {
            int item = d.Find(name(k));
            ASSERT_GE(item, 0) << k;
            POINT p = d.Position(item);
            if (p.y < 0 || p.y + 32 > list.bottom)
                continue; // not on the screen
            EXPECT_NEAR_COLOUR(colour(k), Pixel(p.x + 16, p.y + 16)) << k;
            checked++;
        }
        EXPECT_GE(checked, 3) << from;
    };
    checkShown(0, 6);
    SendMessageW(d.list, LVM_ENSUREVISIBLE, d.ItemCount() - 1, FALSE);
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    ASSERT_LT(d.Position(0).y + 32, 0) << "the list did not scroll";
    checkShown(kButtons - 6, kButtons);
    SendMessageW(d.list, LVM_ENSUREVISIBLE, 0, FALSE);
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    checkShown(0, 6);
    EXPECT_EQ(0u, d.Close());
}

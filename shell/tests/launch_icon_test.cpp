// The icon capture into a button descriptor: a program's own icon with its transparent parts
// in the mask, a file with nothing but a small icon, files without a usable icon, and the
// special icons of known files.
#include "launch_fixture.h"
#include "nlsbind.h"
#include <string.h>

namespace {

// An icon file of one or two images, each 8 bits with a 256-colour table: pixel(x, y)
// gives the colour index (0 black, 1 red) or -1 for transparent.
typedef int (*PixelFn)(int x, int y, int size);

std::string IconImage(int size, PixelFn pixel) {
    std::string b;
    auto u32 = [&](uint32_t v) { b.append((const char *)&v, 4); };
    auto u16 = [&](uint16_t v) { b.append((const char *)&v, 2); };
    int maskRow = ((size + 31) / 32) * 4;
    u32(40);
    u32(size);
    u32(size * 2);
    u16(1);
    u16(8);
    u32(0);
    u32(size * size + maskRow * size);
    u32(0);
    u32(0);
    u32(256);
    u32(0);
    for (int i = 0; i < 256; i++)
        u32(i == 1 ? 0x00FF0000 : 0); // index 1 is red
    for (int y = size - 1; y >= 0; y--)
        for (int x = 0; x < size; x++)
            b += (char)(pixel(x, y, size) < 0 ? 0 : pixel(x, y, size));
    for (int y = size - 1; y >= 0; y--) {
        std::string row(maskRow, '\0');
        for (int x = 0; x < size; x++)
            if (pixel(x, y, size) < 0)
                row[x / 8] |= (char)(0x80 >> (x % 8));
        b += row;
    }
    return b;
}

std::string IconFile(const std::vector<std::pair<int, PixelFn>> &images) {
    std::string head, body;
    auto u16 = [&](uint16_t v) { head.append((const char *)&v, 2); };
    auto u32 = [&](uint32_t v) { head.append((const char *)&v, 4); };
    u16(0);
    u16(1);
    u16((uint16_t)images.size());
    uint32_t offset = 6 + 16 * (uint32_t)images.size();
    std::vector<std::string> blobs;
    for (const auto &im : images)
        blobs.push_back(IconImage(im.first, im.second));
    for (size_t i = 0; i < images.size(); i++) {
        head += (char)images[i].first;
        head += (char)images[i].first;
        head += '\0';
        head += '\0';
        u16(1);
        u16(8);
        u32((uint32_t)blobs[i].size());
        u32(offset);
        offset += (uint32_t)blobs[i].size();
    }
    for (const auto &b : blobs)
        head += b;
    return head;
}

int LeftHalfRed(int x, int, int size) {
    return x < size / 2 ? 1 : -1;
}
int AllClear(int, int, int) {
    return -1;
}

// Row y (top down) of the descriptor's 1-bit mask, bit x: 1 where transparent.
int MaskBit(const ButtonDescriptor &d, int x, int y) {
    int row = 31 - y; // the mask is stored bottom-up
    return (d.mask[row * 4 + x / 8] >> (7 - x % 8)) & 1;
}

// The colour of pixel (x, y) of a colour descriptor's image, through its own colour table.
COLORREF ImagePixel(const ButtonDescriptor &d, int x, int y) {
    const BITMAPINFOHEADER *h = (const BITMAPINFOHEADER *)d.image;
    const RGBQUAD *table = (const RGBQUAD *)(d.image + h->biSize);
    uint8_t index = d.image[1064 + (31 - y) * 32 + x];
    return RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue);
}

} // namespace

TEST_F(LaunchTest, CaptureOfAProgramIconKeepsItsTransparency) {
    ASSERT_EQ(1, host.colour);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\half.ico",
                                   IconFile({{32, LeftHalfRed}, {16, LeftHalfRed}})));
    ButtonDescriptor d = {};
    HICON icon = CaptureIcon(&d, L"\\My Documents\\half.ico", NULL);
    ASSERT_TRUE(icon != NULL);
    DestroyIcon(icon);
    const BITMAPINFOHEADER *h = (const BITMAPINFOHEADER *)d.image;
    EXPECT_EQ(32, h->biWidth);
    EXPECT_EQ(32, h->biHeight);
    EXPECT_EQ(8, h->biBitCount);
    for (int y : {0, 15, 31}) {
        for (int x : {0, 10, 15, 16, 20, 31}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(x < 16 ? 0 : 1, MaskBit(d, x, y));
            EXPECT_EQ(x < 16 ? RGB(255, 0, 0) : RGB(0, 0, 0), ImagePixel(d, x, y));
        }
    }
}

TEST_F(LaunchTest, GreyDisplaysKeepTwoBitsAPixel) {
    Nls.SetVars(0, &settings);
    host.colour = 0;
    LaunchInit(&host);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\half.ico",
                                   IconFile({{32, LeftHalfRed}, {16, LeftHalfRed}})));
    ButtonDescriptor d = {};
    DestroyIcon(CaptureIcon(&d, L"\\My Documents\\half.ico", NULL));
    for (int y : {0, 15, 31}) {
        for (int x : {0, 13, 15, 16, 18, 31}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            int level = (d.image[(31 - y) * 8 + x / 4] >> ((3 - x % 4) * 2)) & 3;
            EXPECT_EQ(x < 16 ? 1 : 0, level); // red is nearest to the grey 128
            EXPECT_EQ(x < 16 ? 0 : 1, MaskBit(d, x, y));
        }
    }
    for (size_t i = 256; i < sizeof(d.image); i++)
        ASSERT_EQ(0, d.image[i]) << i; // nothing behind the 256 pixel bytes
}

TEST_F(LaunchTest, CaptureOfASmallIconOnlyAndOfFilesWithoutIcons) {
    ButtonDescriptor small = {};
    HICON icon = CaptureIcon(&small, L"\\Windows\\launchsmall.dll", NULL);
    ASSERT_TRUE(icon != NULL);
    DestroyIcon(icon);
    // The small image fills the whole square.
    for (int at : {0, 5, 16, 31}) {
        EXPECT_EQ(RGB(255, 0, 0), ImagePixel(small, at, at)) << at;
        EXPECT_EQ(0, MaskBit(small, at, at)) << at;
    }

    // A program without any icon, and a file that is all transparent, get the unknown icon.
    ButtonDescriptor unknown = {};
    DestroyIcon(CaptureIcon(&unknown, NULL, TestBuiltInIcon(LAUNCH_ICON_UNKNOWN)));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\clear.ico",
                                   IconFile({{32, AllClear}, {16, AllClear}})));
    for (const wchar_t *path : {L"\\Windows\\CtlPnl.exe", L"\\My Documents\\clear.ico"}) {
        ButtonDescriptor d = {};
        gBuiltInAsked.clear();
        HICON got = CaptureIcon(&d, path, NULL);
        EXPECT_EQ(std::vector<int>{LAUNCH_ICON_UNKNOWN}, gBuiltInAsked)
            << std::wstring(path).c_str();
        ASSERT_TRUE(got != NULL) << std::wstring(path).c_str();
        DestroyIcon(got);
        EXPECT_EQ(0, memcmp(unknown.image, d.image, sizeof(d.image))) << std::wstring(path).c_str();
    }
}

TEST_F(LaunchTest, SpecialFilesGetTheirOwnIcons) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\calc.exe", "x"));
    struct {
        const wchar_t *path;
        int icon;
    } cases[] = {
        {L"\\WINDOWS\\OWNER.CPL", LAUNCH_ICON_OWNER},
        {L"\\Windows\\system2.cpl", LAUNCH_ICON_SYSTEM2},
        {L"\\Windows\\stylus.cpl", LAUNCH_ICON_STYLUS},
        {L"\\Windows\\dialing.cpl", LAUNCH_ICON_DIALING},
        {L"<Folder>", LAUNCH_ICON_FOLDER},
        {L"\\My Documents", LAUNCH_ICON_EXPFOLD},
        {L"\\nowhere\\gone.exe", LAUNCH_ICON_EXPFOLD},
        {L"\\Windows\\calc.exe", LAUNCH_ICON_UNKNOWN}, // the calculator's icon is for grey only
    };
    for (const auto &c : cases) {
        ButtonDescriptor got = {}, want = {};
        gBuiltInAsked.clear();
        DestroyIcon(CaptureIcon(&got, c.path, NULL));
        // The stand-ins of some ids look alike in this program: the id asked for tells them apart.
        ASSERT_FALSE(gBuiltInAsked.empty()) << std::wstring(c.path).c_str();
        EXPECT_EQ(c.icon, gBuiltInAsked[0]) << std::wstring(c.path).c_str();
        DestroyIcon(CaptureIcon(&want, NULL, TestBuiltInIcon(c.icon)));
        EXPECT_EQ(0, memcmp(want.image, got.image, sizeof(got.image)))
            << std::wstring(c.path).c_str();
    }
}

// The bitmap exports byte for byte: the suite palette, the icon-image and mask headers, and
// recolouring a bitmap's 3-D greys.
#include "winfixture.h"
#include <string>

namespace {

class Bitmaps : public NlsTest {
  protected:
    // A header with room for 256 colours, every byte preset so untouched bytes show.
    std::string Info() { return std::string(40 + 256 * 4, '\xAA'); }
    void SetColourFlag(BYTE colour) {
        ShellSettings settings = {};
        Nls.SetVars(colour, &settings);
    }
};

DWORD Entry(const std::string &info, int i) {
    return (DWORD)wt::Dword(info, 40 + i * 4);
}

// The fields of an information header, in order.
struct HeaderFields {
    DWORD size, width, height;
    WORD planes, bits;
    DWORD compression, image, xPels, yPels, used, important;
};

void ExpectHeader(const std::string &b, const HeaderFields &h) {
    EXPECT_EQ(h.size, wt::Dword(b, 0));
    EXPECT_EQ(h.width, wt::Dword(b, 4));
    EXPECT_EQ(h.height, wt::Dword(b, 8));
    EXPECT_EQ(h.planes, wt::Word(b, 12));
    EXPECT_EQ(h.bits, wt::Word(b, 14));
    EXPECT_EQ(h.compression, wt::Dword(b, 16));
    EXPECT_EQ(h.image, wt::Dword(b, 20));
    EXPECT_EQ(h.xPels, wt::Dword(b, 24));
    EXPECT_EQ(h.yPels, wt::Dword(b, 28));
    EXPECT_EQ(h.used, wt::Dword(b, 32));
    EXPECT_EQ(h.important, wt::Dword(b, 36));
}

// The CRC-32 (as zip files use it) of a run of bytes.
DWORD Crc32(const std::string &bytes) {
    DWORD crc = 0xFFFFFFFF;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

} // namespace

// Entries as the bytes blue, green, red and the mark (4 for entries 16 to 245).
TEST_F(Bitmaps, SuitePaletteByteForByte) {
    std::string info = Info();
    ASSERT_EQ(1, Nls.SetBmiPal2((BITMAPINFO *)&info[0]));
    EXPECT_EQ(256u, wt::Dword(info, 32));
    EXPECT_EQ(std::string(32, '\xAA'), info.substr(0, 32)); // the rest of the header is kept
    EXPECT_EQ(std::string(4, '\xAA'), info.substr(36, 4));
    struct Spot {
        int index;
        DWORD rgb;
    } spots[] = {
        {0, 0x000000},   {1, 0x800000},   {7, 0xC0C0C0},   {8, 0xC0DCC0},   {9, 0xA6CAF0},
        {15, 0xFFFFFF},  {16, 0x222222},  {22, 0xFF7C80},  {24, 0xD60093},  {28, 0xADA990},
        {31, 0x990000},  {32, 0xCC0000},  {47, 0x669900},  {48, 0x999900},  {63, 0x990033},
        {64, 0xCC0033},  {79, 0x339933},  {95, 0x000066},  {111, 0xCC6666}, {127, 0xFF00CC},
        {128, 0xCC00FF}, {151, 0x66CC66}, {157, 0x66CC99}, {160, 0xFFFF99}, {174, 0x666699},
        {191, 0x33FFCC}, {192, 0x66FF99}, {207, 0x6666CC}, {223, 0x33FFFF}, {233, 0xA50021},
        {239, 0xB2B2B2}, {245, 0xF8F8F8}, {246, 0xFFFBF0}, {247, 0xA0A0A4}, {248, 0x808080},
        {249, 0xFF0000}, {255, 0xFFFFFF},
    };
    for (const Spot &s : spots) {
        DWORD mark = (s.index >= 16 && s.index <= 245) ? 4 : 0;
        // Blue, green, red, mark: read as a little-endian word, 0xMMRRGGBB.
        EXPECT_EQ(s.rgb | (mark << 24), Entry(info, s.index)) << "entry " << s.index;
    }
    for (int i = 0; i < 256; i++)
        EXPECT_EQ((i >= 16 && i <= 245) ? 4 : 0, (unsigned char)info[40 + i * 4 + 3]) << i;
    // All 1024 bytes of the table, worked out from the palette's list of colours.
    EXPECT_EQ(0xDC5BBFBBu, Crc32(info.substr(40, 1024)));
}

TEST_F(Bitmaps, IconHeaderFollowsTheColourFlag) {
    const HeaderFields colour = {40, 32, 32, 1, 8, 0, 1024, 5904, 5904, 256, 256};
    const HeaderFields grey = {40, 32, 32, 1, 2, 0, 256, 5904, 5904, 4, 4};
    for (BYTE flag : {1, 0}) {
        SetColourFlag(flag);
        std::string info = Info();
        ASSERT_EQ(1, Nls.SetBmiHead((BITMAPINFO *)&info[0]));
        ExpectHeader(info, flag ? colour : grey);
        EXPECT_EQ(0x00000000u, Entry(info, 0));
        EXPECT_EQ(0x80808080u, Entry(info, 1));
        EXPECT_EQ(0xC0C0C0C0u, Entry(info, 2));
        EXPECT_EQ(0xFFFFFFFFu, Entry(info, 3));
        EXPECT_EQ(std::string(252 * 4, '\xAA'), info.substr(40 + 16)); // left to the caller
    }
}

TEST_F(Bitmaps, MaskHeader) {
    std::string info = Info();
    ASSERT_EQ(1, Nls.SetBmiHeadM((BITMAPINFO *)&info[0]));
    ExpectHeader(info, {40, 32, 32, 1, 1, 0, 128, 4200, 4200, 2, 2});
    EXPECT_EQ(0x00000000u, Entry(info, 0));
    EXPECT_EQ(0x00FFFFFFu, Entry(info, 1));
    EXPECT_EQ(std::string(254 * 4, '\xAA'), info.substr(40 + 8));
}

namespace {

// An 8-bit bitmap whose pixels 0 to 4 use the four 3-D greys and one other colour.
HBITMAP GreyBitmap() {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[256];
    } bi = {};
    bi.h.biSize = sizeof(bi.h);
    bi.h.biWidth = 5;
    bi.h.biHeight = 1;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 8;
    const BYTE greys[5] = {0x40, 0x80, 0xC0, 0xF0, 0x10};
    for (int i = 0; i < 5; i++)
        bi.c[i] = {greys[i], greys[i], (BYTE)(i == 4 ? 0x20 : greys[i]), 0};
    void *bits = NULL;
    HBITMAP bm = CreateDIBSection(NULL, (BITMAPINFO *)&bi, DIB_RGB_COLORS, &bits, NULL, 0);
    for (int i = 0; i < 5; i++)
        ((BYTE *)bits)[i] = (BYTE)i;
    return bm;
}

COLORREF PixelOf(HBITMAP bm, int x) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 5;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    DWORD px[5] = {};
    HDC dc = GetDC(NULL);
    GetDIBits(dc, bm, 0, 1, px, &bi, DIB_RGB_COLORS);
    ReleaseDC(NULL, dc);
    DWORD p = px[x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

} // namespace

// Colours that survive the device's 16-bit screen exactly.
TEST_F(Bitmaps, SysColRecoloursTheThreeDGreys) {
    int elements[4] = {COLOR_3DDKSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_3DLIGHT};
    COLORREF colours[4] = {RGB(0xFF, 0x00, 0x00), RGB(0x00, 0xFF, 0x00), RGB(0x00, 0x00, 0xFF),
                           RGB(0xFF, 0xFF, 0x00)};
    ASSERT_TRUE(SetSysColors(4, elements, colours));
    HBITMAP bm = GreyBitmap();
    HBITMAP before = bm;
    ASSERT_EQ(1, Nls.SetBmpToSysCol(&bm));
    EXPECT_NE(before, bm);
    BITMAP info;
    EXPECT_EQ(0, GetObjectW(before, sizeof(info), &info)); // the old bitmap is deleted
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(colours[i], PixelOf(bm, i)) << i;
    EXPECT_EQ(RGB(0x20, 0x10, 0x10), PixelOf(bm, 4) & 0xF8F8F8);
    DeleteObject(bm);

    // The colours were read at the first call: a later change is not seen.
    COLORREF other[4] = {0, 0, 0, 0};
    SetSysColors(4, elements, other);
    bm = GreyBitmap();
    ASSERT_EQ(1, Nls.SetBmpToSysCol(&bm));
    EXPECT_EQ(colours[2], PixelOf(bm, 2));
    DeleteObject(bm);
}

TEST_F(Bitmaps, SysColLeavesDeepBitmapsAlone) {
    HDC dc = GetDC(NULL);
    HBITMAP deep = CreateCompatibleBitmap(dc, 4, 4); // the 16-bit screen's
    ReleaseDC(NULL, dc);
    HBITMAP kept = deep;
    EXPECT_EQ(0, Nls.SetBmpToSysCol(&deep));
    EXPECT_EQ(kept, deep);
    BITMAP info;
    EXPECT_NE(0, GetObjectW(deep, sizeof(info), &info));
    DeleteObject(deep);
}

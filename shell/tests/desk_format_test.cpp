// The byte formats the desktop reads: icon files (the image chosen, and damaged directories
// refused) and the tips file (the tip chosen stays inside the bytes read).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "icofile.h"
#include "tipfile.h"
#include "listimage.h"

struct IcoEntry {
    int side, colours, bits;
};

// An icon file whose entries are sound bitmap images of the given sizes.
static std::string MakeIco(const std::vector<IcoEntry> &entries) {
    std::string dir(6 + 16 * entries.size(), '\0'), images;
    dir[2] = 1;
    dir[4] = (char)entries.size();
    for (size_t i = 0; i < entries.size(); i++) {
        const IcoEntry &e = entries[i];
        int table = e.bits <= 8 ? (1 << e.bits) : 0;
        int xorRow = ((e.side * e.bits + 31) / 32) * 4, andRow = ((e.side + 31) / 32) * 4;
        std::string img(40 + 4 * table + (xorRow + andRow) * e.side, '\0');
        img[0] = 40;
        img[4] = (char)e.side;
        img[8] = (char)(2 * e.side);
        img[12] = 1;
        img[14] = (char)e.bits;
        char *d = &dir[6 + 16 * i];
        d[0] = (char)e.side;
        d[1] = (char)e.side;
        d[2] = (char)(e.colours & 0xFF);
        d[4] = 1;
        d[6] = (char)e.bits;
        unsigned size = (unsigned)img.size(), at = (unsigned)(dir.size() + images.size());
        memcpy(d + 8, &size, 4);
        memcpy(d + 12, &at, 4);
        images += img;
    }
    return dir + images;
}

static int Chosen(const std::string &f, int colour) {
    IcoImage img;
    if (!IcoChooseImage((const uint8_t *)f.data(), f.size(), colour, &img))
        return -1;
    for (int i = 0;; i++)
        if (6 + 16 * i + 16 <= (int)f.size() &&
            memcmp(&img.offset, f.data() + 6 + 16 * i + 12, 4) == 0)
            return i;
}

TEST(DeskFormat, IconFilesGiveThe32PixelImageTheDisplayWants) {
    // 16 px 256 colours, 32 px 16 colours, 32 px 256 colours (0), 32 px 4 colours (2 bits).
    std::string f = MakeIco({{16, 0, 8}, {32, 16, 4}, {32, 0, 8}, {32, 4, 2}});
    EXPECT_EQ(2, Chosen(f, 1)); // most colours; 0 counts as 256
    EXPECT_EQ(3, Chosen(f, 0)); // grey displays: the last with 4 colours
    EXPECT_EQ(1, Chosen(MakeIco({{16, 0, 8}, {32, 16, 4}}), 0));  // else the first 32 px one
    EXPECT_EQ(0, Chosen(MakeIco({{32, 16, 4}, {32, 16, 4}}), 1)); // ties keep the earlier
    EXPECT_EQ(-1, Chosen(MakeIco({{16, 0, 8}, {48, 0, 8}}), 1));  // no 32 px image
}

TEST(DeskFormat, DamagedIconFilesAreRefused) {
    std::string good = MakeIco({{32, 0, 8}});
    struct Damage {
        const char *what;
        size_t at;
        std::string bytes;
    };
    const Damage cases[] = {
        {"count beyond the file", 4, std::string("\xFF\x00", 2)},
        {"no entries", 4, std::string("\x00\x00", 2)},
        {"offset past the end", 6 + 12, std::string("\xF0\xFF\xFF\x7F", 4)},
        {"size past the end", 6 + 8, std::string("\x00\x00\x01\x00", 4)},
        {"offset and size wrap around", 6 + 8, std::string("\xF0\xFF\xFF\xFF", 4)},
        {"header claims more rows", 22 + 8, std::string("\x00\x01", 2)},
        {"odd bit count", 22 + 14, std::string("\x07", 1)},
        {"not an icon file", 2, std::string("\x02", 1)},
    };
    ASSERT_EQ(0, Chosen(good, 1));
    for (const Damage &c : cases) {
        std::string f = good;
        f.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_EQ(-1, Chosen(f, 1)) << c.what;
    }
    EXPECT_EQ(-1, Chosen(good.substr(0, good.size() - 1), 1)) << "cut short";
    EXPECT_EQ(-1, Chosen(good.substr(0, 5), 1)) << "header cut short";
}

static std::string Tip(const std::string &text, unsigned r) {
    size_t start, length;
    if (!TipChoose((const unsigned char *)text.data(), text.size(), r, &start, &length))
        return "<none>";
    EXPECT_LE(start + length, text.size());
    return text.substr(start, length);
}

TEST(DeskFormat, TheTipIsTheTextAroundTheChosenByte) {
    std::string tips("first\0second tip\0third\0", 23);
    EXPECT_EQ("first", Tip(tips, 0));
    EXPECT_EQ("second tip", Tip(tips, 32767 * 8 / 23));
    EXPECT_EQ("third", Tip(tips, 32767 * 20 / 23));
    EXPECT_EQ("third", Tip(tips, 32767)); // the last NUL ends the last tip
}

TEST(DeskFormat, TipsStayInsideTheBytesRead) {
    EXPECT_EQ("no terminator at all", Tip("no terminator at all", 30000));
    std::string cut("a tip\0a tip cut sho", 19);
    EXPECT_EQ("a tip cut sho", Tip(cut, 32767));
    EXPECT_EQ("<none>", Tip(std::string("\0\0\0", 3), 100));
    EXPECT_EQ("<none>", Tip("", 5));
    for (unsigned r = 0; r <= 32767; r += 997)
        EXPECT_NE("<none>", Tip(std::string("x\0\0y", 4), r));
}

// The pixels of an icon drawn onto grey.
static std::vector<DWORD> DrawnPixels(HICON icon) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 32;
    info.bmiHeader.biHeight = -32;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = NULL;
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bmp = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    std::vector<DWORD> pixels;
    if (bmp && bits) {
        HGDIOBJ old = SelectObject(dc, bmp);
        for (int i = 0; i < 32 * 32; i++)
            ((DWORD *)bits)[i] = 0x808080;
        DrawIconEx(dc, 0, 0, icon, 32, 32, 0, NULL, DI_NORMAL);
        GdiFlush();
        pixels.assign((DWORD *)bits, (DWORD *)bits + 32 * 32);
        SelectObject(dc, old);
        DeleteObject(bmp);
    }
    DeleteDC(dc);
    return pixels;
}

// An image of the list as an icon of its own, drawn.
static std::vector<DWORD> DrawnImage(HIMAGELIST images, int index) {
    HICON icon = ImageList_GetIcon(images, index, ILD_NORMAL);
    std::vector<DWORD> pixels = DrawnPixels(icon);
    if (icon)
        DestroyIcon(icon);
    return pixels;
}

// Every item has its own place in the image list. An icon that cannot be put there leaves
// its item without an image; the other items keep the images put there for them, not their
// neighbours'.
TEST(DeskFormat, AnIconThatCannotBePutInPlaceShiftsNoOtherItemsImage) {
    HIMAGELIST images = ImageList_Create(32, 32, ILC_MASK | ILC_COLOR24, 3, 3);
    ASSERT_TRUE(images != NULL);
    ASSERT_TRUE(ImageList_SetImageCount(images, 3));
    HICON first = LoadIconW(NULL, (LPCWSTR)IDI_APPLICATION);
    HICON third = LoadIconW(NULL, (LPCWSTR)IDI_QUESTION);
    EXPECT_EQ(2, SetItemImage(images, 2, third));
    EXPECT_EQ(I_IMAGENONE, SetItemImage(images, 1, NULL));
    EXPECT_EQ(0, SetItemImage(images, 0, first));
    EXPECT_EQ(3, ImageList_GetImageCount(images));
    EXPECT_EQ(I_IMAGENONE, SetItemImage(images, 3, third)); // no place for a fourth item
    EXPECT_EQ(I_IMAGENONE, SetItemImage(images, -1, third));
    EXPECT_EQ(3, ImageList_GetImageCount(images));
    EXPECT_EQ(I_IMAGENONE, SetItemImage(NULL, 0, third));
    // Places 0 and 2 show the icons put there, drawn as the icons themselves draw.
    const struct {
        int index;
        HICON icon;
    } shown[] = {{0, first}, {2, third}};
    for (const auto &c : shown) {
        EXPECT_EQ(DrawnPixels(c.icon), DrawnImage(images, c.index)) << c.index;
    }
    EXPECT_NE(DrawnPixels(first), DrawnPixels(third));
    ImageList_Destroy(images);
}

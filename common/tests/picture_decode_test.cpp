// Decoding real pictures made by ImageMagick (GIF, PNG, JPEG of every kind, bitmap files of
// every depth and row order, the 2-bit ".2bp"), compared pixel by pixel with ImageMagick's
// own decoding; the decompressor's record, depths, limits and progress; and damaged files.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "picture.h"
#include "imgdecmp.h"
#include "shloaddib.h"
#include "fixturedir.h"
#include "picture_pixels.h"
#include <string>

namespace {

// Runs picture decoding by two routes and compares the results with reference pixels or expected
// failures. PicLoadFile takes a file name and covers the whole path from file to bitmap.
// DecodeBytes calls the decompressor's exported function directly, with FeedData handing out bytes
// from a Feed and NoteProgress recording its reports, so a test can watch or cut short the flow of
// data. Rgb and MaxDifference turn a bitmap into bytes and into one worst error. DibLoadBytes is
// checked as well, on copies of damaged files placed right before an inaccessible page.
std::wstring Fixture(const std::wstring &name) {
    return PIC_FIXTURE_DIR + name;
}

// The bitmap's pixels as top-down red, green, blue bytes.
std::string Rgb(HBITMAP bitmap, int *w, int *h) {
    std::string rgb;
    for (uint32_t p : BitmapPixels(bitmap, w, h))
        rgb += {(char)(p >> 16), (char)(p >> 8), (char)p};
    return rgb;
}

int MaxDifference(const std::string &a, const std::string &b) {
    // Two bytes differ by at most 255, so 256 marks a size mismatch that no tolerance used here
    // can hide.
    int worst = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        worst = std::max(worst, abs((unsigned char)a[i] - (unsigned char)b[i]));
    return worst;
}

// Looks the function up by its ordinal, 1, and gives 0 if the library does not load. The library
// handle is not freed, so the function stays loaded after the return.
ImageDecodeFunc Decoder() {
    HMODULE library = LoadLibraryW(L"imgdecmp.dll");
    return library ? (ImageDecodeFunc)(void *)GetProcAddress(library, MAKEINTRESOURCEA(1)) : 0;
}

// A data callback over a byte string, noting what the decoder asked for and got.
struct Feed {
    std::string data;
    size_t at = 0;
    DWORD largestAsk = 0;
    // The number of calls to serve before answering 0. The default of -1 only moves further from 0
    // as it is counted down, so it sets no limit.
    int stopAfter = -1;
};
// Shared by all decodes through DecodeBytes and only ever added to there, so a test that looks at
// it must clear it first.
std::vector<DWORD> g_progress;

DWORD CALLBACK FeedData(LPSTR buffer, DWORD want, LPARAM user) {
    Feed *f = (Feed *)user;
    f->largestAsk = std::max(f->largestAsk, want);
    if (f->stopAfter == 0)
        return 0;
    f->stopAfter--;
    // At the end of the data this becomes 0, which tells the decoder that nothing is left.
    size_t n = std::min<size_t>(want, f->data.size() - f->at);
    memcpy(buffer, f->data.data() + f->at, n);
    f->at += n;
    return (DWORD)n;
}

DWORD CALLBACK NoteProgress(DWORD bytes) {
    g_progress.push_back(bytes);
    return bytes;
}

// Fills the decoder's record and makes one call, giving back its status. The feed travels as the
// user value and comes back to FeedData, where its position moves on, so a new decode needs a
// fresh Feed. The size is a parameter so that a wrong record size can be tried. Decoder() must not
// be null here.
HRESULT DecodeBytes(Feed *feed, int depth, int maxW, int maxH, HBITMAP *bitmap, DWORD size = 60) {
    static BYTE buffer[4096];
    ImageDecodeInfo info = {};
    info.size = size;
    info.buffer = buffer;
    info.bufferSize = sizeof(buffer);
    info.bitmapOut = bitmap;
    info.bitDepth = depth;
    info.user = (LPARAM)feed;
    info.scale = 100;
    info.maxWidth = maxW;
    info.maxHeight = maxH;
    info.getData = FeedData;
    info.progress = NoteProgress;
    info.transparent = IMAGE_NO_TRANSPARENT_OVERRIDE;
    *bitmap = NULL;
    return Decoder()(&info);
}

// A copy of the bytes that ends where an inaccessible page begins: a read past its end
// faults at once.
struct GuardedBytes {
    BYTE *base = nullptr;
    const BYTE *data = nullptr;
    explicit GuardedBytes(const std::string &bytes) {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        // Rounds the size up to whole pages: with 4096-byte pages, 10 bytes take one page. No
        // bytes take none, and data then points straight at the inaccessible page.
        size_t page = si.dwPageSize, body = (bytes.size() + page - 1) / page * page;
        base = (BYTE *)VirtualAlloc(nullptr, body + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD old = 0;
        VirtualProtect(base + body, page, PAGE_NOACCESS, &old);
        // The copy is pushed to the end of its pages, so that its last byte touches the barrier;
        // its start is therefore usually not aligned.
        BYTE *at = base + body - bytes.size();
        memcpy(at, bytes.data(), bytes.size());
        data = at;
    }
    // MEM_RELEASE requires a size of 0 and frees the whole reservation, the inaccessible page
    // included.
    ~GuardedBytes() { VirtualFree(base, 0, MEM_RELEASE); }
};

std::string HostBytes(const std::wstring &name) {
    std::string bytes;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(wt::ReadFileBytes(Fixture(name), &bytes)) << std::string(name.begin(), name.end());
    return bytes;
}

} // namespace

TEST(PictureDecode, MatchesImageMagickPixelForPixel) {
    struct {
        const wchar_t *file, *reference;
        // The largest difference allowed in any colour byte. Lossless formats must match exactly;
        // JPEG decoders may round and interpolate colour differently, so those files get 12.
        int tolerance;
    } cases[] = {
        {L"rose.gif", L"rose.gif.rgb", 0},         {L"rose.png", L"rose.png.rgb", 0},
        {L"base.jpg", L"base.jpg.rgb", 12},        {L"progressive.jpg", L"progressive.jpg.rgb", 12},
        {L"exif.jpg", L"exif.jpg.rgb", 12},        {L"dri.jpg", L"dri.jpg.rgb", 12},
        {L"rgb24_bu.bmp", L"rgb24_bu.bmp.rgb", 0}, {L"rgb24_td.bmp", L"rgb24_td.bmp.rgb", 0},
        {L"pal8_bu.bmp", L"pal8_bu.bmp.rgb", 0},   {L"pal8_td.bmp", L"pal8_td.bmp.rgb", 0},
        {L"pal4_bu.bmp", L"pal4_bu.bmp.rgb", 0},   {L"pal4_td.bmp", L"pal4_td.bmp.rgb", 0},
        {L"pal1_bu.bmp", L"pal1_bu.bmp.rgb", 0},   {L"pal1_td.bmp", L"pal1_td.bmp.rgb", 0},
        {L"grey.2bp", L"grey4.bmp.rgb", 0}, // its 4-bit twin, which ImageMagick reads
    };
    for (auto &c : cases) {
        std::string name(c.file, c.file + wcslen(c.file));
        // Starts as 1 so that the 0 expected below must have been written by the loader.
        LONG status = 1;
        HBITMAP bitmap = PicLoadFile(Fixture(c.file).c_str(), 24, NULL, NULL, &status);
        ASSERT_NE(nullptr, bitmap) << name << " status " << std::hex << status;
        EXPECT_EQ(0, status) << name;
        int w = 0, h = 0;
        std::string rgb = Rgb(bitmap, &w, &h);
        EXPECT_EQ(70, w) << name;
        EXPECT_EQ(46, h) << name;
        int difference = MaxDifference(HostBytes(c.reference), rgb);
        EXPECT_LE(difference, c.tolerance) << name;
        DeleteObject(bitmap);
    }
}

TEST(PictureDecode, TwoBitPicturesAreWidenedWithTheirGreys) {
    HBITMAP bitmap = PicLoadFile(Fixture(L"grey.2bp").c_str(), 24, NULL, NULL, NULL);
    ASSERT_NE(nullptr, bitmap);
    DIBSECTION dib;
    ASSERT_EQ((int)sizeof(dib), GetObjectW(bitmap, sizeof(dib), &dib));
    // The call asks for 24 bits, yet the bitmap has 4: the 2-bit file is widened only to the next
    // depth, with its greys in the colour table.
    EXPECT_EQ(4, dib.dsBmih.biBitCount);
    RGBQUAD colors[16];
    HDC dc = CreateCompatibleDC(NULL);
    // GetDIBColorTable reads the table of the bitmap selected into the device context, and the old
    // object has to go back before the context is deleted.
    HGDIOBJ old = SelectObject(dc, bitmap);
    ASSERT_GE(GetDIBColorTable(dc, 0, 16, colors), 4u);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int greys[] = {0, 128, 192, 255};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(greys[i], colors[i].rgbGreen);
    DeleteObject(bitmap);
}

TEST(PictureDecoder, RecordLimitsDepthsAndProgress) {
    ASSERT_NE(nullptr, Decoder());
    Feed wide;
    wide.data = HostBytes(L"wide.jpg");
    HBITMAP bitmap = NULL;
    g_progress.clear();
    ASSERT_EQ(0, DecodeBytes(&wide, 24, 1280, 1024, &bitmap));
    int w = 0, h = 0;
    EXPECT_EQ(24, PicBitmapSize(bitmap, &w, &h));
    EXPECT_EQ(1280, w);
    EXPECT_EQ(320, h);
    DeleteObject(bitmap);
    // The decoder asks for a full buffer at a time, the 4096 bytes that DecodeBytes provides.
    EXPECT_EQ(4096u, wide.largestAsk);
    ASSERT_FALSE(g_progress.empty());
    // Progress is the running total of bytes: it grows with each report and ends at the size of
    // the file.
    EXPECT_EQ(wide.data.size(), g_progress.back());
    for (size_t i = 1; i < g_progress.size(); i++)
        EXPECT_GT(g_progress[i], g_progress[i - 1]);

    struct {
        // The depth asked for and the depth made; only 2 differs, as it is raised to 4.
        int asked, made;
    } depths[] = {{1, 1}, {2, 4}, {4, 4}, {8, 8}, {16, 16}, {24, 24}, {32, 32}};
    for (auto &d : depths) {
        Feed gif;
        gif.data = HostBytes(L"rose.gif");
        ASSERT_EQ(0, DecodeBytes(&gif, d.asked, 300, 30, &bitmap)) << d.asked;
        EXPECT_EQ(d.made, PicBitmapSize(bitmap, &w, &h)) << d.asked;
        // The tighter limit sets the scale: 30 / 46 is smaller than 300 / 70, and 70 * 30 / 46 =
        // 45.65 is rounded to 46.
        EXPECT_EQ(46, w); // 70 x 46 fitted into 300 x 30
        EXPECT_EQ(30, h);
        DeleteObject(bitmap);
    }
}

TEST(PictureDecoder, FailuresAreNegativeWithoutABitmap) {
    HBITMAP bitmap = (HBITMAP)1;
    Feed stop;
    stop.data = HostBytes(L"base.jpg");
    stop.stopAfter = 0;
    EXPECT_LT(DecodeBytes(&stop, 24, 1280, 1024, &bitmap), 0);
    EXPECT_EQ(nullptr, bitmap);
    // The copy still starts at the first byte, because a Feed that is stopped answers before it
    // moves its position.
    Feed part = stop;
    part.stopAfter = 1; // only the first 4096 bytes... of a 2.6 KB file: all of it
    // The one call that is served hands over 200 bytes, and the next gets 0, so the JPEG breaks
    // off early.
    part.data = part.data.substr(0, 200);
    EXPECT_LT(DecodeBytes(&part, 24, 1280, 1024, &bitmap), 0);
    EXPECT_EQ(nullptr, bitmap);
    Feed junk;
    junk.data = std::string(5000, 'x');
    EXPECT_LT(DecodeBytes(&junk, 24, 1280, 1024, &bitmap), 0);
    EXPECT_EQ(nullptr, bitmap);
    Feed good;
    good.data = HostBytes(L"rose.gif");
    // A record size other than 60 and a depth of 3 are both errors in the arguments, told apart
    // from bad data by their own status.
    EXPECT_EQ(IMAGE_E_ARGUMENTS, DecodeBytes(&good, 24, 1280, 1024, &bitmap, 56));
    EXPECT_EQ(IMAGE_E_ARGUMENTS, DecodeBytes(&good, 3, 1280, 1024, &bitmap));
}

// Damaged files are refused with a status, never read past their ends.
TEST(PictureDecode, DamagedFilesAreRefused) {
    const std::string good = HostBytes(L"pal8_bu.bmp");
    // 1078 is 14 bytes of file header, 40 of info header and 256 colours of 4 bytes. A longer file
    // has pixels too, and the offsets patched and the cuts made below lie inside it.
    ASSERT_GT(good.size(), 1078u);
    // Gives a copy with some bytes replaced, so one field is damaged at a time. Offsets count from
    // the start of the file and values are little-endian: the width is at 14 + 4 = 18, and 0xA0,
    // 0x86, 0x01, 0x00 is 100000.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string s = good;
        for (uint8_t b : bytes)
            s[at++] = (char)b;
        return s;
    };
    // 1 x 1 at 16 bits with bit fields, its header too long for the masks to follow it and
    // too short to hold them: the file ends inside where the masks would be.
    std::string masksCut("BM\x3E\0\0\0\0\0\0\0\x3A\0\0\0", 14);
    // The lengths are given because the text contains zero bytes. The header says 44 bytes, so it
    // ends at 58, while the file ends at 62. Three masks placed after the standard 40 bytes would
    // run from 54 to 66, which puts the third beyond the end.
    masksCut += std::string("\x2C\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x10\0\x03\0\0\0", 20);
    masksCut +=
        std::string(20, '\0') + std::string("\0\xF8\0\0", 4) + std::string("\xE0\x07\0\0", 4);
    struct {
        const char *what;
        const wchar_t *name;
        std::string bytes;
    } cases[] = {
        {"empty", L"\\bad.bmp", ""},
        {"ten bytes", L"\\bad.bmp", good.substr(0, 10)},
        {"header cut", L"\\bad.bmp", good.substr(0, 40)},
        {"signature", L"\\bad.bmp", with(0, {'B', 'X'})},
        {"bit count 7", L"\\bad.bmp", with(28, {7, 0})},
        {"bit count 0", L"\\bad.bmp", with(28, {0, 0})},
        {"run-length compression", L"\\bad.bmp", with(30, {1, 0, 0, 0})},
        {"width 0", L"\\bad.bmp", with(18, {0, 0, 0, 0})},
        {"negative width", L"\\bad.bmp", with(18, {0xFB, 0xFF, 0xFF, 0xFF})},
        {"width 100000", L"\\bad.bmp", with(18, {0xA0, 0x86, 0x01, 0x00})},
        {"height 0", L"\\bad.bmp", with(22, {0, 0, 0, 0})},
        {"height -100000", L"\\bad.bmp", with(22, {0x60, 0x79, 0xFE, 0xFF})},
        {"two planes", L"\\bad.bmp", with(26, {2, 0})},
        {"header size 1000", L"\\bad.bmp", with(14, {0xE8, 0x03, 0, 0})},
        {"header size 12", L"\\bad.bmp", with(14, {12, 0, 0, 0})},
        {"300 colours", L"\\bad.bmp", with(46, {0x2C, 0x01, 0, 0})},
        {"pixels beyond the end", L"\\bad.bmp", with(10, {0x00, 0x00, 0x01, 0x00})},
        {"pixels inside the header", L"\\bad.bmp", with(10, {20, 0, 0, 0})},
        {"truncated pixels", L"\\bad.bmp", good.substr(0, good.size() - 100)},
        {"8000 x 8000 x 24 bits", L"\\bad.bmp",
         with(18, {0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 24, 0})},
        {"bit fields in a 44-byte header", L"\\bad.bmp", masksCut},
        {"2bp cut", L"\\bad.2bp", HostBytes(L"grey.2bp").substr(0, 500)},
        {"empty JPEG", L"\\bad.jpg", ""},
        {"JPEG headers only", L"\\bad.jpg", HostBytes(L"base.jpg").substr(0, 300)},
        {"junk GIF", L"\\bad.gif", std::string(3000, '\x47')},
        {"GIF header only", L"\\bad.gif", HostBytes(L"rose.gif").substr(0, 13)},
    };
    for (auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(c.name, c.bytes)) << c.what;
        // Starts as 0, which would fail the check for a negative status if the loader left it
        // alone.
        LONG status = 0;
        PicReader reader = {};
        HBITMAP bitmap = PicLoadFile(c.name, 24, NULL, &reader, &status);
        EXPECT_EQ(nullptr, bitmap) << c.what;
        EXPECT_LT(status, 0) << c.what;
        // The file exists, so the refusal must come from its contents and not from opening it.
        EXPECT_NE(PIC_E_NOT_OPENED, status) << c.what;
        EXPECT_LE(PicReaderPercent(&reader), 100) << c.what;
        if (bitmap)
            DeleteObject(bitmap);
        DeleteFileW(c.name);
        if (PicIsBitmapName(c.name)) { // the same bytes from memory, never read past their end
            GuardedBytes guarded(c.bytes);
            // The empty case passes a length of 0 with a pointer to the inaccessible page, so the
            // length must be checked before the first byte is read.
            EXPECT_EQ(nullptr, DibLoadBytes(guarded.data, (DWORD)c.bytes.size())) << c.what;
        }
    }
    // The undamaged file from memory gives the same pixels as from the file.
    HBITMAP fromMemory = DibLoadBytes((const BYTE *)good.data(), (DWORD)good.size());
    ASSERT_NE(nullptr, fromMemory);
    int w = 0, h = 0;
    EXPECT_EQ(HostBytes(L"pal8_bu.bmp.rgb"), Rgb(fromMemory, &w, &h));
    DeleteObject(fromMemory);
    PicReader counted = {};
    counted.fileSize = 10;
    // More bytes can be delivered than the file holds, and the percentage must then stop at 100
    // instead of showing 280.
    counted.delivered = 28; // a short EXIF segment replaced by the longer JFIF one
    EXPECT_EQ(100, PicReaderPercent(&counted));
    counted.fileSize = 0;
    // An unknown or empty size gives 0 and must not lead to a division by zero.
    EXPECT_EQ(0, PicReaderPercent(&counted));
    LONG status = 0;
    EXPECT_EQ(nullptr, PicLoadFile(L"\\missing.bmp", 24, NULL, NULL, &status));
    EXPECT_EQ(PIC_E_NOT_OPENED, status);
    // The same status is expected for a missing bitmap file and a missing JPEG, so a caller can
    // tell a missing file from a damaged one whatever its kind.
    EXPECT_EQ(nullptr, PicLoadFile(L"\\missing.jpg", 24, NULL, NULL, &status));
    EXPECT_EQ(PIC_E_NOT_OPENED, status);
}

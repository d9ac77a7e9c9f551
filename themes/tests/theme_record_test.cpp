// The theme record: save and load byte for byte, the file length rule, the string area's
// order, and damaged or short records refused.
#include <gtest/gtest.h>
#include "themerecord.h"
#include <string.h>
#include <string>
#include <vector>

namespace {

// Writes sample looks to bytes, checks fields at fixed offsets, and reads the bytes back both
// whole and damaged. SampleLook fills a look with values that differ from field to field, Write
// turns it into a string of bytes, and Word and UnitsAt pick numbers and text out of that string.
// The offsets are in bytes, but the positions stored in the record count 16-bit units from byte
// 1790, where the strings begin. A refused write shows as an empty string, and a refused read must
// leave a look of zeros.
void SetUnits(uint16_t *out, const char *text) {
    size_t i = 0;
    for (; text[i]; i++)
        out[i] = (uint16_t)(unsigned char)text[i];
    out[i] = 0;
}

// schemeUnits is the length of the scheme list in 16-bit units, while schemeBytes holds twice
// that. Every third unit is zero, so the usual six give "ab" and "de", each with its NUL. The
// struct is cleared first so that two looks can be compared with memcmp.
ThemeLook SampleLook(size_t schemeUnits = 6) {
    ThemeLook look;
    memset(&look, 0, sizeof(look));
    for (int i = 0; i < THEME_FONT_COUNT; i++) {
        SetUnits(look.fonts[i].face, i % 2 ? "Tahoma" : "Courier New");
        look.fonts[i].height = 13 + i;
        look.fonts[i].italic = i == 5;
        look.fonts[i].weight = i == 7 ? 700 : 400;
        look.fonts[i].charSet = i;
    }
    // A multiple of one number gives each color its own value, so a color stored in the wrong slot
    // is noticed.
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        look.colors[i] = 0x010203u * (uint32_t)(i + 1);
    SetUnits(look.shortSound, "\\Windows\\asterisk.wav");
    SetUnits(look.suiteWall, "\\Program Files\\Marlin\\logo.bmp");
    SetUnits(look.platformWall, "\\Windows\\WinWall.bmp");
    SetUnits(look.slide, "(none)");
    for (size_t i = 0; i < schemeUnits; i++)
        look.scheme[i] = i % 3 == 2 ? 0 : (uint16_t)('a' + i);
    look.schemeBytes = (uint32_t)(2 * schemeUnits);
    look.tile = 1;
    const int16_t metrics[8] = {20, 14, 14, 20, 6, 6, 2, 700};
    memcpy(look.metrics, metrics, sizeof(metrics));
    for (int i = 0; i < THEME_DLGCTR_BYTES; i++)
        look.dlgctr[i] = (uint8_t)(0xA0 + i);
    return look;
}

// The buffer has the size of the read limit, so a record too long for a reader does not fit here
// either. The writer's 0 then becomes an empty string.
std::string Write(const ThemeLook &look) {
    std::vector<uint8_t> out(THEME_READ_MAX);
    uint32_t n = ThemeWriteRecord(&look, out.data(), out.size());
    return std::string((const char *)out.data(), n);
}

// Low byte first. The casts matter where char is signed: a byte such as 0xA0 would otherwise be
// extended with ones and spoil the high half.
uint16_t Word(const std::string &b, size_t at) {
    return (uint16_t)((unsigned char)b[at] | ((unsigned char)b[at + 1] << 8));
}

// Stops at a zero unit or when fewer than two bytes are left, so text without a NUL does not lead
// past the end of the string.
std::wstring UnitsAt(const std::string &b, size_t at) {
    std::wstring s;
    for (; at + 1 < b.size() && Word(b, at); at += 2)
        s += (wchar_t)Word(b, at);
    return s;
}

} // namespace

TEST(ThemeRecord, TheLayoutOfAWrittenRecord) {
    ThemeLook look = SampleLook();
    std::string b = Write(look);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(0u, Word(b, 0) | Word(b, 2));
    // Font 7 at 4 + 7 x 80: face, then height, italic, weight, character set.
    EXPECT_EQ(L"Tahoma", UnitsAt(b, 4 + 7 * 80));
    EXPECT_EQ(20, Word(b, 4 + 7 * 80 + 64));
    EXPECT_EQ(700, Word(b, 4 + 7 * 80 + 72));
    EXPECT_EQ(7, Word(b, 4 + 7 * 80 + 76));
    // Color 2 is 0x010203 * 3 = 0x030609, stored as the low word 0x0609 and then the high word
    // 0x0003.
    EXPECT_EQ(0x0609, Word(b, 1364 + 4 * 2));
    EXPECT_EQ(0x03, Word(b, 1364 + 4 * 2 + 2));
    EXPECT_EQ(0u, Word(b, 1488));
    // The string area: the sound at position 0, then the three paths, then the scheme list.
    EXPECT_EQ(L"\\Windows\\asterisk.wav", UnitsAt(b, 1790));
    // Each position is the one before plus that path's length plus 1 for its NUL, which gives 22,
    // 53, 74 and 81.
    size_t suite = 21 + 1, platform = suite + 30 + 1, slide = platform + 20 + 1,
           scheme = slide + 6 + 1;
    EXPECT_EQ(suite, Word(b, 1490));
    EXPECT_EQ(platform, Word(b, 1492));
    EXPECT_EQ(slide, Word(b, 1494));
    EXPECT_EQ(scheme, Word(b, 1496));
    EXPECT_EQ(12, Word(b, 1498));
    EXPECT_EQ(L"\\Program Files\\Marlin\\logo.bmp", UnitsAt(b, 1790 + 2 * suite));
    EXPECT_EQ(L"(none)", UnitsAt(b, 1790 + 2 * slide));
    // The list is a, b, 0, d, e, 0, and UnitsAt ends at the first zero, so this sees the first
    // entry alone.
    EXPECT_EQ(L"ab", UnitsAt(b, 1790 + 2 * scheme));
    EXPECT_EQ(1, Word(b, 1500));
    const int metrics[8] = {20, 14, 14, 20, 6, 6, 2, 700};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(metrics[i], Word(b, 1502 + 2 * i)) << i;
    EXPECT_EQ(0xA0, (unsigned char)b[1518]);
    EXPECT_EQ(0xAF, (unsigned char)b[1533]);
    // The 256 bytes between the last field and the string area have to be zero.
    for (size_t i = 1534; i < 1790; i++)
        ASSERT_EQ(0, b[i]) << i;
    // The length rule: (scheme position + scheme bytes / 2 + 895) x 2.
    EXPECT_EQ((scheme + 6 + 895) * 2, b.size());
}

// With no list the record ends behind the slide path's NUL: 1790 + 2 * 81 = 1952 bytes.
TEST(ThemeRecord, AnEmptySchemeListLeaves1790BytesPlusTheFourPaths) {
    ThemeLook look = SampleLook(0);
    std::string b = Write(look);
    EXPECT_EQ(1790u + 2 * (22 + 31 + 21 + 7), b.size());
}

TEST(ThemeRecord, SaveThenLoadGivesTheSameLookAndTheSameBytes) {
    // No list, a short one, and 250 units, which are the 500 bytes a scheme may have at most.
    for (size_t scheme : {0u, 6u, 250u}) {
        ThemeLook look = SampleLook(scheme);
        std::string first = Write(look);
        ASSERT_FALSE(first.empty()) << scheme;
        ThemeLook back;
        ASSERT_EQ(THEME_READ_OK,
                  ThemeReadRecord((const uint8_t *)first.data(), first.size(), &back));
        EXPECT_EQ(0, memcmp(&look, &back, sizeof(look))) << scheme;
        EXPECT_EQ(first, Write(back)) << scheme;
        // Bytes behind the record (a reader takes up to 3872) change nothing.
        std::string padded = first + std::string(THEME_READ_MAX - first.size(), '\0');
        // The reader has to take the lengths from the record's own fields and not from the size of
        // the buffer.
        ASSERT_EQ(THEME_READ_OK,
                  ThemeReadRecord((const uint8_t *)padded.data(), padded.size(), &back));
        EXPECT_EQ(first, Write(back));
    }
}

// All four paths are filled to their last unit but the NUL, and the scheme has its greatest
// length. The length function and the writer both have to answer 0.
TEST(ThemeRecord, PathsTooLongForTheReadLimitAreRefusedWhenWriting) {
    ThemeLook look = SampleLook(250);
    // The list holds pointers to the look's own arrays, so the loop changes the look itself.
    for (uint16_t *path : {look.shortSound, look.suiteWall, look.platformWall, look.slide}) {
        for (int i = 0; i < THEME_PATH_UNITS - 1; i++)
            path[i] = 'x';
        path[THEME_PATH_UNITS - 1] = 0;
    }
    EXPECT_EQ(0u, ThemeRecordLength(&look));
    EXPECT_TRUE(Write(look).empty());
}

TEST(ThemeRecord, DamagedAndShortRecordsAreRefused) {
    std::string good = Write(SampleLook());
    // A row either cuts the good record of 1964 bytes or keeps its length and overwrites one
    // field. Slide position 600, for example, means byte 1790 + 1200 = 2990, past the end. 0xFFFF
    // and 0x8000 are negative when read as signed 16-bit numbers. A cut at 1790 leaves no string
    // area and counts as short, while 1800 leaves five units of it and counts as damaged.
    struct Case {
        const char *what;
        size_t at; // the 16-bit field changed, or 0 to cut the record
        uint16_t value;
        size_t cut;
        int expected;
    } cases[] = {
        {"empty", 0, 0, 0, THEME_READ_SHORT},
        {"header only", 0, 0, 1790, THEME_READ_SHORT},
        {"cut inside the strings", 0, 0, 1800, THEME_READ_DAMAGED},
        {"wallpaper past the end", 1490, 4000, good.size(), THEME_READ_DAMAGED},
        {"negative position", 1492, 0xFFFF, good.size(), THEME_READ_DAMAGED},
        {"slide past the end", 1494, 600, good.size(), THEME_READ_DAMAGED},
        {"scheme longer than the record", 1498, 400, good.size(), THEME_READ_DAMAGED},
        {"negative scheme length", 1498, 0x8000, good.size(), THEME_READ_DAMAGED},
        {"scheme over 500 bytes", 1498, 502, good.size(), THEME_READ_DAMAGED},
    };
    for (const Case &c : cases) {
        std::string b = good.substr(0, c.cut);
        if (c.at) {
            b[c.at] = (char)(c.value & 0xFF);
            b[c.at + 1] = (char)(c.value >> 8);
        }
        ThemeLook look;
        // The fill makes the check below mean something: the zeros found there must have been
        // written by the reader.
        memset(&look, 0x55, sizeof(look));
        EXPECT_EQ(c.expected, ThemeReadRecord((const uint8_t *)b.data(), b.size(), &look))
            << c.what;
        ThemeLook zero;
        memset(&zero, 0, sizeof(zero));
        EXPECT_EQ(0, memcmp(&zero, &look, sizeof(look))) << c.what << ": nothing half-read";
    }
    // A path with no NUL before the end of the data.
    std::string unended = good.substr(0, 1790) + std::string(40, 'x');
    ThemeLook look;
    EXPECT_EQ(THEME_READ_DAMAGED,
              ThemeReadRecord((const uint8_t *)unended.data(), unended.size(), &look));
}

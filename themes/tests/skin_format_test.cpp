// The bar skin's files: the 964-byte scheme and the description's lines and names.
#include <gtest/gtest.h>
#include "skinformat.h"
#include <string.h>
#include <string>
#include <vector>

namespace {

// Gathers the lines that SkinSplitLines reports, in the order reported. The lambda captures
// nothing, so it can serve as a plain callback, and the vector reaches it through the context
// pointer.
std::vector<std::u16string> Lines(const std::string &text) {
    std::vector<std::u16string> lines;
    SkinSplitLines(
        text.data(), text.size(),
        [](void *context, const char *line, size_t length) {
            // A line comes as a pointer and a length, so the range form is used. Each byte becomes
            // one 16-bit unit, which suits the ASCII text of these tests.
            std::u16string units(line, line + length);
            ((std::vector<std::u16string> *)context)->push_back(units);
        },
        &lines);
    return lines;
}

// Runs the two stages in turn: splitting, then one SkinApplyLine call per line on the same
// description.
SkinDescription Parse(const std::string &text) {
    SkinDescription d;
    // Starting from zero lets a test tell that a line was ignored: its number stays 0 and its
    // picture name stays empty.
    memset(&d, 0, sizeof(d));
    for (const std::u16string &line : Lines(text))
        SkinApplyLine((const uint16_t *)line.data(), line.size(), &d);
    return d;
}

// Reads up to the terminating zero, so the result also shows where a stored name ends.
std::u16string Image(const SkinDescription &d, int n) {
    return std::u16string((const char16_t *)d.images[n]);
}

} // namespace

TEST(SkinDescription, LinesEndAtCrWithAnLfAfterItSkipped) {
    std::vector<std::u16string> expected = {u"a:1", u"b:2", u"", u"c:3"};
    // Here "\r\n" ends b:2 and the lone "\r" after it makes the empty line. The last line counts
    // although nothing ends it.
    EXPECT_EQ(expected, Lines("a:1\rb:2\r\n\rc:3"));
    // The same four lines, but now the lone "\r" ends b:2 and "\r\n" makes the empty line. The
    // final "\r\n" adds no fifth line.
    EXPECT_EQ(expected, Lines("a:1\r\nb:2\r\r\nc:3\r\n"));
    // At most 32 lines are used.
    std::string many;
    for (int i = 0; i < 40; i++)
        many += "x:1\r";
    EXPECT_EQ(32u, Lines(many).size());
}

TEST(SkinDescription, NamesIgnoreCaseButSideLettersMustBeUpperCase) {
    // The ignored lines stand between good ones, so the values after Image15, for example, also
    // show that parsing goes on past a line it can't use.
    SkinDescription d = Parse("image0: Back.bmp\r\nIMAGE14:\tTop Bar.bmp\r\nImage7:\r\n"
                              "Image15: nowhere.bmp\r\nmwstretch: 3\r\nBACKWIDTH:240\r\n"
                              "plugindX: 30\r\nPlugInDy: 99\r\nPLUGINDY: 12\r\n"
                              "menuwallL: 5\r\nMenuWallt: 77\r\nMENUWALLT: 6\r\nMenuWallR:200\r\n"
                              "MenuWallB: 300\r\nno colon here\r\nUnknown: 9\r");
    EXPECT_EQ(u"Back.bmp", Image(d, 0));
    EXPECT_EQ(u"Top Bar.bmp", Image(d, 14));
    EXPECT_EQ(u"", Image(d, 7)) << "an empty value is ignored";
    EXPECT_EQ(3, d.mwStretch);
    EXPECT_EQ(240, d.backWidth);
    EXPECT_EQ(30, d.plugInDX);
    EXPECT_EQ(12, d.plugInDY);
    EXPECT_EQ(5, d.menuWall[WALL_LEFT]);
    EXPECT_EQ(6, d.menuWall[WALL_TOP]);
    EXPECT_EQ(200, d.menuWall[WALL_RIGHT]);
    EXPECT_EQ(300, d.menuWall[WALL_BOTTOM]);
}

TEST(SkinDescription, ALowerCaseSideLetterSetsNothing) {
    SkinDescription d = Parse("MenuWalll:5\r");
    EXPECT_EQ(0, d.menuWall[WALL_LEFT]);
    d = Parse("mEnUwAlLL:5\r");
    EXPECT_EQ(5, d.menuWall[WALL_LEFT]);
}

TEST(SkinDescription, APictureNameIsCutTo32Units) {
    SkinDescription d = Parse("Image3: " + std::string(40, 'p') + "\r");
    // Image stops at a zero, so 32 units out of 40 means that a terminator follows the
    // thirty-second.
    EXPECT_EQ(std::u16string(32, u'p'), Image(d, 3));
}

TEST(SkinScheme, ReadsNameSlotsAndActionsFromExactly964Bytes) {
    // The layout adds up to 964: a 64-byte name, 12 slots of 64 bytes up to offset 832, then 6 x
    // 11 two-byte actions, 132 bytes.
    std::vector<uint8_t> bytes(964, 0);
    const char16_t name[] = u"Night";
    memcpy(bytes.data(), name, sizeof(name));
    const char16_t slot[] = u"Slot 6 pressed";
    // Slot 11 is the last one: 64 + 11 x 64 = 768, and its 64 bytes end where the actions begin.
    memcpy(bytes.data() + 64 + 11 * 64, slot, sizeof(slot));
    // Action 5 x 11 + 10 = 65 fills bytes 962 and 963, the last two. The low byte comes first, so
    // 0x34 and 0x12 read as 0x1234.
    bytes[832 + 2 * (5 * 11 + 10)] = 0x34;
    bytes[832 + 2 * (5 * 11 + 10) + 1] = 0x12;
    bytes[832] = 7;
    SkinScheme s;
    ASSERT_TRUE(SkinReadScheme(bytes.data(), bytes.size(), &s));
    EXPECT_EQ(u"Night", std::u16string((const char16_t *)s.name));
    EXPECT_EQ(u"Slot 6 pressed", std::u16string((const char16_t *)s.slots[11]));
    EXPECT_EQ(7, s.actions[0][0]);
    EXPECT_EQ(0x1234, s.actions[5][10]);
    // A name that fills its 32 units still ends.
    for (int i = 0; i < 64; i++)
        bytes[i] = 'n';
    ASSERT_TRUE(SkinReadScheme(bytes.data(), bytes.size(), &s));
    // The name field now holds 32 units without a zero, so reading must supply the terminator.
    // Otherwise the string would run on past the name.
    EXPECT_EQ(32u, std::u16string((const char16_t *)s.name).size());
    // One byte too few and one too many are both refused, so the size check is exact.
    EXPECT_FALSE(SkinReadScheme(bytes.data(), 963, &s));
    bytes.push_back(0);
    EXPECT_FALSE(SkinReadScheme(bytes.data(), bytes.size(), &s));
}

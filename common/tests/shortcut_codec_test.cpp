// Paths from command lines, and shortcut texts: the bytes the codec writes and what it reads.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "cmdline.h"
#include "shortcut.h"

// Table-driven checks of two helpers that work on plain text in caller buffers.
// PathFromCommandLine turns a command line into a bare path, and the codec functions build and
// take apart texts of the form count, hash, command. The count is the length of the program part
// with its quotes, so arguments after it are not included. Writers answer the length without the
// NUL, or 0 when the text does not fit.
TEST(CommandLinePath, RemovesOnePairOfEnclosingQuotesOnly) {
    struct Case {
        const wchar_t *line, *path;
        int ok;
    } cases[] = {
        {L"\\My Documents\\photo.jpg", L"\\My Documents\\photo.jpg", 1},
        {L"\"\\My Documents\\photo.jpg\"", L"\\My Documents\\photo.jpg", 1},
        {L"  \"\\a b\\c.zip\"  ", L"\\a b\\c.zip", 1},
        {L"\"\"\\a.txt\"\"", L"\"\\a.txt\"", 1}, // only one pair
        {L"\"\\a.txt", L"\"\\a.txt", 1},         // an unpaired quote stays
        {L"\\a.txt\"", L"\\a.txt\"", 1},
        {L"\"", L"\"", 1},
        {L"\"\"", L"", 0},
        {L"   ", L"", 0},
        {L"", L"", 0},
    };
    for (const Case &c : cases) {
        // Filled beforehand so that a refused line passes only if the call itself empties the
        // buffer.
        wchar_t out[64] = L"x";
        EXPECT_EQ(c.ok, PathFromCommandLine(c.line, out, 64)) << c.line;
        EXPECT_STREQ(c.path, out) << c.line;
    }
}

TEST(CommandLinePath, RefusesAPathLongerThanTheBuffer) {
    wchar_t out[8] = L"x";
    // The quoted text has 9 characters; the limit applies to the path left after the quotes are
    // removed.
    EXPECT_EQ(1, PathFromCommandLine(L"\"\\abcdef\"", out, 8)); // 7 characters and the NUL
    EXPECT_STREQ(L"\\abcdef", out);
    EXPECT_EQ(0, PathFromCommandLine(L"\\abcdefg", out, 8));
    EXPECT_STREQ(L"", out);
    EXPECT_EQ(0, PathFromCommandLine(NULL, out, 8));
}

TEST(ShortcutCodec, FormatsTheTextsTheProgramsWrite) {
    char out[128];
    // 13 + 6 characters of path and 2 quotes make the count 21; "21#" adds 3, giving 24.
    EXPECT_EQ(24u, ShortcutFormatQuoted("\\My Documents\\a.txt", NULL, out, sizeof out));
    EXPECT_STREQ("21#\"\\My Documents\\a.txt\"", out);
    EXPECT_EQ(24u, ShortcutFormatQuoted("\\My Documents\\a.txt", "", out, sizeof out));
    ShortcutFormatQuoted("\\Program Files\\Marlin\\Pictor.exe", "\\a b.jpg", out, sizeof out);
    EXPECT_STREQ("34#\"\\Program Files\\Marlin\\Pictor.exe\" \\a b.jpg", out);
    // Here the caller supplies the count: 21 characters and 2 quotes, without the path that
    // follows.
    ShortcutFormatCounted(23, "\"\\Windows\\Cardwait.exe\"\\SD Card\\Marlin.exe", out, sizeof out);
    EXPECT_STREQ("23#\"\\Windows\\Cardwait.exe\"\\SD Card\\Marlin.exe", out);
    // Nothing partial: a text that does not fit with its NUL gives 0.
    EXPECT_EQ(0u, ShortcutFormatQuoted("\\abc", NULL, out, 8));
    // "6#" and 6 characters of quoted path are 8, so 9 units are the least that hold the NUL too.
    EXPECT_EQ(8u, ShortcutFormatQuoted("\\abc", NULL, out, 9));
    EXPECT_STREQ("6#\"\\abc\"", out);
    EXPECT_EQ(0u, ShortcutFormatCounted(1234, "x", out, 5));
}

// A quoted program counts through its closing quote, an unquoted one up to the first space. An
// unclosed quote counts the whole text, and a leading space gives 0.
TEST(ShortcutCodec, CountsATypedCommand) {
    struct Case {
        const char *command;
        unsigned count;
    } cases[] = {
        {"\"\\Program Files\\a.exe\" -x", 22},
        {"\\Windows\\calc.exe /n", 17},
        {"\\Windows\\calc.exe", 17},
        {" \\Windows\\calc.exe", 0},
        {"\"\\unclosed", 10},
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.count, ShortcutCommandCount(c.command)) << c.command;
}

TEST(ShortcutCodec, ParsesOnlyACountAndAHash) {
    unsigned count = 0;
    const char *command = NULL;
    size_t length = 0;
    const char good[] = "23#\"\\Windows\\Voltmind.exe\"";
    ASSERT_EQ(1, ShortcutParse(good, sizeof good - 1, &count, &command, &length));
    EXPECT_EQ(23u, count);
    // Built from pointer and length, so the check does not rely on a NUL after the command.
    EXPECT_EQ("\"\\Windows\\Voltmind.exe\"", std::string(command, length));
    ASSERT_EQ(1, ShortcutParse("0#", 2, &count, &command, &length));
    EXPECT_EQ(0u, length);
    // The last text has a count too large for 32 bits, which must be refused rather than wrapped.
    for (const char *bad : {"", "#x", "23", "23x#", "a#b", "99999999999999#x"})
        EXPECT_EQ(0, ShortcutParse(bad, strlen(bad), &count, &command, &length)) << bad;
    EXPECT_EQ(0, ShortcutParse("23#", 2, &count, &command, &length)); // the hash lies past len
}

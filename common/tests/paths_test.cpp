// Paths from command lines, folder listings without "." and "..", and shortcut texts: the
// codec's bytes and the files it writes and reads on the device.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "wrentest.h"
#include "cmdline.h"
#include "folderenum.h"
#include "shortcut.h"
#include "shortcutfile.h"

// Checks how a path is taken out of a command line, how a folder is listed, and how shortcut texts
// of the form count, hash, command are built and parsed. The command line and codec tests work on
// memory alone, with small buffers that probe the exact length limits. The folder and shortcut
// file tests create real entries in the device's root and need the folder names they create to be
// free, because CreateDirectoryW fails on an existing one. The file tests then compare raw bytes,
// so they also cover the conversion between UTF-16 and the code page.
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
        // The buffer starts as "x", so the empty path expected with an answer of 0 shows that a
        // refusal clears it.
        wchar_t out[64] = L"x";
        EXPECT_EQ(c.ok, PathFromCommandLine(c.line, out, 64)) << c.line;
        EXPECT_STREQ(c.path, out) << c.line;
    }
}

TEST(CommandLinePath, RefusesAPathLongerThanTheBuffer) {
    wchar_t out[8] = L"x";
    // The quotes do not count against the buffer: the line has 9 characters, but the 7 left after
    // unquoting fit in 8 with the NUL.
    EXPECT_EQ(1, PathFromCommandLine(L"\"\\abcdef\"", out, 8)); // 7 characters and the NUL
    EXPECT_STREQ(L"\\abcdef", out);
    // Eight characters leave no room for the NUL. The path is refused and the buffer emptied, not
    // cut to a shorter path that could name another file.
    EXPECT_EQ(0, PathFromCommandLine(L"\\abcdefg", out, 8));
    EXPECT_STREQ(L"", out);
    EXPECT_EQ(0, PathFromCommandLine(NULL, out, 8));
}

TEST(FolderEnum, ListsEveryEntryButDotAndDotDot) {
    ASSERT_TRUE(CreateDirectoryW(L"\\Listed", NULL));
    ASSERT_TRUE(CreateDirectoryW(L"\\Listed\\sub", NULL));
    // This name and the next begin with dots without being "." or "..", so a filter that looked
    // only at the first characters would lose them.
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Listed\\.profile", "x"));
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Listed\\..x", "x"));
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Listed\\a.txt", "x"));
    // The file system promises no order for a listing, and a set makes the comparison independent
    // of it.
    std::set<std::wstring> names;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, L"\\Listed\\*.*", &found); more;
         more = FolderEnumNext(&e, &found))
        names.insert(found.cFileName);
    FolderEnumClose(&e);
    // A second close of the same enumeration must do no harm.
    FolderEnumClose(&e);
    EXPECT_EQ((std::set<std::wstring>{L".profile", L"..x", L"a.txt", L"sub"}), names);

    EXPECT_EQ(0, FolderEnumFirst(&e, L"\\Listed\\sub\\*.*", &found)); // only "." and ".."
    // The enumeration is started again without a close after an answer of 0, and the close below
    // follows two such answers, so closing must also work when nothing was found.
    EXPECT_EQ(0, FolderEnumFirst(&e, L"\\Missing\\*.*", &found));
    FolderEnumClose(&e);
}

TEST(ShortcutCodec, FormatsTheTextsTheProgramsWrite) {
    char out[128];
    // The path has 19 characters and its quotes make 21, the number before the hash; "21#" adds
    // three, which gives the returned length of 24 without the NUL.
    EXPECT_EQ(24u, ShortcutFormatQuoted("\\My Documents\\a.txt", NULL, out, sizeof out));
    EXPECT_STREQ("21#\"\\My Documents\\a.txt\"", out);
    EXPECT_EQ(24u, ShortcutFormatQuoted("\\My Documents\\a.txt", "", out, sizeof out));
    ShortcutFormatQuoted("\\Program Files\\Marlin\\Pictor.exe", "\\a b.jpg", out, sizeof out);
    // The count covers only the quoted program, 32 characters and two quotes; the argument and the
    // space before it are left out.
    EXPECT_STREQ("34#\"\\Program Files\\Marlin\\Pictor.exe\" \\a b.jpg", out);
    ShortcutFormatCounted(23, "\"\\Windows\\Cardwait.exe\"\\SD Card\\Marlin.exe", out, sizeof out);
    EXPECT_STREQ("23#\"\\Windows\\Cardwait.exe\"\\SD Card\\Marlin.exe", out);
    // Nothing partial: a text that does not fit with its NUL gives 0.
    EXPECT_EQ(0u, ShortcutFormatQuoted("\\abc", NULL, out, 8));
    EXPECT_EQ(8u, ShortcutFormatQuoted("\\abc", NULL, out, 9));
    EXPECT_STREQ("6#\"\\abc\"", out);
    EXPECT_EQ(0u, ShortcutFormatCounted(1234, "x", out, 5));
}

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
    // The count ends at the closing quote, or at the first space of an unquoted command. A leading
    // space therefore gives 0, and an unclosed quote counts the whole text, 10 characters here.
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
    EXPECT_EQ("\"\\Windows\\Voltmind.exe\"", std::string(command, length));
    ASSERT_EQ(1, ShortcutParse("0#", 2, &count, &command, &length));
    EXPECT_EQ(0u, length);
    // The last of these has digits in front of a hash but a number too large for a 32-bit count,
    // which must be refused instead of wrapping round.
    for (const char *bad : {"", "#x", "23", "23x#", "a#b", "99999999999999#x"})
        EXPECT_EQ(0, ShortcutParse(bad, strlen(bad), &count, &command, &length)) << bad;
    EXPECT_EQ(0, ShortcutParse("23#", 2, &count, &command, &length)); // the hash lies past len
}

TEST(ShortcutFile, WritesExactBytesAndReadsThemBack) {
    ASSERT_EQ(1, WriteShortcutQuoted(L"\\a.lnk", L"\\Windows\\Voltmind.exe", NULL));
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(L"\\a.lnk", &bytes));
    EXPECT_EQ("23#\"\\Windows\\Voltmind.exe\"", bytes);

    // An existing longer file is replaced, not overwritten in part; the code page converts.
    ASSERT_TRUE(wt::WriteFileBytes(L"\\b.lnk", std::string(200, 'z')));
    ASSERT_EQ(1, WriteShortcutCommand(L"\\b.lnk", L"\\Caf\x00e9.exe /x"));
    ASSERT_TRUE(wt::ReadFileBytes(L"\\b.lnk", &bytes));
    // The count is 9 because the accented letter is one byte in the code page; the argument is
    // stored but not counted.
    EXPECT_EQ("9#\\Caf\xe9.exe /x", bytes);
    wchar_t command[64];
    ASSERT_EQ(1, ReadShortcutCommand(L"\\b.lnk", command, 64));
    EXPECT_STREQ(L"\\Caf\x00e9.exe /x", command);

    ASSERT_EQ(1, WriteShortcutCounted(L"\\c.lnk", 23, L"\"\\Windows\\Cardwait.exe\"\\SD\\x.exe"));
    ASSERT_TRUE(wt::ReadFileBytes(L"\\c.lnk", &bytes));
    EXPECT_EQ("23#\"\\Windows\\Cardwait.exe\"\\SD\\x.exe", bytes);

    // The command is 32 characters long, 23 for the quoted program and 9 for the path after it.
    EXPECT_EQ(0, ReadShortcutCommand(L"\\c.lnk", command, 10)); // does not fit
    EXPECT_EQ(0, ReadShortcutCommand(L"\\missing.lnk", command, 64));
    ASSERT_TRUE(wt::WriteFileBytes(L"\\d.lnk", "no count"));
    EXPECT_EQ(0, ReadShortcutCommand(L"\\d.lnk", command, 64));
    // The start is well formed, but the file is two bytes longer than SHORTCUT_MAX_TEXT, so it is
    // the size that is refused and not the syntax.
    ASSERT_TRUE(wt::WriteFileBytes(L"\\e.lnk", "5#" + std::string(SHORTCUT_MAX_TEXT, 'x')));
    EXPECT_EQ(0, ReadShortcutCommand(L"\\e.lnk", command, 64));
    // A folder cannot be written as a shortcut: the write answers 0.
    ASSERT_TRUE(CreateDirectoryW(L"\\f.lnk", NULL));
    EXPECT_EQ(0, WriteShortcutQuoted(L"\\f.lnk", L"\\x.exe", NULL));
}

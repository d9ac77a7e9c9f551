// Folder listings without "." and "..", and the shortcut files the codec writes and reads on
// the device (the codec and the command-line rule on buffers: shortcut_codec_test.cpp).
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "wrentest.h"
#include "folderenum.h"
#include "shortcut.h"
#include "shortcutfile.h"
#include "tempbeside.h"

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

// A temporary file beside a file to be replaced is never longer than the file's name and never
// of its type: one left by a program ended half way must not be started from the StartUp
// folder, listed as a shortcut or opened as an archive.
TEST(TempBeside, NamesAreNoLongerThanTheFileAndOfNoTypeOfIts) {
    ASSERT_TRUE(CreateDirectoryW(L"\\Beside", NULL));
    struct Case {
        const wchar_t *file, *first, *second;
    } cases[] = {
        {L"\\Beside\\Voltmind.lnk", L"\\Beside\\~oltmind.tmp", L"\\Beside\\~0ltmind.tmp"},
        {L"\\Beside\\photo.jpeg", L"\\Beside\\~hoto.tmp", L"\\Beside\\~0oto.tmp"},
        {L"\\Beside\\README", L"\\Beside\\~EADME", L"\\Beside\\~0ADME"},
        {L"\\Beside\\x.c", L"\\Beside\\~.c", NULL},
        {L"\\Beside\\~log", L"\\Beside\\~0og", L"\\Beside\\~1og"}, // never the file itself
        {L"\\Beside\\a.b.zip", L"\\Beside\\~.b.tmp", L"\\Beside\\~0b.tmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.file);
        wchar_t temp[MAX_PATH];
        ASSERT_EQ(1, CreateTempBeside(c.file, temp, MAX_PATH));
        EXPECT_EQ(std::wstring(c.first), temp);
        if (c.second) {
            wchar_t next[MAX_PATH];
            ASSERT_EQ(1, CreateTempBeside(c.file, next, MAX_PATH)); // the first is taken now
            EXPECT_EQ(std::wstring(c.second), next);
        }
    }
}

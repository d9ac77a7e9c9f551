// Resolving the program of a file and composing associations, against the device's real
// registry and files, with Explorer's association pieces built into the test.
#include <gtest/gtest.h>
#include "explorer.h"
#include "open/assocwrite.h"
#include "shortcutfile.h"
#include "wrentest.h"

// The piece of the window the association code asks for: the folder the list shows.
ExplorerState g_exp;

namespace {

// The folder SetUp makes as C:\Assoc, written here without a drive. The tests write their
// shortcuts there, so resolving has to start from the same place.
const wchar_t kFolder[] = L"\\Assoc\\";

// Writes both steps a lookup follows: the extension's key names a class, and the class's
// Shell\Open\Command key holds the command. The extension comes with its dot. A failed ASSERT
// leaves just this helper, and the calling test runs on.
void Associate(const wchar_t *ext, const wchar_t *cls, const wchar_t *command) {
    std::wstring key = std::wstring(L"Software\\Classes\\") + ext;
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, key, L"Default", cls));
    key = std::wstring(L"Software\\Classes\\") + cls + L"\\Shell\\Open\\Command";
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, key, L"Default", command));
}

std::wstring Resolve(const wchar_t *name) {
    // Zeroed first, so a call that writes nothing reads back as an empty string. The return value
    // is not looked at; the expected results, markers such as "\x01" included, are read from the
    // buffer.
    wchar_t out[PATH_CHARS] = {};
    ResolveProgramIn(kFolder, name, out, PATH_CHARS);
    return out;
}

class AssocTest : public ::testing::Test {
  protected:
    // TearDown removes neither keys nor folders, so the tests keep apart by using different
    // extensions.
    void SetUp() override {
        // Comes before BindNls, so that a library loaded by its bare name from here on is looked
        // for in this folder too.
        SetDllDirectoryW(L"C:\\Program Files\\Marlin");
        ASSERT_EQ(1, BindNls());
        Nls.InitNLS();
        CreateDirectoryW(L"C:\\Assoc", NULL);
        // A real folder for folder.lnk to point at.
        CreateDirectoryW(L"C:\\Assoc\\Target", NULL);
        lstrcpyW(g_exp.shown, kFolder);
    }
    void TearDown() override {
        // Closed before it is released, the reverse of SetUp's bind and then init.
        Nls.CloseNLS();
        ReleaseNls();
    }
};

} // namespace

TEST_F(AssocTest, ResolveProgramFollowsProgramsShortcutsAndAssociations) {
    Associate(L".pw", L"pwfile", L"\\Windows\\pword.exe \"%1\"");
    Associate(L".htm", L"htmfile", L"iexplore.exe file:%1");
    Associate(L".nt", L"ntfile", L"notes.exe /n %1");
    // A command that is nothing but the argument holds no program, and so expects "\x02" below.
    Associate(L".bad", L"badfile", L"%1");
    ASSERT_TRUE(WriteShortcutQuoted(L"C:\\Assoc\\calc.lnk", L"\\Windows\\calc.exe", L""));
    ASSERT_TRUE(WriteShortcutQuoted(L"C:\\Assoc\\folder.lnk", L"\\Assoc\\Target", L""));
    // Takes two steps to resolve: the shortcut leads to d.pw, and the .pw association leads on to
    // pword.exe. The file d.pw itself is not made.
    ASSERT_TRUE(WriteShortcutQuoted(L"C:\\Assoc\\doc.lnk", L"\\Assoc\\d.pw", L""));
    // "\x01" is expected for a shortcut to a folder, "\x02" where no program is found: no
    // extension, an unknown one, or a command without a program.
    const struct {
        const wchar_t *name, *program;
    } cases[] = {
        {L"a.exe", L"a.exe"},
        {L"x.CPL", L"x.CPL"},
        {L"calc.lnk", L"\\Windows\\calc.exe"},
        {L"folder.lnk", L"\x01"},
        {L"doc.lnk", L"\\Windows\\pword.exe"},
        {L"readme", L"\x02"},
        {L"b.pw", L"\\Windows\\pword.exe"},
        {L"c.htm", L"\\Windows\\iexplore.exe"},
        {L"d.nt", L"notes.exe"},
        {L"e.unknown", L"\x02"},
        {L"f.bad", L"\x02"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::wstring(c.program), Resolve(c.name))
            << std::string(c.name, c.name + wcslen(c.name));
}

// The installer keeps an association in the keys' unnamed values; a named "Default" wins
// where both are there.
TEST_F(AssocTest, AnAssociationInTheUnnamedValuesResolvesToo) {
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.uzp", L"", L"UzpFile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE,
                                   L"Software\\Classes\\UzpFile\\Shell\\Open\\Command", L"",
                                   L"\\Wren\\UnZip.exe %1"));
    EXPECT_EQ(L"\\Wren\\UnZip.exe", Resolve(L"a.uzp"));
    // The unnamed command stays in place beside this one, so the second lookup has both to choose
    // from.
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE,
                                   L"Software\\Classes\\UzpFile\\Shell\\Open\\Command", L"Default",
                                   L"\\Windows\\named.exe %1"));
    EXPECT_EQ(L"\\Windows\\named.exe", Resolve(L"a.uzp"));
}

TEST_F(AssocTest, ALongClassNameIsReadWhole) {
    // The class name has 26 characters.
    Associate(L".lng", L"averyveryverylongclassname", L"\\Windows\\long.exe %1");
    EXPECT_EQ(L"\\Windows\\long.exe", Resolve(L"z.lng"));
}

TEST_F(AssocTest, ANewClassIsTheExtensionAndFileOrMLBeforeItWhenTaken) {
    wchar_t cls[ASSOC_NAME_CHARS];
    ComposeClass(L"XYZ", cls, ASSOC_NAME_CHARS);
    EXPECT_STREQ(L"xyzfile", cls);
    // A value named "x" is enough to create the key: the name counts as taken although the class
    // has no command.
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\xyzfile", L"x", L"y"));
    ComposeClass(L"xyz", cls, ASSOC_NAME_CHARS);
    EXPECT_STREQ(L"MLxyzfile", cls);
    // An extension that already has a class gets that class back, with no name composed from
    // "abc".
    Associate(L".abc", L"mine", L"\\Windows\\m.exe %1");
    ComposeClass(L"abc", cls, ASSOC_NAME_CHARS);
    EXPECT_STREQ(L"mine", cls);
}

TEST_F(AssocTest, CommandsAreQuotedWhereTheyHoldBlanks) {
    wchar_t command[PATH_CHARS];
    ComposeCommand(L"\\Program Files\\X\\x.exe", 1, command, PATH_CHARS);
    EXPECT_STREQ(L"\"\\Program Files\\X\\x.exe\" \"%1\"", command);
    ComposeCommand(L"\\Windows\\x.exe", 0, command, PATH_CHARS);
    EXPECT_STREQ(L"\\Windows\\x.exe %1", command);
    // The flag is 1, as in the first call, yet the browser's command takes the file: form without
    // quotes.
    ComposeCommand(L"\\Windows\\iexplore.exe", 1, command, PATH_CHARS);
    EXPECT_STREQ(L"\\Windows\\iexplore.exe file:%1", command);
}

TEST_F(AssocTest, RemovingKeepsAClassAnotherExtensionStillUses) {
    Associate(L".one", L"sharedfile", L"\\Windows\\s.exe %1");
    Associate(L".two", L"sharedfile", L"\\Windows\\s.exe %1");
    // The extension goes in without its dot here. The class has to outlive .one because .two still
    // leads to it; once .two is removed as well, the class key goes.
    RemoveAssociation(L"one");
    EXPECT_FALSE(wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.one"));
    EXPECT_EQ(L"\\Windows\\s.exe", Resolve(L"a.two"));
    RemoveAssociation(L"two");
    EXPECT_FALSE(wt::RegKeyExists(HKEY_LOCAL_MACHINE, L"Software\\Classes\\sharedfile"));
}

// A "Default" value that is not a string names no class: nothing of its bytes is kept as one.
TEST_F(AssocTest, ADefaultValueThatIsNoStringNamesNoClass) {
    // 40 bytes would make 20 wide characters, which fit the 32 of cls, so the refusal cannot come
    // from a lack of room.
    const std::string bytes(40, 'x');
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.binx", L"Default",
                                  REG_BINARY, bytes.data(), (DWORD)bytes.size()));
    wchar_t cls[32], command[PATH_CHARS];
    // Filled with non-zero bytes, so a zero in cls[0] shows that the call itself emptied the name.
    memset(cls, 'y', sizeof(cls));
    EXPECT_EQ(0, ReadAssociation(L".binx", cls, 32, command, PATH_CHARS));
    EXPECT_EQ(0, cls[0]);
}

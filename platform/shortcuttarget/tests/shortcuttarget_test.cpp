// SHGetShortcutTarget on the device: the suite's counted text shortcuts, damaged ones, and
// the binary shortcuts the device's own setup writes into its Start Menu.
#include <gtest/gtest.h>
#include "shortcuttarget.h"
#include "wrentest.h"
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace {

// size may not exceed the 2 * MAX_PATH characters of out. The first text would show up in a failed
// comparison if the call returned TRUE without writing, and "<false>" stands for a refusal.
std::wstring Target(const wchar_t *file, int size = MAX_PATH) {
    wchar_t out[MAX_PATH * 2] = L"untouched";
    if (!SHGetShortcutTarget(file, out, size))
        return L"<false>";
    return out;
}

} // namespace

// The count covers the program only, and what follows it is still returned: \Windows\a.exe is 14
// characters, and the " b" after it comes back too. A count of 0 is a valid empty command, while a
// missing count is refused.
TEST(ShortcutTarget, TheTextAfterTheCountIsTheCommand) {
    const struct {
        const char *bytes;
        const wchar_t *command;
    } cases[] = {
        {"21#\"\\My Documents\\a.txt\"", L"\"\\My Documents\\a.txt\""},
        {"23#\"\\Windows\\Cardwait.exe\" \\SD Card\\x.exe",
         L"\"\\Windows\\Cardwait.exe\" \\SD Card\\x.exe"},
        {"14#\\Windows\\a.exe b", L"\\Windows\\a.exe b"},
        {"0#", L""},
        {"no count", L"<false>"},
        {"#\"\\x\"", L"<false>"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\t.lnk", c.bytes));
        EXPECT_EQ(std::wstring(c.command), Target(L"C:\\t.lnk")) << c.bytes;
    }
    EXPECT_EQ(L"<false>", Target(L"C:\\missing.lnk"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\t.lnk", "14#\\Windows\\a.exe b"));
    // The command has 16 characters and needs 17 with its NUL.
    EXPECT_EQ(L"<false>", Target(L"C:\\t.lnk", 10)); // does not fit: nothing partial
}

TEST(ShortcutTarget, BinaryShortcutsGiveTheQuotedTargetAndArguments) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL)));
    IShellLinkW *link = NULL;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER,
                                           IID_IShellLinkW, (void **)&link)));
    link->SetPath(L"C:\\windows\\notepad.exe");
    link->SetArguments(L"readme.txt");
    IPersistFile *file = NULL;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file)));
    ASSERT_TRUE(SUCCEEDED(file->Save(L"C:\\binary.lnk", TRUE)));
    file->Release();
    link->Release();
    // COM is closed before the call under test, which has to start it by itself.
    CoUninitialize();
    std::wstring target = Target(L"C:\\binary.lnk");
    // The shell may give the path back in other letter case, so the string is lowered in place
    // before comparing.
    EXPECT_EQ(L"\"c:\\windows\\notepad.exe\" readme.txt", std::wstring(CharLowerW(&target[0])));
}

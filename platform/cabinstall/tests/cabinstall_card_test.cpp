// The suite installed on the storage card: its StartUp shortcut goes through the card launcher,
// and the command the shortcut holds starts the desktop from the card.
#include "cabinstall_fixture.h"
#include "wrentest.h"
#include <gtest/gtest.h>

namespace {

TEST(CabInstallCard, TheStartUpShortcutStartsTheDesktopOnTheCard) {
    ci::RemoveStagedWindowsFiles();
    unsigned char settings[132] = {};
    settings[26] = 0x02; // start the shell with the device
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"riRegInfo",
                                  REG_BINARY, settings, 132));
    std::wstring args =
        L"/install \"" + wt::DevicePathOfHostFile(SUITE_PACKAGE) + L"\" \"\\Storage Card\\Marlin\"";
    ASSERT_EQ(ci::RunInstaller(args), 0u);
    HWND desktop = wt::WaitForWindow(L"Mrl", L"Marlin", 20000);
    ASSERT_TRUE(desktop) << "the installer did not start the desktop";
    std::string link;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\windows\\StartUp\\Marlin.lnk", &link));
    const std::string launcher = "23#\"\\Windows\\Cardwait.exe\"";
    ASSERT_EQ(link, launcher + "\\Storage Card\\Marlin\\Marlin.exe");

    // The device starts again: the desktop is closed, and the shortcut's command runs.
    PostMessageW(desktop, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wt::WaitWindowGone(desktop, 20000));
    std::string target = link.substr(launcher.size());
    wt::Program cardwait;
    ASSERT_TRUE(wt::Start(L"C:\\windows\\Cardwait.exe", std::wstring(target.begin(), target.end()),
                          &cardwait));
    EXPECT_EQ(cardwait.Wait(20000), 0u);
    desktop = wt::WaitForWindow(L"Mrl", L"Marlin", 20000);
    ASSERT_TRUE(desktop) << "the card launcher did not start the desktop";
    DWORD pid = 0;
    GetWindowThreadProcessId(desktop, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    ASSERT_TRUE(process);
    wchar_t image[MAX_PATH];
    DWORD chars = MAX_PATH;
    typedef BOOL(WINAPI * QueryName)(HANDLE, DWORD, LPWSTR, PDWORD);
    QueryName query =
        (QueryName)GetProcAddress(GetModuleHandleW(L"kernel32"), "QueryFullProcessImageNameW");
    ASSERT_TRUE(query && query(process, 0, image, &chars));
    CloseHandle(process);
    EXPECT_EQ(std::wstring(image), L"C:\\Storage Card\\Marlin\\Marlin.exe");
    EXPECT_EQ(ci::RunInstaller(L"/remove Marlin"), 0u);
}

// A package whose source names a link (the storage card is one, to a folder of another file
// system) installs without following it: nothing behind the link is copied.
TEST(CabInstallCard, ALinkInThePackageIsLeftOut) {
    DWORD attributes = GetFileAttributesW(L"C:\\Storage Card");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT) << std::hex << attributes;
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Storage Card\\secret.txt", "behind the link"));
    CreateDirectoryW(L"C:\\setup", NULL);
    CreateDirectoryW(L"C:\\Linked", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Linked\\plain.txt", "plain"));
    ASSERT_TRUE(
        CopyFileW(wt::DevicePathOfHostFile(WRENSET_DLL).c_str(), L"C:\\setup\\wrenset.dll", FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Linked.pkg", "Name=WrenLinked\r\n"
                                                      "InstallDir=\\Program Files\\Wren Linked\r\n"
                                                      "Setup=setup\\wrenset.dll\r\n"
                                                      "InstallDirFiles=Linked\r\n"
                                                      "InstallDirFiles=Storage Card\r\n"));
    EXPECT_EQ(ci::RunInstaller(L"/install C:\\Linked.pkg"), 0u);
    EXPECT_TRUE(wt::FileExists(L"C:\\Program Files\\Wren Linked\\Linked\\plain.txt"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Program Files\\Wren Linked\\Storage Card\\secret.txt"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Program Files\\Wren Linked\\Storage Card"));
    EXPECT_EQ(ci::RunInstaller(L"/remove WrenLinked"), 0u);
    EXPECT_TRUE(wt::FileExists(L"C:\\Storage Card\\secret.txt"));
}

} // namespace

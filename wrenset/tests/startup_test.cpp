// The StartUp shortcuts the setup library writes and takes away again. These devices have no
// storage card: the shell's shortcut holds its quoted path.
#include "setup_fixture.h"
#include "windowthread.h"
#include <gtest/gtest.h>

namespace {

// Stores the start flags, runs the install exit step and compares the text of the shortcuts it
// leaves behind. The flags decide which shortcuts are expected, the installation folder gives the
// shell's path, and a stored StartUp folder moves both links. Further tests run uninstall init
// over the suite's own and foreign shortcuts, and listen to the step's trace through a window.
// Flags and other registry values have to be stored before the install exit call.
const wchar_t kMarlinLink[] = L"C:\\windows\\StartUp\\Marlin.lnk";
const wchar_t kVoltmindLink[] = L"C:\\windows\\StartUp\\Voltmind.lnk";

struct StartCase {
    bool startShell;
    bool watch;
    const wchar_t *folder;
    const char *marlin; // null: no shortcut
    const char *voltmind;
};

// The number counts the characters after "#", quotes included: "\Program Files\Wren\Marlin.exe"
// has 30, and 2 quotes make 32. The second row's folder ends in a backslash, which must not be
// doubled.
const StartCase kStartCases[] = {
    {true, true, L"\\Program Files\\Wren", "32#\"\\Program Files\\Wren\\Marlin.exe\"",
     "23#\"\\Windows\\Voltmind.exe\""},
    {true, false, L"\\Wren\\", "18#\"\\Wren\\Marlin.exe\"", nullptr},
    {false, true, L"\\Wren", nullptr, "23#\"\\Windows\\Voltmind.exe\""},
    {false, false, L"\\Wren", nullptr, nullptr},
};

void ExpectShortcut(const wchar_t *link, const char *text) {
    if (text)
        EXPECT_EQ(st::FileText(link), text) << link;
    else
        EXPECT_FALSE(wt::FileExists(link)) << link;
}

TEST(SetupStartup, ShortcutsFollowTheSettingsAndTheInstallationFolder) {
    for (const StartCase &c : kStartCases) {
        SCOPED_TRACE(testing::Message() << L"folder " << c.folder << " shell " << c.startShell
                                        << " watch " << c.watch);
        // Clears what the row before left, so that a shortcut found below was written in this
        // round.
        DeleteFileW(kMarlinLink);
        DeleteFileW(kVoltmindLink);
        st::StoreStartFlags(c.startShell, c.watch);
        st::SetupLibrary setup;
        ASSERT_TRUE(st::LoadSetup(&setup));
        EXPECT_EQ(st::InstallExit(setup, c.folder), SETUP_EXIT_DONE);
        ExpectShortcut(kMarlinLink, c.marlin);
        ExpectShortcut(kVoltmindLink, c.voltmind);
    }
}

// The shell's shortcut comes from the folder being installed, not from an older one on record.
TEST(SetupStartup, TheShellShortcutNamesTheNewFolder) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szExePath",
                                   L"\\Old Place\\"));
    st::StoreStartFlags(true, false);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::FileText(kMarlinLink), "18#\"\\Wren\\Marlin.exe\"");
}

TEST(SetupStartup, TheStoredStartUpFolderIsUsed) {
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Boot", NULL));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szStartUp",
                                   L"\\Boot"));
    st::StoreStartFlags(true, true);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::FileText(L"C:\\Boot\\Marlin.lnk"), "18#\"\\Wren\\Marlin.exe\"");
    EXPECT_EQ(st::FileText(L"C:\\Boot\\Voltmind.lnk"), "23#\"\\Windows\\Voltmind.exe\"");
    // The stored folder replaces the usual one; the shell's link must not appear in both.
    EXPECT_FALSE(wt::FileExists(kMarlinLink));
}

TEST(SetupStartup, RemovalTakesAwayOnlyShortcutsToTheSuite) {
    st::StoreStartFlags(true, true);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    // Makes sure there is a shortcut to remove, or its absence afterwards would say nothing.
    ASSERT_TRUE(wt::FileExists(kMarlinLink));
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Wren"), SETUP_INIT_CONTINUE);
    EXPECT_FALSE(wt::FileExists(kMarlinLink));
    EXPECT_FALSE(wt::FileExists(kVoltmindLink));
    // Shortcuts the user pointed elsewhere stay.
    ASSERT_TRUE(wt::WriteFileBytes(kMarlinLink, "12#\"\\other.exe\""));
    // Same file names as the suite's links but other targets, so removal has to judge by the
    // content, not by the name.
    ASSERT_TRUE(wt::WriteFileBytes(kVoltmindLink, "12#\"\\watch.exe\""));
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Wren"), SETUP_INIT_CONTINUE);
    EXPECT_EQ(st::FileText(kMarlinLink), "12#\"\\other.exe\"");
    EXPECT_EQ(st::FileText(kVoltmindLink), "12#\"\\watch.exe\"");
}

// A monitoring tool's window is told what the shortcut step finds: the stub record's read
// result, the battery watch's bit and the shell shortcut's path.
TEST(SetupStartup, TheShortcutStepIsTracedToAMonitor) {
    // The window must be open before the install exit step runs, since the trace is sent during
    // it.
    wt::WindowThread monitor;
    ASSERT_TRUE(monitor.Open({{L"WrenDebug", L"", false}}));
    // With the shell's flag off and the watch's on, the test shows that the shell shortcut's path
    // is traced even when the shell is not to be started.
    st::StoreStartFlags(false, true);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    std::vector<wt::Command> commands = monitor.Commands();
    std::vector<std::wstring> texts;
    for (const wt::Command &c : commands) {
        EXPECT_EQ(c.id, 2012u);
        texts.push_back(c.text);
    }
    // The whole list is compared, so an added, missing or reordered trace text fails the test.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"SetStart", L"0", L"1",
                                                L"\\Windows\\StartUp\\Marlin.lnk"}));
}

} // namespace

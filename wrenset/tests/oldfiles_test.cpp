// Files of older versions: help pages go before the copy (so that the ones this version brings
// stay), the stub program, the bar library and the old task list go after it, and the old stub
// program's window is closed first.
#include "setup_fixture.h"
#include "windowthread.h"
#include <gtest/gtest.h>

namespace {

const wchar_t *const kOldHelp[] = {L"C:\\windows\\Marlin00.htp", L"C:\\windows\\Marlin07.htp",
                                   L"C:\\windows\\Marlin99.htp", L"C:\\windows\\Marlin.htc"};

TEST(SetupOldFiles, HelpPagesGoBeforeTheCopyAndTheNewOnesStay) {
    for (const wchar_t *page : kOldHelp)
        ASSERT_TRUE(wt::WriteFileBytes(page, "old"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Marlin100.htp", "not a page of the suite"));
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(setup.installInit(NULL, TRUE, FALSE, L"\\Wren"), SETUP_INIT_CONTINUE);
    for (const wchar_t *page : kOldHelp)
        EXPECT_FALSE(wt::FileExists(page)) << page;
    EXPECT_TRUE(wt::FileExists(L"C:\\windows\\Marlin100.htp"));
    // The copy brings this version's pages.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Marlin07.htp", "new"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Marlin.htc", "new"));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_EQ(st::FileText(L"C:\\windows\\Marlin07.htp"), "new");
    EXPECT_EQ(st::FileText(L"C:\\windows\\Marlin.htc"), "new");
}

TEST(SetupOldFiles, TheOlderStubBarAndTaskListGo) {
    CreateDirectoryW(L"C:\\Wren", NULL);
    const wchar_t *const older[] = {L"C:\\windows\\WrenBar.dll", L"C:\\windows\\WrenStub.exe",
                                    L"C:\\Wren\\Tasks.exe"};
    for (const wchar_t *file : older)
        ASSERT_TRUE(wt::WriteFileBytes(file, "old"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Wren\\WrenTasks.exe", "new"));
    wt::WindowThread stubProgram;
    ASSERT_TRUE(stubProgram.Open({{L"WrenTask", L"", false}}));
    HWND stub = stubProgram.Window(0);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_FALSE(IsWindow(stub));
    for (const wchar_t *file : older)
        EXPECT_FALSE(wt::FileExists(file)) << file;
    EXPECT_TRUE(wt::FileExists(L"C:\\Wren\\WrenTasks.exe"));
}

} // namespace

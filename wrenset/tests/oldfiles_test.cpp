// Files of older versions: help pages go before the copy (so that the ones this version brings
// stay), the stub program, the bar library and the old task list go after it, and the old stub
// program's window is closed first.
#include "setup_fixture.h"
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

LRESULT CALLBACK StubProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        DestroyWindow(w);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

DWORD WINAPI StubThread(void *ready) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = StubProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"WrenTask";
    RegisterClassW(&wc);
    CreateWindowW(L"WrenTask", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, GetModuleHandleW(NULL),
                  NULL);
    SetEvent((HANDLE)ready);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

TEST(SetupOldFiles, TheOlderStubBarAndTaskListGo) {
    CreateDirectoryW(L"C:\\Wren", NULL);
    const wchar_t *const older[] = {L"C:\\windows\\WrenBar.dll", L"C:\\windows\\WrenStub.exe",
                                    L"C:\\Wren\\Tasks.exe"};
    for (const wchar_t *file : older)
        ASSERT_TRUE(wt::WriteFileBytes(file, "old"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Wren\\WrenTasks.exe", "new"));
    HANDLE ready = CreateEventW(NULL, TRUE, FALSE, NULL);
    DWORD id;
    HANDLE thread = CreateThread(NULL, 0, StubThread, ready, 0, &id);
    ASSERT_EQ(WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
    HWND stub = FindWindowW(L"WrenTask", NULL);
    ASSERT_TRUE(stub);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(st::InstallExit(setup, L"\\Wren"), SETUP_EXIT_DONE);
    EXPECT_FALSE(IsWindow(stub));
    for (const wchar_t *file : older)
        EXPECT_FALSE(wt::FileExists(file)) << file;
    EXPECT_TRUE(wt::FileExists(L"C:\\Wren\\WrenTasks.exe"));
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(ready);
}

} // namespace

// Closing the suite's programs before the copy and before removal: windows of every program
// (made here, on a thread of their own) are asked to close in the suite's order; one that does
// not close is waited for five seconds and reported, and the others are closed all the same.
#include "setup_fixture.h"
#include <gtest/gtest.h>

namespace {

struct Named {
    const wchar_t *cls;
    const wchar_t *title;
};

const Named kOrder[] = {
    {L"MrlVoltmind", L"Wren Voltmind"},
    {L"MrlDialwatch", L"Wren Dialwatch"},
    {L"Mrl", L"Marlin"},
    {L"MrlExplorer", L"Wren Explorer"},
    {L"MrlPictor", L"Wren Pictor"},
    {L"MrlHivewright", L"Wren Hivewright"},
    {L"WBPhrase", L"Snippet"},
    {L"Dialog", L"Jobtray"},
    {L"MrlTasks", L"Wren Tasks"},
    {L"MrlTrayglyph", L"Wren Trayglyph"},
    {L"MrlUnZip", L"Wren UnZip"},
    {L"ThmProps", L"Theme Properties"},
    {L"Dialog", L"Marlin Properties"},
    {L"Dialog", L"System Information"},
};
const int kWindows = sizeof(kOrder) / sizeof(kOrder[0]);

struct Helpers {
    HANDLE thread = NULL;
    DWORD threadId = 0;
    HANDLE ready = NULL;
    int stubborn = -1; // the window that does not close
    HWND windows[kWindows] = {};
    int closeOrder[kWindows];
    DWORD closeTick[kWindows];
    volatile LONG closes = 0;
};
Helpers *g;

LRESULT CALLBACK HelperProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        int index = (int)GetWindowLongPtrW(w, GWLP_USERDATA);
        LONG n = InterlockedIncrement(&g->closes) - 1;
        if (n < kWindows) {
            g->closeOrder[n] = index;
            g->closeTick[n] = GetTickCount();
        }
        if (index != g->stubborn)
            DestroyWindow(w);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

DWORD WINAPI HelperThread(void *) {
    for (int i = 0; i < kWindows; i++) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = HelperProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = kOrder[i].cls;
        RegisterClassW(&wc);
        g->windows[i] = CreateWindowW(kOrder[i].cls, kOrder[i].title, WS_POPUP, 0, 0, 10, 10, NULL,
                                      NULL, GetModuleHandleW(NULL), NULL);
        SetWindowLongPtrW(g->windows[i], GWLP_USERDATA, i);
    }
    SetEvent(g->ready);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}

class SetupClosing : public ::testing::Test {
  protected:
    Helpers helpers;
    void Open(int stubborn) {
        g = &helpers;
        helpers.stubborn = stubborn;
        helpers.ready = CreateEventW(NULL, TRUE, FALSE, NULL);
        helpers.thread = CreateThread(NULL, 0, HelperThread, NULL, 0, &helpers.threadId);
        ASSERT_EQ(WaitForSingleObject(helpers.ready, 10000), WAIT_OBJECT_0);
        for (int i = 0; i < kWindows; i++)
            ASSERT_TRUE(helpers.windows[i]) << i;
    }
    void TearDown() override {
        if (helpers.thread) {
            PostThreadMessageW(helpers.threadId, WM_QUIT, 0, 0);
            WaitForSingleObject(helpers.thread, 5000);
            CloseHandle(helpers.thread);
        }
        if (helpers.ready)
            CloseHandle(helpers.ready);
    }
};

TEST_F(SetupClosing, EveryProgramIsClosedInTheSuitesOrder) {
    Open(-1);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(setup.installInit(NULL, TRUE, FALSE, L"\\Program Files\\Marlin"),
              SETUP_INIT_CONTINUE);
    ASSERT_EQ(helpers.closes, kWindows);
    for (int i = 0; i < kWindows; i++) {
        EXPECT_EQ(helpers.closeOrder[i], i) << "close request " << i;
        EXPECT_FALSE(IsWindow(helpers.windows[i])) << i;
    }
}

TEST_F(SetupClosing, AProgramThatStaysOpenIsWaitedForAndReported) {
    const int kStubborn = 3; // the file manager
    Open(kStubborn);
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Program Files\\Marlin"), SETUP_INIT_CANCEL);
    ASSERT_EQ(helpers.closes, kWindows);
    for (int i = 0; i < kWindows; i++)
        EXPECT_EQ(helpers.closeOrder[i], i) << "close request " << i;
    DWORD waited = helpers.closeTick[kStubborn + 1] - helpers.closeTick[kStubborn];
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 8000u);
    EXPECT_TRUE(IsWindow(helpers.windows[kStubborn]));
    for (int i = kStubborn + 1; i < kWindows; i++)
        EXPECT_FALSE(IsWindow(helpers.windows[i])) << i;
}

} // namespace

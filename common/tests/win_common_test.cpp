// The helpers every program carries: dialog initialisation through the device's shell
// library, and trace output to a monitoring window.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "wrentest.h"
#include "ceplatform.h"
#include "dlginit.h"
#include "trace.h"

namespace {

// The result of the read is ignored; 99 stays in place if the value can't be read, and matches
// neither the 0 nor the 1 the tests expect.
DWORD StoredSipOn() {
    DWORD on = 99;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Sip", L"On", &on);
    return on;
}

// Marks the panel as raised before a call, so that a stored 0 afterwards can only come from that
// call.
void RaiseSip() {
    wt::RegWriteDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Sip", L"On", 1);
}

HWND MakeDialog() {
    CeRegisterDialogClass(GetModuleHandleW(NULL));
    return CreateWindowExW(0, L"Dialog", L"Probe", WS_POPUP | WS_VISIBLE, 10, 10, 100, 100, NULL,
                           NULL, GetModuleHandleW(NULL), NULL);
}

// A monitoring window: what it holds whenever it is told with command 2012.
std::vector<std::wstring> g_traced;
// Reads the window's own text at the moment the command arrives, so the text must have been set
// before the command goes out.
LRESULT CALLBACK MonitorProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND && wp == TRACE_COMMAND)
        g_traced.push_back(wt::WindowText(w));
    return DefWindowProcW(w, msg, wp, lp);
}

} // namespace

TEST(DialogInit, GivesTheDoneButtonAndLowersThePanel) {
    HWND dialog = MakeDialog();
    RaiseSip();
    ASSERT_EQ(1, InitDialogShell(dialog, DLGINIT_SUITE_FLAGS));
    EXPECT_TRUE(GetPropW(dialog, AYG_DONE_BUTTON_PROP) != NULL);
    EXPECT_EQ(0u, StoredSipOn());

    HWND other = MakeDialog();
    RaiseSip();
    // Without flags the panel is left alone, so the stored state is still 1 below.
    ASSERT_EQ(1, InitDialogShell(other, 0)); // the Done button alone
    EXPECT_TRUE(GetPropW(other, AYG_DONE_BUTTON_PROP) != NULL);
    EXPECT_EQ(1u, StoredSipOn());
    DestroyWindow(dialog);
    DestroyWindow(other);
}

TEST(DialogInit, WithoutTheShellLibraryDoesNothingFromThenOn) {
    ASSERT_TRUE(MoveFileW(L"C:\\windows\\aygshell.dll", L"C:\\windows\\aygshell.gone"));
    HWND dialog = MakeDialog();
    RaiseSip();
    EXPECT_EQ(0, InitDialogShell(dialog, DLGINIT_SUITE_FLAGS));
    // The library is back in place before the second call, so that refusal comes from the
    // remembered failure and not from a missing file.
    ASSERT_TRUE(MoveFileW(L"C:\\windows\\aygshell.gone", L"C:\\windows\\aygshell.dll"));
    EXPECT_EQ(0, InitDialogShell(dialog, DLGINIT_SUITE_FLAGS));
    EXPECT_TRUE(GetPropW(dialog, AYG_DONE_BUTTON_PROP) == NULL);
    EXPECT_EQ(1u, StoredSipOn());
    DestroyWindow(dialog);
}

TEST(Trace, TellsTheMonitorWindowWhenOneExists) {
    Trace(L"nobody listens"); // no monitor: nothing happens
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MonitorProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = TRACE_WINDOW_CLASS;
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND monitor = CreateWindowExW(0, TRACE_WINDOW_CLASS, L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                   wc.hInstance, NULL);
    ASSERT_TRUE(monitor != NULL);
    Trace(L"opening Marlin.btn");
    TraceNumber(-42);
    // The same number as the command itself, to show that a traced number travels as text and is
    // recorded once like the others.
    TraceNumber(2012);
    Trace(NULL);
    std::vector<std::wstring> expected = {L"opening Marlin.btn", L"-42", L"2012", L""};
    // No message loop runs in this test, so the list is complete only if each command is sent and
    // handled before Trace returns.
    EXPECT_EQ(expected, g_traced);
    DestroyWindow(monitor);
}

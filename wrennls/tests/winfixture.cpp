// Shared pieces of the library's device tests.
#include "winfixture.h"

// Surrounds each test with binding and releasing the library, and finds, taps and captures windows
// for the test bodies. Both waits poll until a deadline. A failed assertion in SetUp skips the
// test body, yet TearDown still runs.
void NlsTest::SetUp() {
    SetDllDirectoryW(wt::SuiteDir().c_str());
    ASSERT_EQ(1, BindNls());
    ASSERT_NE(0, Nls.InitNLS());
}

void NlsTest::TearDown() {
    // May still be unbound when SetUp stopped at BindNls.
    if (Nls.CloseNLS)
        Nls.CloseNLS();
    ReleaseNls();
}

static std::wstring TitleOf(const std::wstring &args) {
    size_t at = args.find(L"title=");
    if (at == std::wstring::npos)
        return L"Task";
    // Steps over the six characters of "title=". From hidden title="performance monitor" this
    // gives performance monitor, and from class=Other title= an empty title.
    at += 6;
    if (at < args.size() && args[at] == L'"')
        return args.substr(at + 1, args.find(L'"', at + 1) - at - 1);
    return args.substr(at, args.find(L' ', at) - at);
}

bool TaskProgram::Start(const std::wstring &args, const std::wstring &exe) {
    if (!wt::Start(exe, args, &program))
        return false;
    std::wstring title = TitleOf(args);
    DWORD start = GetTickCount();
    while (!window && GetTickCount() - start < 10000) {
        window = wt::FindProcessWindow(program.pi.dwProcessId, nullptr, title.c_str());
        if (!window)
            wt::Pump(20);
    }
    wt::Pump(50);
    return window != NULL;
}

HWND WaitOwnWindow(const wchar_t *cls, const wchar_t *title, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND w = wt::FindProcessWindow(GetCurrentProcessId(), cls, title);
        if (w && IsWindowVisible(w))
            return w;
        if (GetTickCount() - start >= ms)
            return NULL;
        // Messages are not pumped here, so the awaited window needs another thread to run it.
        Sleep(20);
    }
}

void TapControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_TRUE(control != NULL) << id;
    RECT r;
    GetWindowRect(control, &r);
    // Once the point shows the control's window: a box that has only just come up takes it.
    ASSERT_TRUE(wt::RealTapOn(control, (r.left + r.right) / 2, (r.top + r.bottom) / 2)) << id;
}

void SaveScreen(const wchar_t *name) {
    wt::Screenshot(std::wstring(L"C:\\") + name);
}

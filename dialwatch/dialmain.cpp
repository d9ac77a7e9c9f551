// Dialwatch's start and end: the single-instance test, the binding of the shared library,
// the hidden-behind main window and the clock window's message loop.
#include "dialwatch.h"
#include "dialres.h"

// Startup gives way to a running instance, binds the string library, creates the main window and
// then the clock, and pumps messages until the main window is destroyed. g_dial is the one state
// shared by these steps and starts zeroed. The releases run in reverse order of the setup, so the
// windows are gone before the strings.
DialState g_dial;

static LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    // Clearing main keeps wWinMain from destroying the window again after the loop.
    case WM_DESTROY:
        g_dial.main = NULL;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

static int CreateMainWindow(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MainProc;
    wc.hInstance = g_dial.instance;
    wc.hIcon = LoadIconW(g_dial.instance, MAKEINTRESOURCEW(IDI_DIALWATCH));
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(DIAL_COLOR_STATIC);
    wc.lpszClassName = DIAL_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_dial.main = CreateWindowW(DIAL_CLASS, DIAL_TITLE, WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, g_dial.instance, NULL);
    if (!g_dial.main)
        return 0;
    ShowWindow(g_dial.main, SW_SHOW);
    return 1;
}

static void RunLoop(void) {
    MSG msg;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        // A message the dialog has handled must not be dispatched again. OnDestroy clears
        // g_dial.clock, so later messages take the plain way.
        if (g_dial.clock && IsDialogMessageW(g_dial.clock, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND running = FindWindowW(DIAL_CLASS, DIAL_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!BindNls())
        return 0;
    g_dial.instance = instance;
    // Zero would be taken for a remembered SW_HIDE, so "not remembered" has to be set explicitly.
    g_dial.sipButtonShow = -1;
    if (Nls.InitNLS()) {
        Nls.GetColorModeD(g_dial.screen, &g_dial.color, &g_dial.version211, &g_dial.version30);
        if (CreateMainWindow() && DialOpenClock())
            RunLoop();
        // Still set when the clock could not be created, since the loop that ends with this window
        // never ran.
        if (g_dial.main)
            DestroyWindow(g_dial.main);
        Nls.CloseNLS();
    }
    ReleaseNls();
    return 0;
}

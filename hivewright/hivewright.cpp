// Hivewright's start and end: the single-instance test, the binding of the shared library,
// the frame window "Wren Hivewright" and the main dialog run modally over it.
#include "hivewright.h"

// Runs the editor as one process-wide instance whose state is shared through g_hive. The shared
// library is bound first because the later set-up and the dialog call through Nls. The frame is
// then created as owner of the modal main dialog, which does the user's work until it closes.
// After that the message queue is drained and the library is closed and released, a step also
// reached when the frame cannot be made.
HiveState g_hive;

static LRESULT OnFrameCreate(HWND window) {
    // The window style lacks WS_VISIBLE, so the frame is shown here, while g_hive.frame is still
    // unset because CreateWindowW has not returned.
    ShowWindow(window, SW_SHOW);
    return 0;
}

static LRESULT OnFrameDestroy(void) {
    PostQuitMessage(0);
    return 0;
}

static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_CREATE:
        return OnFrameCreate(window);
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        return OnFrameDestroy();
    }
    return DefWindowProcW(window, message, wp, lp);
}

static int CreateFrame(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = g_hive.instance;
    wc.hIcon = LoadIconW(g_hive.instance, MAKEINTRESOURCEW(IDI_HIVEWRIGHT));
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = HIVE_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_hive.frame = CreateWindowW(HIVE_CLASS, HIVE_TITLE, WS_BORDER, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, g_hive.instance, NULL);
    return g_hive.frame != NULL;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND running = FindWindowW(HIVE_CLASS, HIVE_TITLE);
    if (running) {
        // An open modal dialog disables its owner, so the popup last active over the frame is
        // raised, or the frame itself if it has none.
        SetForegroundWindow(GetLastActivePopup(running));
        return 0;
    }
    if (!BindNls())
        return 0;
    Nls.InitNLS();
    g_hive.instance = instance;
    if (CreateFrame()) {
        Nls.SetSipD(0, &g_hive.sipState);
        Nls.MakeMarlinFontsD(NULL);
        g_hive.helpTopic = HELP_MAIN;
        DialogBoxW(instance, MAKEINTRESOURCEW(IDD_HIVE_MAIN), g_hive.frame, MainDialogProc);
        // GetMessageW yields WM_QUIT only once the posted messages are used up, so the loop below
        // handles what is left and then ends.
        PostQuitMessage(0);
        Nls.SetSipD(0, &g_hive.sipState);
        MSG msg;
        while (GetMessageW(&msg, NULL, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    Nls.CloseNLS();
    ReleaseNls();
    return 0;
}

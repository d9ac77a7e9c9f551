// A writing program for the tests: one window with a multi-line edit that holds the keyboard
// focus, as a user's document would while Snippet types into it.
#include <windows.h>

#define PROBE_CLASS L"SnippetTypeProbe"
#define PROBE_EDIT 100

static LRESULT CALLBACK ProbeProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(window, PROBE_EDIT));
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = PROBE_CLASS;
    RegisterClassW(&wc);
    HWND window = CreateWindowW(PROBE_CLASS, L"Type Probe", WS_POPUP, 0, 160, 240, 160, NULL, NULL,
                                instance, NULL);
    HWND edit = CreateWindowW(L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 4, 4,
                              232, 150, window, (HMENU)PROBE_EDIT, instance, NULL);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(edit);
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

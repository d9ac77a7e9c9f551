// Hello: binds the shared library by name, then shows a few strings of the table (the
// settings caption, the month names, the table's language) in a full-screen window.
#include <windows.h>
#include "nlsbind.h"

// Shows strings from the shared library in a single popup window. wWinMain brings forward a window
// that already exists, or else binds the library, creates the window and runs the message loop
// until WM_DESTROY ends it. OnPaint fetches the strings through Nls at each paint, so binding and
// InitNLS come before the window, and CloseNLS and ReleaseNls after the loop.
#define HELLO_CLASS L"MrlHello"
#define HELLO_TITLE L"Wren Hello"
#define HELLO_WIDTH 240
#define HELLO_HEIGHT 320
#define HELLO_LINE 16

#define NLS_SETTINGS 1000
#define NLS_MONTHS 1454
#define NLS_ENGLISH_VERSION 1610

// Moves y down by one line after drawing, so successive calls stack their texts.
static void DrawLine(HDC dc, int *y, const WCHAR *text) {
    TextOutW(dc, 8, *y, text, lstrlenW(text));
    *y += HELLO_LINE;
}

static void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    SetBkMode(dc, TRANSPARENT);
    int y = 8;
    DrawLine(dc, &y, Nls.GetNLS(NLS_SETTINGS));
    DrawLine(dc, &y, Nls.GetNLS(NLS_ENGLISH_VERSION));
    y += HELLO_LINE / 2;
    // The months are read as null-terminated strings in a row, ended by an empty one; length + 1
    // steps over each null.
    for (const WCHAR *month = Nls.GetNLS(NLS_MONTHS); *month; month += lstrlenW(month) + 1)
        DrawLine(dc, &y, month);
    EndPaint(window, &ps);
}

static LRESULT CALLBACK HelloProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
    HWND existing = FindWindowW(HELLO_CLASS, HELLO_TITLE);
    if (existing) {
        SetForegroundWindow(existing);
        return 0;
    }
    if (!BindNls())
        return 0;
    Nls.InitNLS();
    WNDCLASSW wc = {};
    wc.lpfnWndProc = HelloProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    // A window class takes a system colour as its index plus one in place of a brush.
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = HELLO_CLASS;
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, HELLO_CLASS, HELLO_TITLE, WS_POPUP | WS_VISIBLE, 0, 0,
                                  HELLO_WIDTH, HELLO_HEIGHT, NULL, NULL, instance, NULL);
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG msg;
    // WM_QUIT gives 0 and an error gives -1, so the loop ends on either.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Nls.CloseNLS();
    ReleaseNls();
    return (int)msg.wParam;
}

// A stand-in task for the task tests: one top-level window whose class, title and manners
// come from the command line:
//   class=NAME  title=TEXT  hidden  zerowidth  stubborn (ignores WM_CLOSE)
//   hung (stops answering any message once asked to close)
//   asks (asks "Save changes?" when asked to close: Yes or No closes, Cancel stays)
#include <windows.h>
#include <shellapi.h>
#include <wchar.h>

struct TaskWindowOptions {
    wchar_t cls[64];
    wchar_t title[64];
    int hidden;
    int zeroWidth;
    int stubborn;
    int hung;
    int asks;
};

static TaskWindowOptions g_options = {L"WrenTestTask", L"Task", 0, 0, 0, 0, 0};

static void ReadOption(const wchar_t *arg) {
    if (wcsncmp(arg, L"class=", 6) == 0)
        lstrcpynW(g_options.cls, arg + 6, 64);
    else if (wcsncmp(arg, L"title=", 6) == 0)
        lstrcpynW(g_options.title, arg + 6, 64);
    else if (wcscmp(arg, L"hidden") == 0)
        g_options.hidden = 1;
    else if (wcscmp(arg, L"zerowidth") == 0)
        g_options.zeroWidth = 1;
    else if (wcscmp(arg, L"stubborn") == 0)
        g_options.stubborn = 1;
    else if (wcscmp(arg, L"hung") == 0)
        g_options.hung = 1;
    else if (wcscmp(arg, L"asks") == 0)
        g_options.asks = 1;
}

static LRESULT CALLBACK TaskWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CLOSE:
        if (g_options.hung)
            Sleep(INFINITE);
        if (g_options.stubborn)
            return 0;
        if (g_options.asks &&
            MessageBoxW(window, L"Save changes?", L"Save", MB_YESNOCANCEL) == IDCANCEL)
            return 0;
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, msg, wp, lp);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Starts behind the program's name; if the command line can't be split, the defaults stand.
    for (int i = 1; argv && i < argc; i++)
        ReadOption(argv[i]);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TaskWndProc;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = g_options.cls;
    RegisterClassW(&wc);
    DWORD style = g_options.zeroWidth ? WS_POPUP : (WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!g_options.hidden)
        style |= WS_VISIBLE;
    HWND window = CreateWindowExW(0, g_options.cls, g_options.title, style, 20, 40,
                                  g_options.zeroWidth ? 0 : 160, 120, NULL, NULL, instance, NULL);
    if (!window)
        return 2;
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

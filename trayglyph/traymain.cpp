// Trayglyph's start and end, its hidden window and the icon: the stylus events on the icon
// go through the tap state machine; the settings record gives the bindings.
#include "trayglyph.h"
#include "cenotify.h"
#include <string.h>

// Runs the launcher from start to exit around one hidden window and its notification icon. A first
// start binds the shared library, reads the bindings, creates the window, adds the icon and pumps
// messages until the window's destruction posts the quit. Icon events, menu choices and the
// applets' reread request all arrive as WM_COMMAND and are told apart by their number. Icon events
// and the tap timer go through the tap state machine, and Apply carries out its answer. The
// handlers share g_tray, whose window handle must be set before the icon is added and stay set
// until it is removed.
TrayState g_tray;

static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";

// The whole settings record is read; without one, no tap is bound.
static void ReadBindings(void) {
    ShellSettings settings;
    memset(&settings, 0, sizeof(settings));
    DWORD size = sizeof(settings);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &settings, &size, REG_BINARY,
                             REGDATA_READ) != ERROR_SUCCESS)
        memset(&settings, 0, sizeof(settings));
    g_tray.bindings = TrayDecodeBindings(settings.trayActions, settings.gestures[3]);
}

// Window and number together identify the icon, so adding and deleting must both start from this
// data.
static void IconData(NOTIFYICONDATAW *data) {
    memset(data, 0, sizeof(*data));
    data->cbSize = sizeof(*data);
    data->hWnd = g_tray.window;
    data->uID = TRAY_ICON_ID;
}

static void AddIcon(void) {
    if (g_tray.iconAdded)
        return;
    NOTIFYICONDATAW data;
    IconData(&data);
    data.uFlags = NIF_MESSAGE | NIF_ICON;
    // The shell sends the icon's number as wParam and the mouse message as lParam; 42001 fits in
    // 16 bits, so OnCommand finds it with LOWORD.
    data.uCallbackMessage = WM_COMMAND;
    data.hIcon =
        (HICON)LoadImageW(g_tray.instance, MAKEINTRESOURCEW(IDI_TRAY_ICON), IMAGE_ICON, 16, 16, 0);
    g_tray.iconAdded = CeShellNotifyIcon(NIM_ADD, &data) != 0;
    if (data.hIcon)
        DestroyIcon(data.hIcon);
}

static void RemoveIcon(void) {
    if (!g_tray.iconAdded)
        return;
    NOTIFYICONDATAW data;
    IconData(&data);
    CeShellNotifyIcon(NIM_DELETE, &data);
    g_tray.iconAdded = 0;
}

// Stopping comes before starting, so a result that asks for both restarts the wait. The timers are
// settled before the menu opens, because the menu runs its own message loop and does not return
// until it closes.
static void Apply(const TrayTapResult &r) {
    if (r.stopTimer)
        KillTimer(g_tray.window, TRAY_TIMER_TAP);
    if (r.startTimer)
        SetTimer(g_tray.window, TRAY_TIMER_TAP, TRAY_TAP_MS, NULL);
    if (r.openMenu)
        TrayOpenMenu();
    TrayPerform(r.action);
}

static void OnIconEvent(UINT mouseMessage) {
    TrayTapResult r;
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
        TrayOnDown(&g_tray.tap, &g_tray.bindings, &r);
        break;
    case WM_LBUTTONUP:
        TrayOnUp(&g_tray.tap, &g_tray.bindings, &r);
        break;
    case WM_LBUTTONDBLCLK:
        TrayOnDoubleTap(&g_tray.tap, &g_tray.bindings, &r);
        break;
    default:
        return;
    }
    Apply(r);
}

static void OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    if (id == TRAY_ICON_ID) {
        OnIconEvent((UINT)lp);
    } else if (id == TRAY_CMD_REREAD) {
        ReadBindings();
    } else if (id >= TRAY_CMD_FIRST_ACTION && id <= TRAY_CMD_FIRST_ACTION + TRAY_ACTION_LAST) {
        // For example, 48103 less 48100 gives action 3, the immediate screen capture.
        TrayPerform((int)(id - TRAY_CMD_FIRST_ACTION));
    }
}

static void OnTimer(WPARAM id) {
    if (id == TRAY_TIMER_TAP) {
        TrayTapResult r;
        TrayOnTimer(&g_tray.tap, &g_tray.bindings, &r);
        Apply(r);
    } else if (id == TRAY_TIMER_CAPTURE) {
        // A window timer repeats until killed; without this the delayed capture would recur every
        // four seconds.
        KillTimer(g_tray.window, TRAY_TIMER_CAPTURE);
        Nls.CaptureScreen();
    }
}

static LRESULT CALLBACK TrayProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(wp, lp);
        return 0;
    case WM_TIMER:
        OnTimer(wp);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        // The icon goes first: its removal needs the window handle that is cleared next.
        RemoveIcon();
        g_tray.window = NULL;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

static int CreateTrayWindow(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TrayProc;
    wc.hInstance = g_tray.instance;
    wc.hIcon = LoadIconW(g_tray.instance, MAKEINTRESOURCEW(IDI_TRAYGLYPH));
    wc.lpszClassName = TRAY_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    g_tray.window = CreateWindowW(TRAY_CLASS, TRAY_TITLE, WS_BORDER, 0, 0, 1, 1, NULL, NULL,
                                  g_tray.instance, NULL);
    return g_tray.window != NULL;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND running = FindWindowW(TRAY_CLASS, TRAY_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    if (!BindNls())
        return 0;
    g_tray.instance = instance;
    if (Nls.InitNLS()) {
        Nls.GetColorModeD(g_tray.screen, &g_tray.color, &g_tray.version211, &g_tray.version30);
        ReadBindings();
        if (CreateTrayWindow()) {
            AddIcon();
            MSG msg;
            // Both WM_QUIT (0) and a failure (-1) end the loop.
            while (GetMessageW(&msg, NULL, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        Nls.CloseNLS();
    }
    ReleaseNls();
    return 0;
}

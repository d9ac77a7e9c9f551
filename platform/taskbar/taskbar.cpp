// taskbar.exe, the platform task bar: a topmost strip across the top of the screen with the
// Start button, the title of the program in front, the notification area and the time. It
// takes the icons programs hand it (WM_COPYDATA, see notifyrecord.h).
#include "taskbar.h"
#include "ceplatform.h"
#include <stdlib.h>

#define IDC_START 100
#define TITLE_GAP 4
// How far a screen pixel may stray from the colour drawn (the screen may have fewer colours).
#define SCREEN_COLOUR_SLACK 8
// How many times the bar hides and shows itself to be drawn in front, for one front program.
#define TASKBAR_MAX_REPAIRS 3
// Posted to itself when the bar has been shown again.
#define WM_TASKBAR_SHOWN (WM_APP + 1)

TaskbarState g_bar;

static void UpdateTime(void) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t text[16];
    if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER, &now, NULL, text,
                        16))
        text[0] = 0;
    if (lstrcmpW(text, g_bar.time) != 0) {
        lstrcpynW(g_bar.time, text, 16);
        InvalidateRect(g_bar.bar, NULL, TRUE);
    }
}

int TaskbarOwnsWindow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

// The first visible, titled top-level window of another program, from the top down.
static HWND ProgramOnTop(void) {
    for (HWND w = GetTopWindow(NULL); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!IsWindowVisible(w) || TaskbarOwnsWindow(w))
            continue;
        if (GetWindowTextLengthW(w) > 0)
            return w;
    }
    return NULL;
}

void TaskbarPassActivationOn(void) {
    HWND next = ProgramOnTop();
    if (next)
        SetForegroundWindow(next);
}

// The program the bar speaks of: the one in front, or, while the bar's own windows hold the
// activation (its Start menu), the program on top.
static HWND FrontProgram(void) {
    HWND front = GetForegroundWindow();
    if (front && !TaskbarOwnsWindow(front) && IsWindowVisible(front) &&
        GetWindowTextLengthW(front) > 0)
        return front;
    return ProgramOnTop();
}

// The title of the program in front, as the handheld's bar shows it.
static void UpdateTitle(void) {
    HWND front = FrontProgram();
    wchar_t text[64] = L"";
    if (front)
        GetWindowTextW(front, text, 64);
    if (lstrcmpW(text, g_bar.title) != 0) {
        lstrcpynW(g_bar.title, text, 64);
        InvalidateRect(g_bar.bar, NULL, TRUE);
    }
}

// 1 when a shown window of another program that is not topmost (menus and tips are) lies
// above the bar in the window order.
static int CoveredInOrder(void) {
    for (HWND w = GetWindow(g_bar.bar, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
        if (IsWindowVisible(w) && !TaskbarOwnsWindow(w) &&
            !(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST))
            return 1;
    return 0;
}

// The bar stays in front of every program, whatever hid and showed it or brought other
// windows forward. When the front program changes, or the bar is not first in the order, it
// leaves the topmost band and comes back to its head: a real change of order, which the
// screen follows, where asking for the place it already holds would change nothing.
void TaskbarKeepOnTop(int force) {
    if (!IsWindowVisible(g_bar.bar))
        return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    int lost = !(GetWindowLongW(g_bar.bar, GWL_EXSTYLE) & WS_EX_TOPMOST) || CoveredInOrder();
    if (force || lost)
        SetWindowPos(g_bar.bar, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    SetWindowPos(g_bar.bar, HWND_TOPMOST, 0, 0, 0, 0, flags);
    SipKeepOnTop();
}

static int NearColour(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= SCREEN_COLOUR_SLACK &&
           abs(GetGValue(a) - GetGValue(b)) <= SCREEN_COLOUR_SLACK &&
           abs(GetBValue(a) - GetBValue(b)) <= SCREEN_COLOUR_SLACK;
}

// Whether the screen shows the bar where the window order has it in front: the bar's bottom
// edge, which nothing of its own covers, is its shadow colour there (as near as the screen
// comes to it: a palette screen shows its nearest colour).
static int ScreenShowsBar(void) {
    POINT edge = {TASKBAR_START_WIDTH + TITLE_GAP, TASKBAR_HEIGHT - 1};
    if (WindowFromPoint(edge) != g_bar.bar)
        return 1;
    UpdateWindow(g_bar.bar);
    HDC screen = GetDC(NULL);
    COLORREF shown = GetPixel(screen, edge.x, edge.y);
    COLORREF drawn = GetNearestColor(screen, GetSysColor(COLOR_BTNSHADOW));
    ReleaseDC(NULL, screen);
    return shown == CLR_INVALID || drawn == CLR_INVALID || NearColour(shown, drawn);
}

// A window shown again by another program can leave the screen out of step with the window
// order: programs brought forward are drawn over the bar although the order has it first, and
// no change of order puts it back. Hidden and shown by its own hand, it is drawn in front.
// A screen that such a repair does not mend gets only a few of them for one front program, so
// that the bar never goes on flickering.
static void ShowInFrontOnScreen(HWND front) {
    if (front != g_bar.repairFront) {
        g_bar.repairFront = front;
        g_bar.repairs = 0;
    }
    if (g_bar.repairs >= TASKBAR_MAX_REPAIRS || !IsWindowVisible(g_bar.bar) || ScreenShowsBar())
        return;
    g_bar.repairs++;
    g_bar.selfHiding = 1;
    ShowWindow(g_bar.bar, SW_HIDE);
    ShowWindow(g_bar.bar, SW_SHOWNOACTIVATE);
    g_bar.selfHiding = 0;
    TaskbarKeepOnTop(1);
}

// A program that ends while in front leaves no window active; as on the handheld, the program
// on top then gets the activation (and the keys). The bar itself holds it only while its
// Start menu is open: a program that shows the bar again may have handed it the activation.
static void ActivateWhenNoneIs(void) {
    HWND front = GetForegroundWindow();
    if (!front || (front == g_bar.bar && !g_bar.menuOpen))
        TaskbarPassActivationOn();
}

static void OnTick(void) {
    HWND front = GetForegroundWindow();
    TaskbarKeepOnTop(front != g_bar.lastFront);
    ShowInFrontOnScreen(front);
    g_bar.lastFront = front;
    ActivateWhenNoneIs();
    SipFitFront();
    HiderCheck(&g_bar.hider, g_bar.bar);
    SipShowOrphanedButton();
    UpdateTime();
    UpdateTitle();
    TrayDropOrphans();
}

static void OnPaint(HWND bar) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(bar, &ps);
    RECT r;
    GetClientRect(bar, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = {r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    int clockRight = r.right - TASKBAR_SIP_WIDTH;
    RECT clock = {clockRight - TASKBAR_CLOCK_WIDTH, 0, clockRight, TASKBAR_HEIGHT - 1};
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, g_bar.time, -1, &clock, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    int trayLeft = clock.left - TRAY_SLOT_WIDTH * TrayIconCount();
    RECT title = {TASKBAR_START_WIDTH + TITLE_GAP, 0, trayLeft - TITLE_GAP, TASKBAR_HEIGHT - 1};
    DrawTextW(dc, g_bar.title, -1, &title,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    EndPaint(bar, &ps);
}

static LRESULT CALLBACK BarProc(HWND bar, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_COPYDATA:
        return TrayHandleRecord((const COPYDATASTRUCT *)lp);
    case WM_TIMER:
        if (wp == TASKBAR_TIMER_CLOCK)
            OnTick();
        return 0;
    case WM_PAINT:
        OnPaint(bar);
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_SHOWWINDOW:
        if (!lp && !g_bar.selfHiding)
            HiderNote(&g_bar.hider, (BOOL)wp);
        // Shown again by a program (a full-screen viewer hides it meanwhile): back in front
        // once the showing is done.
        if (wp)
            PostMessageW(bar, WM_TASKBAR_SHOWN, 0, 0);
        break;
    case WM_TASKBAR_SHOWN:
        TaskbarKeepOnTop(1);
        ActivateWhenNoneIs();
        UpdateTitle();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == IDC_START && HIWORD(wp) == BN_CLICKED)
            StartMenuOpen();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(bar, message, wp, lp);
}

static int CreateBar(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = BarProc;
    wc.hInstance = g_bar.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = TASKBAR_CLASS;
    if (!RegisterClassW(&wc) || !TrayRegisterClass(g_bar.instance))
        return 0;
    g_bar.bar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TASKBAR_CLASS,
                                L"", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN), TASKBAR_HEIGHT,
                                NULL, NULL, g_bar.instance, NULL);
    if (!g_bar.bar)
        return 0;
    g_bar.start = CreateWindowW(L"Button", L"Start", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 1, 1,
                                TASKBAR_START_WIDTH - 2, TASKBAR_HEIGHT - 3, g_bar.bar,
                                (HMENU)IDC_START, g_bar.instance, NULL);
    SendMessageW(g_bar.start, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), 0);
    SipCreateWindows();
    OnTick();
    SetTimer(g_bar.bar, TASKBAR_TIMER_CLOCK, TASKBAR_TICK_MS, NULL);
    ShowWindow(g_bar.bar, SW_SHOWNOACTIVATE);
    return 1;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    if (FindWindowW(TASKBAR_CLASS, NULL))
        return 0;
    g_bar.instance = instance;
    if (!CreateBar())
        return 1;
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// The soft input panel: a small keyboard docked at the bottom of the screen, raised and
// lowered through SHSipInfo (by the programs, or by the input-panel button on the task bar).
// Its keys type into whatever control has the focus: the panel never takes the activation.
#include "taskbar.h"
#include "aygshell.h"
#include "ceplatform.h"

#define SIP_PANEL_CLASS L"SipWndClass"
#define SIP_BUTTON_CLASS L"MS_SIPBUTTON"
#define SIP_PANEL_HEIGHT 80
#define SIP_ROWS 4
// The widths in each row of kRows add up to this number, as in the last one: 2 + 6 + 1 + 1.
#define SIP_UNITS 10
#define SIP_MAX_KEYS 12

enum SipKeyKind { KEY_CHAR, KEY_BACK, KEY_ENTER, KEY_SHIFT, KEY_SPACE };

// A key either types ch or, when ch is 0, acts through its kind. Its width is counted in units,
// not pixels.
struct SipKey {
    const wchar_t *label;
    wchar_t ch;
    int kind;
    int units;
};

// CH(q) becomes the label "q", the character 'q', an ordinary key, one unit wide.
#define CH(c)                                                                                      \
    { L## #c, L## #c[0], KEY_CHAR, 1 }
// No row fills all SIP_MAX_KEYS places. The rest are zero, and the first null label ends the row
// for the loops that paint and test taps.
static const SipKey kRows[SIP_ROWS][SIP_MAX_KEYS] = {
    {CH(q), CH(w), CH(e), CH(r), CH(t), CH(y), CH(u), CH(i), CH(o), CH(p)},
    {CH(a), CH(s), CH(d), CH(f), CH(g), CH(h), CH(j), CH(k), CH(l), {L"<", 0, KEY_BACK, 1}},
    {CH(z),
     CH(x),
     CH(c),
     CH(v),
     CH(b),
     CH(n),
     CH(m),
     {L".", L'.', KEY_CHAR, 1},
     {L",", L',', KEY_CHAR, 1},
     {L"Ent", 0, KEY_ENTER, 1}},
    {{L"Shift", 0, KEY_SHIFT, 2},
     {L"", L' ', KEY_SPACE, 6},
     {L"-", L'-', KEY_CHAR, 1},
     {L"@", L'@', KEY_CHAR, 1}},
};
#undef CH

static HWND g_panel, g_button;
static int g_shift;
static Hider g_buttonHider; // the program that hid the button

// The dialog moved out from under the raised panel: where it stood and where it was put; and
// its buttons lifted closer to its focused field, each with where it stood in the dialog.
#define SIP_MAX_BUTTONS 8
struct LiftedButton {
    HWND button;
    POINT from;
};
// Another program's windows are moved without waiting on it: a program that has stopped
// answering never stops the bar (its clock, its Start menu).
#define MOVE_FLAGS (SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS)
static HWND g_moved;
static RECT g_movedFrom, g_movedTo;
static LiftedButton g_lifted[SIP_MAX_BUTTONS];
static int g_liftedCount;

// The function is looked up at the first call and then kept. If it is not found the pointer stays
// null, so the next call tries again and this one returns FALSE.
static BOOL CallSipInfo(UINT action, SIPINFO *info) {
    static SHSipInfoProc sipInfo;
    if (!sipInfo) {
        HMODULE ayg = LoadLibraryW(L"aygshell.dll");
        sipInfo = ayg ? (SHSipInfoProc)(void *)GetProcAddress(ayg, "SHSipInfo") : NULL;
    }
    return sipInfo && sipInfo(action, 0, info, 0);
}

static int IsDialog(HWND window) {
    wchar_t cls[16] = L"";
    GetClassNameW(window, cls, 16);
    return lstrcmpW(cls, L"#32770") == 0;
}

// The control that has the keyboard focus in the dialog's thread, when it lies in the dialog.
static HWND FocusIn(HWND dialog) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    DWORD thread = GetWindowThreadProcessId(dialog, NULL);
    if (!GetGUIThreadInfo(thread, &info) || !info.hwndFocus || !IsChild(dialog, info.hwndFocus))
        return NULL;
    return info.hwndFocus;
}

// The dialog's own command buttons: its direct children that are shown push buttons; their
// rectangles joined into *all. The number found.
static int FindButtons(HWND dialog, HWND *buttons, int max, RECT *all) {
    int found = 0;
    SetRectEmpty(all);
    for (HWND c = GetWindow(dialog, GW_CHILD); c && found < max; c = GetWindow(c, GW_HWNDNEXT)) {
        wchar_t cls[16] = L"";
        GetClassNameW(c, cls, 16);
        LONG style = GetWindowLongW(c, GWL_STYLE);
        LONG kind = style & BS_TYPEMASK;
        if (lstrcmpiW(cls, L"Button") != 0 || !(style & WS_VISIBLE) ||
            (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON))
            continue;
        RECT r;
        GetWindowRect(c, &r);
        UnionRect(all, all, &r);
        buttons[found++] = c;
    }
    return found;
}

// How far the dialog moves up or down so that, within the visible band, the focused field
// shows whole, and with it as much of the buttons as fits (the buttons' bottom first).
static int ShiftToShow(const RECT &focus, const RECT &buttons, int haveButtons, const RECT &band) {
    RECT keep = focus;
    if (haveButtons)
        UnionRect(&keep, &keep, &buttons);
    int dy = 0;
    if (keep.bottom > band.bottom)
        dy = band.bottom - keep.bottom;
    else if (keep.top < band.top)
        dy = band.top - keep.top < band.bottom - keep.bottom ? band.top - keep.top
                                                             : band.bottom - keep.bottom;
    if (focus.top + dy < band.top)
        dy = band.top - focus.top;
    else if (focus.bottom + dy > band.bottom && focus.bottom - focus.top <= band.bottom - band.top)
        dy = band.bottom - focus.bottom;
    return dy;
}

// A dialog too tall for the band keeps its focused field in sight and its buttons come up
// to the band's bottom (not above the field): the dialog shrinks to what shows.
static void LiftButtons(HWND dialog, HWND *found, int count, const RECT &buttons, const RECT &field,
                        int dy, const RECT &band) {
    int lift = buttons.bottom + dy - band.bottom;
    if (!count || lift <= 0 || buttons.top + dy - lift < field.bottom + dy ||
        g_liftedCount + count > SIP_MAX_BUTTONS)
        return;
    if (g_moved != dialog) {
        g_moved = dialog;
        GetWindowRect(dialog, &g_movedFrom);
        g_movedTo = g_movedFrom;
    }
    for (int i = 0; i < count; i++) {
        RECT r;
        GetWindowRect(found[i], &r);
        POINT at = {r.left, r.top};
        ScreenToClient(dialog, &at);
        g_lifted[g_liftedCount].button = found[i];
        g_lifted[g_liftedCount].from = at;
        g_liftedCount++;
        SetWindowPos(found[i], NULL, at.x, at.y - lift, 0, 0, MOVE_FLAGS);
    }
}

// The dialog moved for the panel goes back to where it stood once the panel is down, unless
// it has been moved since by someone else.
static void PutBackMoved(void) {
    // The latest lift first: a button lifted twice ends where it stood before the first.
    for (int i = g_liftedCount - 1; i >= 0; i--)
        if (IsWindow(g_lifted[i].button))
            SetWindowPos(g_lifted[i].button, NULL, g_lifted[i].from.x, g_lifted[i].from.y, 0, 0,
                         MOVE_FLAGS);
    g_liftedCount = 0;
    if (!g_moved)
        return;
    RECT now;
    if (IsWindow(g_moved) && GetWindowRect(g_moved, &now) && EqualRect(&now, &g_movedTo))
        SetWindowPos(g_moved, NULL, g_movedFrom.left, g_movedFrom.top, 0, 0, MOVE_FLAGS);
    g_moved = NULL;
}

// As on the handheld, a raised panel leaves the dialog in front usable: the dialog moves so
// that the field being typed in and its buttons are not under the panel (or the bar).
void SipFitFront(void) {
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!IsWindowVisible(g_panel) || !CallSipInfo(SPI_GETSIPINFO, &info) ||
        !(info.fdwFlags & SIPF_ON)) {
        PutBackMoved();
        return;
    }
    HWND front = GetForegroundWindow();
    if (!front || TaskbarOwnsWindow(front) || !IsDialog(front) || !IsWindowVisible(front))
        return;
    if (g_moved && g_moved != front)
        PutBackMoved();
    HWND focus = FocusIn(front);
    RECT dialog, field, buttons;
    GetWindowRect(front, &dialog);
    HWND found[SIP_MAX_BUTTONS];
    int buttonCount = FindButtons(front, found, SIP_MAX_BUTTONS, &buttons);
    if (focus)
        GetWindowRect(focus, &field);
    else if (buttonCount)
        field = buttons;
    else
        return;
    const RECT &band = info.rcVisibleDesktop;
    int dy = ShiftToShow(field, buttons, buttonCount != 0, band);
    if (dy) {
        if (g_moved != front) {
            g_moved = front;
            g_movedFrom = dialog;
        }
        SetWindowPos(front, NULL, dialog.left, dialog.top + dy, 0, 0, MOVE_FLAGS);
        // Where it goes, once that program has moved it.
        g_movedTo = dialog;
        OffsetRect(&g_movedTo, 0, dy);
        TaskbarKeepOnTop(1);
    }
    LiftButtons(front, found, buttonCount, buttons, field, dy, band);
}

// The panel follows the device's input-panel setting.
static void SipSync(void) {
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!CallSipInfo(SPI_GETSIPINFO, &info))
        return;
    int on = (info.fdwFlags & SIPF_ON) != 0;
    if (on != (IsWindowVisible(g_panel) != 0))
        ShowWindow(g_panel, on ? SW_SHOWNOACTIVATE : SW_HIDE);
    InvalidateRect(g_button, NULL, TRUE);
    SipFitFront();
}

static void ToggleSip(void) {
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!CallSipInfo(SPI_GETSIPINFO, &info))
        return;
    // Only the on bit is flipped; the other fields go back as they were read.
    info.fdwFlags ^= SIPF_ON;
    CallSipInfo(SPI_SETSIPINFO, &info);
    SipSync();
}

// Used for both painting and taps, so the two agree. On a panel 240 by 80 a unit is 24 wide and a
// row 20 high: the space bar, after 2 units of Shift, spans x 48 to 192 and y 60 to 80. Division
// rounds down, so a width that is no multiple of 10 leaves a strip at the right that belongs to no
// key.
static void KeyRect(int row, int index, const RECT *panel, RECT *r) {
    int unit = (panel->right - panel->left) / SIP_UNITS;
    int height = (panel->bottom - panel->top) / SIP_ROWS;
    int x = 0;
    for (int i = 0; i < index; i++)
        x += kRows[row][i].units;
    SetRect(r, x * unit, row * height, (x + kRows[row][index].units) * unit, (row + 1) * height);
}

// A nonzero ch is sent as a Unicode character and vk is ignored; with ch 0 the virtual key is
// sent. Press and release go in one SendInput call, so no other input can fall between them.
static void SendKey(WORD vk, wchar_t ch) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    if (ch) {
        in[0].ki.wScan = in[1].ki.wScan = ch;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    } else {
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    SendInput(2, in, sizeof(INPUT));
}

static void PressKey(const SipKey *key) {
    switch (key->kind) {
    case KEY_CHAR:
    case KEY_SPACE: {
        wchar_t ch = key->ch;
        // Only a to z have a shifted form here. Any other character is sent unchanged but still
        // ends the shift, while Backspace and Enter leave it on.
        if (g_shift && ch >= L'a' && ch <= L'z')
            ch = (wchar_t)(ch - L'a' + L'A');
        SendKey(0, ch);
        if (g_shift) {
            g_shift = 0;
            InvalidateRect(g_panel, NULL, TRUE);
        }
        break;
    }
    case KEY_BACK:
        SendKey(VK_BACK, 0);
        break;
    case KEY_ENTER:
        SendKey(VK_RETURN, 0);
        break;
    case KEY_SHIFT:
        // A second tap on Shift takes it back.
        g_shift = !g_shift;
        InvalidateRect(g_panel, NULL, TRUE);
        break;
    }
}

static void OnPanelTap(int x, int y) {
    RECT panel;
    GetClientRect(g_panel, &panel);
    for (int row = 0; row < SIP_ROWS; row++)
        for (int i = 0; i < SIP_MAX_KEYS && kRows[row][i].label; i++) {
            RECT r;
            KeyRect(row, i, &panel, &r);
            POINT at = {x, y};
            // PtInRect leaves out the right and bottom edges, so a point on the border of two keys
            // belongs to just one.
            if (PtInRect(&r, at)) {
                PressKey(&kRows[row][i]);
                return;
            }
        }
}

static void OnPanelPaint(HWND panel) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(panel, &ps);
    RECT all;
    GetClientRect(panel, &all);
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNSHADOW));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int row = 0; row < SIP_ROWS; row++)
        for (int i = 0; i < SIP_MAX_KEYS && kRows[row][i].label; i++) {
            const SipKey *key = &kRows[row][i];
            RECT r;
            KeyRect(row, i, &all, &r);
            // The gap between keys is only drawn: a tap on it still hits a key, as OnPanelTap uses
            // the full rectangle.
            InflateRect(&r, -1, -1);
            int lit = key->kind == KEY_SHIFT && g_shift;
            FillRect(dc, &r, GetSysColorBrush(lit ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
            wchar_t label[8];
            // The table is constant, so the label is copied before its letter may be raised. The
            // copy holds 7 characters and the NUL.
            lstrcpynW(label, key->label, 8);
            if (g_shift && key->kind == KEY_CHAR && label[0] >= L'a' && label[0] <= L'z')
                label[0] = (wchar_t)(label[0] - L'a' + L'A');
            SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
            DrawTextW(dc, label, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    // The old font goes back before EndPaint releases the device context.
    SelectObject(dc, oldFont);
    EndPaint(panel, &ps);
}

// The button shows a small keyboard, pressed in while the panel is up.
static void OnButtonPaint(HWND button) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(button, &ps);
    RECT r;
    GetClientRect(button, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &r, IsWindowVisible(g_panel) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    RECT board = {r.left + 4, r.top + 7, r.right - 4, r.bottom - 7};
    FrameRect(dc, &board, GetSysColorBrush(COLOR_BTNTEXT));
    for (int x = board.left + 2; x < board.right - 2; x += 3)
        for (int y = board.top + 2; y < board.bottom - 2; y += 3) {
            RECT dot = {x, y, x + 2, y + 2};
            FillRect(dc, &dot, GetSysColorBrush(COLOR_BTNTEXT));
        }
    EndPaint(button, &ps);
}

static LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE)
            TaskbarPassActivationOn();
        return 0;
    case WM_SETTINGCHANGE:
        if (wp == SPI_SETSIPINFO)
            SipSync();
        return 0;
    case WM_PAINT:
        OnPanelPaint(panel);
        return 0;
    case WM_LBUTTONDOWN:
        OnPanelTap((short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    }
    return DefWindowProcW(panel, message, wp, lp);
}

static LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE)
            TaskbarPassActivationOn();
        return 0;
    case WM_SHOWWINDOW:
        if (!lp)
            HiderNote(&g_buttonHider, (BOOL)wp);
        break;
    case WM_PAINT:
        OnButtonPaint(button);
        return 0;
    case WM_LBUTTONUP:
        ToggleSip();
        return 0;
    }
    return DefWindowProcW(button, message, wp, lp);
}

// g_bar.instance must be set before this runs. A name that is already registered counts as
// failure, so the windows are meant to be created once.
static int RegisterSipClass(const wchar_t *name, WNDPROC proc) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = g_bar.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

void SipShowOrphanedButton(void) {
    HiderCheck(&g_buttonHider, g_button);
}

// Raises the two windows without moving, sizing or activating them. A window that is hidden or not
// yet created is passed over.
void SipKeepOnTop(void) {
    const HWND windows[] = {g_button, g_panel};
    for (HWND w : windows)
        if (w && IsWindowVisible(w))
            SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

int SipCreateWindows(void) {
    if (!RegisterSipClass(SIP_PANEL_CLASS, PanelProc) ||
        !RegisterSipClass(SIP_BUTTON_CLASS, ButtonProc))
        return 0;
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    DWORD ex = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
    // Created hidden at the bottom edge: on a screen 320 high its top is at 240.
    g_panel = CreateWindowExW(ex, SIP_PANEL_CLASS, L"", WS_POPUP, 0, h - SIP_PANEL_HEIGHT, w,
                              SIP_PANEL_HEIGHT, NULL, NULL, g_bar.instance, NULL);
    g_button =
        CreateWindowExW(ex, SIP_BUTTON_CLASS, SIP_BUTTON_CLASS, WS_POPUP, w - TASKBAR_SIP_WIDTH, 0,
                        TASKBAR_SIP_WIDTH, TASKBAR_HEIGHT - 1, NULL, NULL, g_bar.instance, NULL);
    if (!g_panel || !g_button)
        return 0;
    ShowWindow(g_button, SW_SHOWNOACTIVATE);
    // Comes last because it needs both windows, and it shows the panel at once if the setting is
    // already on.
    SipSync();
    return 1;
}

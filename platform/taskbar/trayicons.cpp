// The notification area: each icon is a small child window of the bar that passes the
// stylus events on to its program, as the program's callback message with the icon's number
// and the mouse message.
#include "taskbar.h"
#include "cenotify.h"
#include <string.h>

// Keeps the programs' icons in the slots of g_bar.icons, each drawn by a child window of the bar.
// A record arrives through TrayHandleRecord, which checks it, finds the icon by owner and number,
// and adds, changes or removes it; TrayLayout then places the icons again after an addition or
// removal. A slot is in use while its control is not NULL, and an icon keeps its slot for life,
// because its window remembers the slot's number and IconProc finds its data by it.
static LRESULT OnIconPaint(HWND control, const TrayIcon *icon) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    RECT r;
    GetClientRect(control, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    BITMAPINFO bi;
    CeNotifyIconBitmapInfo(&bi);
    int x = (r.right - NOTIFY_ICON_SIZE) / 2, y = (r.bottom - NOTIFY_ICON_SIZE) / 2;
    SetDIBitsToDevice(dc, x, y, NOTIFY_ICON_SIZE, NOTIFY_ICON_SIZE, 0, 0, 0, NOTIFY_ICON_SIZE,
                      icon->pixels, &bi, DIB_RGB_COLORS);
    EndPaint(control, &ps);
    return 0;
}

// The program hears of the tap the way its platform tells it: wParam the icon's number,
// lParam the mouse message.
static void PassOn(const TrayIcon *icon, UINT mouseMessage) {
    // The owner may have gone since the last TrayDropOrphans. The message is posted, not sent, so
    // a program that hangs can't hold up the bar.
    if (icon->hasCallback && IsWindow(icon->owner))
        PostMessageW(icon->owner, icon->callback, icon->id, mouseMessage);
}

static LRESULT CALLBACK IconProc(HWND control, UINT message, WPARAM wp, LPARAM lp) {
    LONG_PTR slot = GetWindowLongPtrW(control, GWLP_USERDATA);
    TrayIcon *icon = (slot >= 0 && slot < TRAY_MAX_ICONS) ? &g_bar.icons[slot] : NULL;
    switch (message) {
    case WM_PAINT:
        if (icon)
            return OnIconPaint(control, icon);
        break;
    case WM_MOUSEACTIVATE:
        // A tap on an icon leaves the program in front active.
        return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
        // With the capture the icon also gets the button-up of a stylus that slid off it, so the
        // program sees the end of each press.
        SetCapture(control);
        if (icon)
            PassOn(icon, WM_LBUTTONDOWN);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == control)
            ReleaseCapture();
        if (icon)
            PassOn(icon, WM_LBUTTONUP);
        return 0;
    // The second press of a double tap comes as this message in place of WM_LBUTTONDOWN, so it
    // takes the capture as well.
    case WM_LBUTTONDBLCLK:
        SetCapture(control);
        if (icon)
            PassOn(icon, WM_LBUTTONDBLCLK);
        return 0;
    }
    return DefWindowProcW(control, message, wp, lp);
}

int TrayRegisterClass(HINSTANCE instance) {
    WNDCLASSW wc = {};
    // Without this style the window would get two plain presses and no WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = IconProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = TRAY_ICON_CLASS;
    return RegisterClassW(&wc) != 0;
}

static TrayIcon *FindIcon(HWND owner, UINT id) {
    for (TrayIcon &icon : g_bar.icons)
        if (icon.control && icon.owner == owner && icon.id == id)
            return &icon;
    return NULL;
}

static TrayIcon *FreeSlot(void) {
    for (TrayIcon &icon : g_bar.icons)
        if (!icon.control)
            return &icon;
    return NULL;
}

// Takes over just the parts the record's flags name; the others keep their values, so a program
// can change the picture alone.
static void TakeRecord(TrayIcon *icon, const NotifyRecord *r) {
    if (r->flags & NOTIFY_HAS_MESSAGE) {
        icon->callback = r->callback;
        icon->hasCallback = 1;
    }
    if (r->flags & NOTIFY_HAS_ICON)
        memcpy(icon->pixels, r->pixels, sizeof(icon->pixels));
    if (r->flags & NOTIFY_HAS_TIP) {
        wchar_t tip[NOTIFY_TIP_CHARS];
        for (int i = 0; i < NOTIFY_TIP_CHARS; i++)
            tip[i] = r->tip[i];
        // The text is ended here whatever the record holds, since SetWindowTextW reads up to a
        // zero. The tip is kept as the text of the icon's window.
        tip[NOTIFY_TIP_CHARS - 1] = 0;
        SetWindowTextW(icon->control, tip);
    }
    InvalidateRect(icon->control, NULL, FALSE);
}

static int AddIcon(const NotifyRecord *r, HWND owner) {
    // An icon is known by owner and number together, so two programs may use the same number, but
    // one program can't add the same one twice.
    if (FindIcon(owner, r->id))
        return 0;
    TrayIcon *icon = FreeSlot();
    if (!icon)
        return 0;
    // Clears what the slot's last icon left, above all its callback.
    memset(icon, 0, sizeof(*icon));
    for (uint32_t &p : icon->pixels)
        p = GetSysColor(COLOR_BTNFACE);
    icon->control =
        CreateWindowExW(WS_EX_NOACTIVATE, TRAY_ICON_CLASS, L"", WS_CHILD | WS_VISIBLE, 0, 0,
                        TRAY_SLOT_WIDTH, TASKBAR_HEIGHT - 1, g_bar.bar, NULL, g_bar.instance, NULL);
    // control is NULL here, so the slot simply stays free.
    if (!icon->control)
        return 0;
    // Stores the place in the table, 2 for the third slot, which IconProc reads back.
    SetWindowLongPtrW(icon->control, GWLP_USERDATA, (LONG_PTR)(icon - g_bar.icons));
    icon->owner = owner;
    icon->id = r->id;
    TakeRecord(icon, r);
    TrayLayout();
    return 1;
}

static void RemoveIcon(TrayIcon *icon) {
    HWND control = icon->control;
    // The slot is free before the window goes, and TrayLayout then closes the gap.
    icon->control = NULL;
    DestroyWindow(control);
    TrayLayout();
}

int TrayHandleRecord(const COPYDATASTRUCT *copy) {
    // The size must match exactly before the record is copied; the sender's data is valid just
    // while this message is handled.
    if (!copy || copy->dwData != NOTIFY_RECORD_ID || copy->cbData != sizeof(NotifyRecord) ||
        !copy->lpData)
        return 0;
    NotifyRecord r;
    memcpy(&r, copy->lpData, sizeof(r));
    HWND owner = (HWND)(ULONG_PTR)r.window;
    // A record for a window that is gone is refused, a deletion too; TrayDropOrphans clears such
    // icons away.
    if (!IsWindow(owner))
        return 0;
    TrayIcon *icon = FindIcon(owner, r.id);
    switch (r.action) {
    case NOTIFY_ADD:
        return AddIcon(&r, owner);
    case NOTIFY_MODIFY:
        if (!icon)
            return 0;
        TakeRecord(icon, &r);
        return 1;
    case NOTIFY_DELETE:
        if (!icon)
            return 0;
        RemoveIcon(icon);
        return 1;
    }
    return 0;
}

void TrayDropOrphans(void) {
    for (TrayIcon &icon : g_bar.icons)
        if (icon.control && !IsWindow(icon.owner))
            RemoveIcon(&icon);
}

void TrayLayout(void) {
    RECT bar;
    GetClientRect(g_bar.bar, &bar);
    // On a bar 240 wide the clock begins at 240 - 24 - 38 = 178, so the first icon stands at 158
    // and the second at 138. OnPaint works out the title's right end from the same widths and
    // TrayIconCount.
    int x = bar.right - TASKBAR_SIP_WIDTH - TASKBAR_CLOCK_WIDTH;
    for (TrayIcon &icon : g_bar.icons) {
        if (!icon.control)
            continue;
        x -= TRAY_SLOT_WIDTH;
        SetWindowPos(icon.control, NULL, x, 0, TRAY_SLOT_WIDTH, TASKBAR_HEIGHT - 1,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The room for the title changes with the number of icons, so the bar is drawn again.
    InvalidateRect(g_bar.bar, NULL, TRUE);
}

int TrayIconCount(void) {
    int n = 0;
    for (const TrayIcon &icon : g_bar.icons)
        n += icon.control != NULL;
    return n;
}

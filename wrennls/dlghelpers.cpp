// Small helpers for dialogs and their controls: the input panel, subclassing, styles, edit
// selections, placement and combo boxes.
#include "wrennls.h"
#include "../platform/aygshell/aygshell.h"
#include "ceplatform.h"

static SHSipInfoProc g_sipInfo;

// The platform's input-panel call, export 4 of aygshell, bound on first use.
static SHSipInfoProc SipInfoCall(void) {
    if (!g_sipInfo) {
        HMODULE ayg = LoadLibraryW(L"aygshell");
        if (ayg)
            g_sipInfo = (SHSipInfoProc)GetProcAddress(ayg, MAKEINTRESOURCEA(SHSIPINFO_ORDINAL));
    }
    return g_sipInfo;
}

// 0 when the panel's state could not be read or written.
int WINAPI SetSipD(int show, DWORD *state) {
    if (!show && state)
        *state = 0;
    SHSipInfoProc sipInfo = SipInfoCall();
    if (!sipInfo)
        return 0;
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!sipInfo(SPI_GETSIPINFO, 0, &info, 0))
        return 0;
    if (show)
        info.fdwFlags |= SIPF_ON;
    else
        info.fdwFlags &= ~SIPF_ON;
    return sipInfo(SPI_SETSIPINFO, 0, &info, 0) ? 1 : 0;
}

// 0 (and the old procedure left untouched) when the dialog has no such control.
int WINAPI SubClass(HWND dialog, int id, WNDPROC *oldProc, WNDPROC newProc) {
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    WNDPROC old = (WNDPROC)SetWindowLongPtrW(control, GWLP_WNDPROC, (LONG_PTR)newProc);
    if (oldProc)
        *oldProc = old;
    return 1;
}

int WINAPI UnSubClass(HWND dialog, int id, WNDPROC proc) {
    HWND control = GetDlgItem(dialog, id);
    if (!control || !proc)
        return 0;
    SetWindowLongPtrW(control, GWLP_WNDPROC, (LONG_PTR)proc);
    return 1;
}

int WINAPI SetWindStyle(HWND window, DWORD mask, DWORD bits) {
    DWORD style = (DWORD)GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, (LONG)((style & ~mask) | (bits & mask)));
    return 1;
}

// The last line has no line break: it is selected to its end. 0 for a line that is not there.
int WINAPI SelectAllText(HWND edit, int line) {
    LRESULT start = SendMessageW(edit, EM_LINEINDEX, (WPARAM)line, 0);
    if (start < 0)
        return 0;
    LRESULT next = SendMessageW(edit, EM_LINEINDEX, (WPARAM)line + 1, 0);
    LRESULT end;
    if (next < 0)
        end = start + SendMessageW(edit, EM_LINELENGTH, (WPARAM)start, 0);
    else
        end = next - 2 < start ? start : next - 2;
    SendMessageW(edit, EM_SETSEL, (WPARAM)start, (LPARAM)end);
    return 1;
}

int WINAPI RectToWind(HWND window, const RECT *rect, BYTE repaint) {
    if (!rect)
        return 0;
    MoveWindow(window, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               repaint);
    return 1;
}

int WINAPI InitCombo(HWND dialog, int id, const WCHAR *list) {
    HWND combo = GetDlgItem(dialog, id);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const WCHAR *item = list; item && *item; item += lstrlenW(item) + 1)
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)item);
    return 1;
}

// Kept for older callers; the notification icon belongs to the tray-icon launcher.
int WINAPI PlaceNotifyIcon(void) {
    return 1;
}
int WINAPI RemoveNotifyIcon(void) {
    return 1;
}

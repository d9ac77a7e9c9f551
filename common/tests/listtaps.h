// Test helpers for dialogs with list views in another process of the device: rows read
// across processes, rows and controls tapped through the input queue, text typed with keys,
// and waits for a list or a control to show what is expected.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "wrentest.h"

namespace lt {

inline std::vector<std::wstring> Rows(HWND list, int column = 0) {
    std::vector<std::wstring> rows;
    int count = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < count; i++)
        rows.push_back(wt::ListViewItemText(list, i, column));
    return rows;
}

inline int RowImage(HWND list, int row) {
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    remote.Write(&item, sizeof(item));
    SendMessageW(list, LVM_GETITEMW, 0, (LPARAM)remote.address);
    remote.Read(&item, sizeof(item));
    return item.iImage;
}

// The centre of a row's label on the screen, scrolled into view first.
inline POINT RowCentre(HWND list, int row) {
    SendMessageW(list, LVM_ENSUREVISIBLE, row, FALSE);
    wt::RemoteBuffer remote(list, sizeof(RECT));
    RECT r = {};
    r.left = LVIR_LABEL;
    remote.Write(&r, sizeof(r));
    SendMessageW(list, LVM_GETITEMRECT, row, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
}

// A busy device may take a while to bring a window to the front.
const DWORD kFrontMs = 10000;

// Taps the middle of a window once its dialog is in front and the point shows the window.
inline bool TapWindow(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    return wt::RealTapOn(w, (r.left + r.right) / 2, (r.top + r.bottom) / 2, kFrontMs);
}

inline bool WaitText(HWND w, const std::wstring &text, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        if (wt::WindowText(w) == text)
            return true;
        wt::Pump(20);
    }
    return false;
}

inline int SelectedRow(HWND list) {
    return (int)SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}

inline int SelectedCount(HWND list) {
    return (int)SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0);
}

// Taps a row and waits until it is the first selected one.
inline bool TapRow(HWND list, int row) {
    POINT p = RowCentre(list, row);
    if (!wt::RealTapOn(list, p.x, p.y, kFrontMs))
        return false;
    for (int i = 0; i < 500 && SelectedRow(list) != row; i++)
        wt::Pump(20);
    return SelectedRow(list) == row;
}

// The second tap goes into the input queue as one piece right after the first, so that a
// busy device still takes the two for a double tap (taps made of separate steps can drift
// past the double-tap time). False when the row never showed, and then nothing is tapped.
inline bool DoubleTapRow(HWND list, int row) {
    POINT p = RowCentre(list, row);
    if (!wt::RealTapOn(list, p.x, p.y, kFrontMs)) // the pointer is there now
        return false;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return SendInput(2, in, sizeof(INPUT)) == 2;
}

// Returns once the window's thread has finished what it was doing (a message sent to it is
// only handled between two of its messages).
inline bool Settled(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
}

// Returns once the window's thread has handled the input queued for it so far: a thread
// repaints only when no input waits, so the window asked to repaint here has repainted after
// that input. (A sent message, as in Settled, is handled before waiting input.)
inline bool InputHandled(HWND window, DWORD ms = 10000) {
    if (!InvalidateRect(window, NULL, FALSE))
        return false;
    for (DWORD waited = 0; waited < ms; waited += 20) {
        if (!GetUpdateRect(window, NULL, FALSE))
            return true;
        wt::Pump(20);
    }
    return false;
}

// Polls until the condition holds or the time is up: the harness's wait.
using wt::WaitUntil;

inline bool WaitRows(HWND list, const std::vector<std::wstring> &rows, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        if (Rows(list) == rows)
            return true;
        wt::Pump(20);
    }
    return false;
}

inline int RowOf(HWND list, const std::wstring &text) {
    std::vector<std::wstring> rows = Rows(list);
    for (size_t i = 0; i < rows.size(); i++)
        if (rows[i] == text)
            return (int)i;
    return -1;
}

inline void TypeText(const std::wstring &text) {
    for (wchar_t c : text)
        wt::RealKey(LOBYTE(VkKeyScanW(c)));
}

} // namespace lt

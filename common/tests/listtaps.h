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
    wt::Pump(50);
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

inline void TapWindow(HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    wt::RealTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

inline bool WaitText(HWND w, const std::wstring &text, DWORD ms = 3000) {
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
    wt::RealTap(p.x, p.y);
    for (int i = 0; i < 100 && SelectedRow(list) != row; i++)
        wt::Pump(20);
    return SelectedRow(list) == row;
}

inline void DoubleTapRow(HWND list, int row) {
    POINT p = RowCentre(list, row);
    wt::RealTap(p.x, p.y);
    wt::RealTap(p.x, p.y);
}

inline bool WaitRows(HWND list, const std::vector<std::wstring> &rows, DWORD ms = 3000) {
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

// The desktop list's own window procedure: the wallpaper under the icons and under
// transparent labels, the stylus going down (the start of tap-and-hold), and the action key.
#include "deskstate.h"
#include "deskparts.h"

#define VK_ACTION 0x86

static int WallpaperShown(void) {
    return g.wallpaper && (g.settings.flags & SET8_WALLPAPER);
}

static void OnEraseBackground(HWND w, HDC dc) {
    RECT clip;
    if (GetClipBox(dc, &clip) == NULLREGION)
        GetClientRect(w, &clip);
    PaintWallpaperBand(dc, &clip);
}

// After the list painted: each label whose rectangle meets the update shows the wallpaper
// behind its text (white text ORed, black text ANDed onto the wallpaper).
static void MakeLabelsTransparent(HWND w, const RECT *update) {
    if (g.settings.viewerFlags & SET54_OPAQUE)
        return;
    HDC dc = GetDC(w);
    HDC band = CreateCompatibleDC(dc);
    int count = (int)SendMessageW(w, LVM_GETITEMCOUNT, 0, 0);
    DWORD rop = (g.settings.viewerFlags & SET54_WHITE) ? SRCPAINT : SRCAND;
    for (int i = 0; i < count; i++) {
        // A label lies below its item's position (large icons) or beside it (small ones):
        // an item placed below the update has its label there too.
        POINT at;
        if (SendMessageW(w, LVM_GETITEMPOSITION, i, (LPARAM)&at) && at.y >= update->bottom)
            continue;
        RECT label;
        label.left = LVIR_LABEL;
        label.top = 0;
        if (!SendMessageW(w, LVM_GETSUBITEMRECT, i, (LPARAM)&label))
            continue;
        RECT meet;
        if (!IntersectRect(&meet, &label, update))
            continue;
        int lw = label.right - label.left, lh = label.bottom - label.top;
        HBITMAP bmp = CreateCompatibleBitmap(dc, lw, lh);
        HGDIOBJ old = SelectObject(band, bmp);
        SetViewportOrgEx(band, -label.left, -label.top, NULL);
        PaintWallpaperBand(band, &label);
        SetViewportOrgEx(band, 0, 0, NULL);
        BitBlt(dc, label.left, label.top, lw, lh, band, 0, 0, rop);
        SelectObject(band, old);
        DeleteObject(bmp);
    }
    DeleteDC(band);
    ReleaseDC(w, dc);
}

static void OnStylusDown(int x, int y) {
    g.stylusDown.x = x;
    g.stylusDown.y = y;
    g.menuShown = 0;
    SetTimer(g.main, TIMER_HOLD, TIMER_HOLD_MS, NULL);
}

LRESULT CALLBACK DesktopListProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ERASEBKGND:
        if (WallpaperShown()) {
            OnEraseBackground(w, (HDC)wp);
            return 1;
        }
        break;
    case WM_PAINT:
        if (WallpaperShown()) {
            RECT update;
            if (!GetUpdateRect(w, &update, FALSE))
                GetClientRect(w, &update);
            LRESULT r = CallWindowProcW(g.listProc, w, msg, wp, lp);
            MakeLabelsTransparent(w, &update);
            return r;
        }
        break;
    case WM_LBUTTONDOWN:
        OnStylusDown((short)LOWORD(lp), (short)HIWORD(lp));
        break;
    case WM_KEYDOWN:
        // The desktop moves the selection itself; the list's own key moves would undo it.
        if (OnListKey((WORD)wp))
            return 0;
        break;
    case WM_CHAR:
        // The characters of the desktop's own keys do not go on to select items by name.
        if (IsDesktopKeyChar((WCHAR)wp))
            return 0;
        break;
    case WM_KEYUP:
        if (wp == VK_ACTION && g.selected >= 0) {
            Nls.CheckMessages();
            TapAction();
            return 0;
        }
        break;
    }
    return CallWindowProcW(g.listProc, w, msg, wp, lp);
}

// The main window "Mrl": activation, notifications of its children, the timers, the
// stylus while dragging, and shut-down.
#include "deskstate.h"
#include "deskparts.h"
#include "deskimport.h"
#include "deskbtn.h"

#define AUTO_IMPORT_GAP_MS 60001

static void HideSipButton(int activating) {
    if (!g.version3)
        return;
    HWND sip = FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON");
    if (!sip)
        return;
    if (activating) {
        if (g.sipButtonShown < 0)
            g.sipButtonShown = IsWindowVisible(sip) ? SW_SHOWNA : SW_HIDE;
        ShowWindow(sip, SW_HIDE);
    } else if (g.sipButtonShown >= 0) {
        ShowWindow(sip, g.sipButtonShown);
        g.sipButtonShown = -1;
    }
}

static void OnActivate(WPARAM wp) {
    if ((g.settings.viewFlags & SET58_AUTO_IMPORT) && ImportCanRun() &&
        GetTickCount() - g.lastImportTick >= AUTO_IMPORT_GAP_MS) {
        g.lastImportTick = GetTickCount();
        AutoImportStartMenu();
    }
    UINT state = LOWORD(wp);
    HideSipButton(state != WA_INACTIVE);
    g.lastActivate = wp;
    if (state == WA_INACTIVE)
        return;
    // The device keys (arrows, action key, "T", "D") go to the list at once, without a tap.
    if (g.list && !HIWORD(wp))
        SetFocus(g.list);
    if (state == WA_CLICKACTIVE) {
        if (g.dragging)
            EndDrag(1);
        return;
    }
    Nls.SetSipD((int)g.sipState, &g.sipState);
    if (g.bands) {
        ShowWindow(g.bands, SW_HIDE);
        ShowWindow(g.bands, SW_SHOW);
        return;
    }
    if (!g.tool || (g.settings.viewFlags & SET58_NO_ANIMATION))
        return;
    ShowWindow(g.tool, SW_HIDE);
    InvalidateRect(g.list, NULL, TRUE);
    UpdateWindow(g.list);
    StartSlideIn(0);
    ShowWindow(g.tool, SW_SHOWNA);
}

static LRESULT OnNotify(NMHDR *n) {
    if (n->idFrom == DESK_LIST_ID && n->hwndFrom == g.list)
        return OnListNotify(n);
    if (n->idFrom == DESK_BANDS_ID && n->code == RBN_ENDDRAG) {
        OnBandsEndDrag();
        return 0;
    }
    if (n->code == TTN_GETDISPINFOW) {
        NMTTDISPINFOW *t = (NMTTDISPINFOW *)n;
        if (const WCHAR *tip = BandTip((UINT)n->idFrom))
            t->lpszText = (LPWSTR)tip;
    }
    return 0;
}

static void OnClose(void) {
    if (PutOffClose())
        return;
    ClearDesktop();
    // Without its button file the desktop showed no folder: the saved one stays.
    if (ButtonFileOpen()) {
        g.settings.shell28[0] = (short)(CurrentFolderOffset() & 0xFFFF);
        g.settings.shell28[1] = (short)(CurrentFolderOffset() >> 16);
    }
    WriteSettings();
    Nls.SetVars(g.color, &g.settings);
    CheckExePath();
    DestroyWindow(g.main);
}

LRESULT CALLBACK DeskWindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
        ShowWindow(w, SW_SHOW);
        return 0;
    case WM_ACTIVATE:
        OnActivate(wp);
        return 0;
    case WM_COMMAND:
        if (OnDeskCommand(LOWORD(wp)))
            return 0;
        break;
    case WM_NOTIFY:
        return OnNotify((NMHDR *)lp);
    case WM_TIMER:
        if (wp == TIMER_SLIDE)
            EndSlideIn();
        else if (wp == TIMER_HOLD)
            OnHoldTimer();
        return 0;
    case WM_MOUSEMOVE:
        OnMainStylusMove((short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_LBUTTONUP:
        OnMainStylusUp((short)LOWORD(lp), (short)HIWORD(lp));
        return 0;
    case WM_SETTINGCHANGE:
        if (wp == SPI_SETSIPINFO)
            LayoutDesktop();
        return 0;
    case WM_HIBERNATE:
        // Hibernating closes the desktop as a launch does; the next start brings it back.
        g.settings.flags |= SET8_SELF_CLOSED;
        PostMessageW(w, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_DESTROY:
        CloseButtonFileAtEnd();
        FreeWallpaper();
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

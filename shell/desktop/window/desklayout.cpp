// Places the main window, the desktop list and the tool control (or the command bands) on
// the visible desktop that the input panel leaves.
#include "deskstate.h"
#include "deskparts.h"
#include "aygshell.h"
#include "deskdialog.h"

static void VisibleDesktop(RECT *v) {
    SetRect(v, 0, 0, ScreenWidth(), ScreenHeight());
    static SHSipInfoProc sipInfo = (SHSipInfoProc)AygshellCall("SHSipInfo");
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (sipInfo && sipInfo(SPI_GETSIPINFO, 0, &info, 0))
        *v = info.rcVisibleDesktop;
}

static int ToolHeight(void) {
    HWND bar = g.tool ? g.tool : g.bands;
    if (!bar)
        return 0;
    RECT r;
    GetWindowRect(bar, &r);
    return r.bottom - r.top;
}

static void MoveTo(HWND w, int left, int top, int right, int bottom) {
    RECT r = {left, top, right, bottom};
    if (!Nls.RectToWind(w, &r, 1))
        MoveWindow(w, left, top, right - left, bottom - top, TRUE);
}

// Version-3 platforms: the tool control sits at the screen's bottom edge, below the list.
static void LayoutVersion3(const RECT &v) {
    int toolH = ToolHeight();
    MoveTo(g.main, v.left, v.top, v.right, ScreenHeight());
    int listBottom = v.bottom - v.top;
    // The list leaves room for the tool control while it shows or slides; a hidden one
    // leaves the whole height to the desktop, not a blank band at the bottom.
    int toolRoom = g.tool && (ToolShown() || g.sliding || IsWindowVisible(g.tool));
    if (toolRoom && v.bottom > ScreenHeight() - toolH)
        listBottom = ScreenHeight() - toolH - v.top;
    // Whether or not a platform bar sits above the desktop, the tool control ends at the
    // screen's bottom edge, where the list leaves room for it.
    if (g.tool)
        SetWindowPos(g.tool, NULL, 0, ScreenHeight() - toolH - v.top, ScreenWidth(), toolH,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    int listTop = 0;
    if (g.bands && IsWindowVisible(g.bands)) {
        listTop = toolH;
        listBottom = v.bottom - v.top;
        SetWindowPos(g.bands, NULL, 0, 0, ScreenWidth(), toolH, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    MoveTo(g.list, 0, listTop, v.right - v.left, listBottom);
}

// Older platforms: the tool control is at the top; the list runs below it.
static void LayoutOlder(RECT v) {
    v.right = ScreenWidth();
    int toolH = ToolHeight();
    HWND bar = g.tool ? g.tool : g.bands;
    int top = 0;
    if (bar) {
        SetWindowPos(bar, NULL, 0, 0, ScreenWidth(), toolH, SWP_NOZORDER | SWP_NOACTIVATE);
        if (IsWindowVisible(bar) || (g.tool && ToolShown()))
            top = toolH;
    }
    MoveTo(g.main, 0, 0, ScreenWidth(), v.bottom + 2);
    MoveTo(g.list, 0, top, v.right, v.bottom + 1);
}

void LayoutDesktop(void) {
    if (!g.main || !g.list)
        return;
    RECT v;
    VisibleDesktop(&v);
    if (g.version3)
        LayoutVersion3(v);
    else
        LayoutOlder(v);
}

// The panes: the tree and the list stacked or side by side with the splitter bar between
// them, the bar dragged with the stylus, and the folder totals the stacked bar shows.
#include "explorer.h"
#include "aygshell.h"
#include "ceplatform.h"
#include "sizetext.h"

// Divides the main window's client area between the tree and the list, with a splitter window
// between them that doubles as a status bar when they are stacked. The settings hold the
// arrangement flags and one splitter position, an x when side by side and a y when stacked, in
// client coordinates. LayoutPanes turns these into window positions, within what the input panel
// and the command bar leave. A drag moves only the splitter and stores its position; the panes
// follow on release. The splitter class must be registered before the splitter is created.
#define SPLIT_MARGIN 5
#define SPLIT_MIN_FIRST 50
#define SPLIT_MIN_SECOND_SIDE 50
#define SPLIT_MIN_SECOND_STACKED 30
#define STATUS_PANEL_WIDTH 80
#define STATUS_PANEL_EDGE 2
#define STATUS_TEXT_X 5
#define STATUS_TEXT_Y 2
#define STATUS_FONT_HEIGHT 13
#define SIDE_BAR_TOP 3
#define SIDE_BAR_BOTTOM 4

static HBITMAP g_statusBitmap, g_sideBitmap;
static HFONT g_statusFont;

// Gives the desktop rectangle in screen coordinates and returns 1, or returns 0 and leaves the
// caller's rectangle untouched.
int VisibleDesktop(RECT *desktop) {
    static SHSipInfoProc sipInfo;
    static int bound;
    if (!bound) {
        // Set before the load, so a failed lookup is not tried again on later calls. The library
        // stays loaded because the static pointer leads into it.
        bound = 1;
        HMODULE ayg = LoadLibraryW(L"aygshell");
        if (ayg)
            sipInfo = (SHSipInfoProc)GetProcAddress(ayg, MAKEINTRESOURCEA(SHSIPINFO_ORDINAL));
    }
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!sipInfo || !sipInfo(SPI_GETSIPINFO, 0, &info, 0) ||
        info.rcVisibleDesktop.right <= info.rcVisibleDesktop.left ||
        info.rcVisibleDesktop.bottom <= info.rcVisibleDesktop.top)
        return 0;
    *desktop = info.rcVisibleDesktop;
    return 1;
}

// The part of the screen that the input panel leaves visible, in the main window's client
// coordinates; the window's client area where the platform has no such information.
static void VisibleArea(RECT *area) {
    GetClientRect(g_exp.main, area);
    RECT visible;
    if (!g_exp.version30 || !VisibleDesktop(&visible))
        return;
    // A RECT is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(NULL, g_exp.main, (POINT *)&visible, 2);
    IntersectRect(area, area, &visible);
}

// The area the command bar leaves to the panes.
static void PaneArea(RECT *area) {
    VisibleArea(area);
    if (!g_exp.bar)
        return;
    RECT bar;
    GetWindowRect(g_exp.bar, &bar);
    MapWindowPoints(NULL, g_exp.main, (POINT *)&bar, 2);
    // A bar within one pixel of the area's top takes space from the top, any lower one from the
    // bottom. In an area from 0 to 294, a bar at 0 to 26 leaves 26 to 294, and one at 268 to 294
    // leaves 0 to 268.
    if (bar.top <= area->top + 1) {
        if (bar.bottom > area->top)
            area->top = bar.bottom;
    } else if (bar.top < area->bottom) {
        area->bottom = bar.top;
    }
}

static int SideBySide(void) {
    return (g_exp.settings.viewFlags & VIEW_SIDE_BY_SIDE) != 0;
}

// An inverted rectangle becomes an empty one at its left or top edge, so a small area never yields
// a negative size.
static void Place(HWND w, int left, int top, int right, int bottom) {
    if (right < left)
        right = left;
    if (bottom < top)
        bottom = top;
    MoveWindow(w, left, top, right - left, bottom - top, TRUE);
}

void LayoutPanes(void) {
    if (!g_exp.list || !g_exp.tree || !g_exp.splitter)
        return;
    RECT a;
    PaneArea(&a);
    // The flag puts the tree on top when stacked, on the right when side by side.
    int flag = (g_exp.settings.viewFlags & VIEW_TREE_FIRST) != 0;
    // The flag reads the opposite way side by side: set, it makes the list first (left) and the
    // tree second (right).
    int treeFirst = SideBySide() ? !flag : flag;
    HWND first = treeFirst ? g_exp.tree : g_exp.list;
    HWND second = treeFirst ? g_exp.list : g_exp.tree;
    int s = g_exp.settings.splitter;
    if (SideBySide()) {
        // With the splitter at 100, the first pane ends at 95, where the bar begins, and the
        // second starts at 105.
        Place(first, a.left, a.top, s - SPLIT_MARGIN, a.bottom);
        Place(g_exp.splitter, s - SPLIT_MARGIN, a.top, s - SPLIT_MARGIN + SPLIT_BAR_SIDE, a.bottom);
        Place(second, s + SPLIT_MARGIN, a.top, a.right, a.bottom);
        return;
    }
    // A stacked second pane with under 30 pixels left sends the splitter to the middle: in an area
    // from 26 to 200, position 180 leaves 20 and becomes 113. The new position is stored, so it
    // remains when the area grows again.
    if (a.bottom - s < SPLIT_MIN_SECOND_STACKED) {
        s = (a.top + a.bottom) / 2;
        g_exp.settings.splitter = (int16_t)s;
    }
    Place(first, a.left, a.top, a.right, s - SPLIT_MARGIN);
    Place(g_exp.splitter, a.left, s - SPLIT_MARGIN, a.right, s - SPLIT_MARGIN + SPLIT_BAR_STACKED);
    Place(second, a.left, s + SPLIT_BAR_STACKED - SPLIT_MARGIN, a.right, a.bottom);
}

// The flags replace both arrangement bits and are merged in unmasked, so they must carry no other
// bits. The position returns to a default because an x means nothing as a y.
void SetPaneArrangement(uint16_t flags) {
    g_exp.settings.viewFlags =
        (uint16_t)((g_exp.settings.viewFlags & ~(VIEW_SIDE_BY_SIDE | VIEW_TREE_FIRST)) | flags);
    g_exp.settings.splitter =
        (int16_t)((flags & VIEW_SIDE_BY_SIDE) ? SPLIT_DEFAULT_SIDE : SPLIT_DEFAULT_STACKED);
    LayoutPanes();
    InvalidateRect(g_exp.splitter, NULL, TRUE);
}

// The totals are read from the model during painting, so a repaint is enough to refresh them.
void UpdateStatus(void) {
    if (g_exp.splitter)
        InvalidateRect(g_exp.splitter, NULL, TRUE);
}

// Copies the bitmap's edges and stretches its middle across one panel.
static void DrawPanel(HDC dc, HDC src, const BITMAP &bm, int x, int width, int height) {
    int e = STATUS_PANEL_EDGE;
    BitBlt(dc, x, 0, e, height, src, 0, 0, SRCCOPY);
    StretchBlt(dc, x + e, 0, width - 2 * e, height, src, e, 0, bm.bmWidth - 2 * e, bm.bmHeight,
               SRCCOPY);
    BitBlt(dc, x + width - e, 0, e, height, src, bm.bmWidth - e, 0, SRCCOPY);
}

static void PaintStacked(HDC dc, const RECT &r) {
    HDC src = CreateCompatibleDC(dc);
    if (g_statusBitmap) {
        BITMAP bm;
        GetObjectW(g_statusBitmap, sizeof(bm), &bm);
        HGDIOBJ old = SelectObject(src, g_statusBitmap);
        for (int i = 0; i < 3; i++)
            DrawPanel(dc, src, bm, STATUS_PANEL_WIDTH * i, STATUS_PANEL_WIDTH, r.bottom);
        // The shared bitmap must leave this DC before the DC is deleted, as a bitmap can be
        // selected into only one DC at a time.
        SelectObject(src, old);
    }
    DeleteDC(src);
    wchar_t texts[3][48], size[SIZE_TEXT_CHARS];
    wsprintfW(texts[0], L"%d Objects", (int)g_exp.model.count);
    TotalSizeText(g_exp.model.bytes, size, SIZE_TEXT_CHARS);
    wsprintfW(texts[1], L"%s Bytes", size);
    SizeText(g_exp.model.freeBytes, size, SIZE_TEXT_CHARS);
    wsprintfW(texts[2], L"%s Free", size);
    HGDIOBJ oldFont = SelectObject(dc, g_statusFont);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    for (int i = 0; i < 3; i++)
        ExtTextOutW(dc, STATUS_PANEL_WIDTH * i + STATUS_TEXT_X, STATUS_TEXT_Y, ETO_CLIPPED, &r,
                    texts[i], lstrlenW(texts[i]), NULL);
    SelectObject(dc, oldFont);
}

static void PaintSide(HDC dc, const RECT &r) {
    if (!g_sideBitmap)
        return;
    BITMAP bm;
    GetObjectW(g_sideBitmap, sizeof(bm), &bm);
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, g_sideBitmap);
    // The top 3 and bottom 4 rows keep their height and only the middle stretches: a bar 200 high
    // gets 193 middle rows.
    int top = SIDE_BAR_TOP, bottom = SIDE_BAR_BOTTOM;
    StretchBlt(dc, 0, 0, r.right, top, src, 0, 0, bm.bmWidth, top, SRCCOPY);
    StretchBlt(dc, 0, top, r.right, r.bottom - top - bottom, src, 0, top, bm.bmWidth,
               bm.bmHeight - top - bottom, SRCCOPY);
    StretchBlt(dc, 0, r.bottom - bottom, r.right, bottom, src, 0, bm.bmHeight - bottom, bm.bmWidth,
               bottom, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
}

static void OnSplitterPaint(HWND w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    RECT r;
    GetClientRect(w, &r);
    if (SideBySide())
        PaintSide(dc, r);
    else
        PaintStacked(dc, r);
    EndPaint(w, &ps);
}

// The splitter position a stylus point of the bar stands for, in the main window.
static int PointPosition(HWND w, LPARAM lp) {
    // The casts keep the sign: under capture the stylus can be left of or above the bar, giving
    // negative coordinates.
    POINT p = {(short)LOWORD(lp), (short)HIWORD(lp)};
    MapWindowPoints(w, g_exp.main, &p, 1);
    return SideBySide() ? p.x : p.y;
}

static void OnSplitterMove(HWND w, LPARAM lp) {
    if (!g_exp.dragging)
        return;
    RECT a;
    PaneArea(&a);
    int pos = PointPosition(w, lp) - g_exp.dragOrigin;
    int start = SideBySide() ? a.left : a.top;
    int end = SideBySide() ? a.right : a.bottom;
    int minSecond = SideBySide() ? SPLIT_MIN_SECOND_SIDE : SPLIT_MIN_SECOND_STACKED;
    // A position too near either end is ignored and the bar stays at its last accepted place.
    // Stacked in an area from 26 to 294, positions 77 to 263 pass.
    if (pos - start <= SPLIT_MIN_FIRST || end - pos <= minSecond)
        return;
    g_exp.settings.splitter = (int16_t)pos;
    RECT bar;
    GetWindowRect(w, &bar);
    MapWindowPoints(NULL, g_exp.main, (POINT *)&bar, 2);
    if (SideBySide())
        MoveWindow(w, pos - SPLIT_MARGIN, bar.top, SPLIT_BAR_SIDE, bar.bottom - bar.top, TRUE);
    else
        MoveWindow(w, bar.left, pos - SPLIT_MARGIN, bar.right - bar.left, SPLIT_BAR_STACKED, TRUE);
}

static LRESULT CALLBACK SplitterProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_PAINT:
        OnSplitterPaint(w);
        return 0;
    // Claims the background as erased, so the bar is not wiped before each paint.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        g_exp.dragging = 1;
        // Keeps the distance from the splitter position to the touch, so the bar does not jump:
        // touched at 103 with the splitter at 100, a move to 120 gives 117.
        g_exp.dragOrigin = PointPosition(w, lp) - g_exp.settings.splitter;
        SetCapture(w);
        return 0;
    case WM_MOUSEMOVE:
        OnSplitterMove(w, lp);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (g_exp.dragging) {
            // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED back
            // here, which would lay out the panes a second time.
            g_exp.dragging = 0;
            if (GetCapture() == w)
                ReleaseCapture();
            LayoutPanes();
        }
        return 0;
    }
    return DefWindowProcW(w, message, wp, lp);
}

int RegisterSplitterClass(void) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SplitterProc;
    wc.hInstance = g_exp.instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = Nls.GetNLS(STR_SPLITTER_CLASS);
    return RegisterClassW(&wc) != 0;
}

// The bar starts hidden at a token size, and LayoutPanes gives it its real place. A bitmap that
// fails to load does not stop creation; the paint code skips it.
HWND CreateSplitter(void) {
    g_statusBitmap =
        (HBITMAP)LoadImageW(g_exp.instance, MAKEINTRESOURCEW(BITMAP_STATUS), IMAGE_BITMAP, 0, 0, 0);
    g_sideBitmap = (HBITMAP)LoadImageW(g_exp.instance, MAKEINTRESOURCEW(BITMAP_SPLITTER),
                                       IMAGE_BITMAP, 0, 0, 0);
    LOGFONTW lf = {};
    Nls.MakeFontDesc(&lf, L"Tahoma", STATUS_FONT_HEIGHT, FW_NORMAL, 0);
    g_statusFont = CreateFontIndirectW(&lf);
    return CreateWindowExW(0, Nls.GetNLS(STR_SPLITTER_CLASS), NULL, WS_CHILD | WS_CLIPSIBLINGS, 0,
                           0, 10, 10, g_exp.main, NULL, g_exp.instance, NULL);
}

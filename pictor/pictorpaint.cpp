// Painting the view: the whole window is rendered into a cached bitmap (grey where the
// picture does not reach, the picture stretched at the zoom level from the pan offset), and
// the window shows the cache, shifted while the stylus drags.
#include "pictor.h"

static void FillGrey(HDC dc, const RECT *area) {
    HBRUSH grey = CreateSolidBrush(PICTOR_GREY);
    FillRect(dc, area, grey);
    DeleteObject(grey);
}

static void SelectPicturePalette(HDC dc) {
    if (g_pic.hasPalette && g_pic.palette) {
        SelectPalette(dc, g_pic.palette, FALSE);
        RealizePalette(dc);
    }
}

// The part of the picture that the window shows along one axis: picture from..to, drawn
// at window from..to.
struct Span {
    int pictureFrom, pictureTo, windowFrom, windowTo;
};

static Span VisibleSpan(int size, int offset, int windowSize) {
    PicRatio r = PicZoomRatio(g_pic.zoom);
    Span s;
    s.pictureFrom = offset > 0 ? offset : 0;
    int last = PicWindowToPicture(g_pic.zoom, windowSize - 1, offset) + r.b;
    s.pictureTo = last < size ? last : size;
    s.windowFrom = (int)((long long)(s.pictureFrom - offset) * r.a / r.b);
    s.windowTo = (int)((long long)(s.pictureTo - offset) * r.a / r.b);
    return s;
}

void PictorRender(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    HDC windowDc = GetDC(window);
    if (!g_pic.cache) {
        g_pic.cache = CreateCompatibleBitmap(windowDc, client.right, client.bottom);
    }
    HDC dc = CreateCompatibleDC(windowDc);
    HGDIOBJ oldCache = SelectObject(dc, g_pic.cache);
    FillGrey(dc, &client);
    if (g_pic.bitmap) {
        SelectPicturePalette(dc);
        HDC picture = CreateCompatibleDC(windowDc);
        HGDIOBJ oldPicture = SelectObject(picture, g_pic.bitmap);
        Span x = VisibleSpan(g_pic.width, g_pic.offsetX, client.right);
        Span y = VisibleSpan(g_pic.height, g_pic.offsetY, client.bottom);
        if (x.pictureTo > x.pictureFrom && y.pictureTo > y.pictureFrom) {
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, x.windowFrom, y.windowFrom, x.windowTo - x.windowFrom,
                       y.windowTo - y.windowFrom, picture, x.pictureFrom, y.pictureFrom,
                       x.pictureTo - x.pictureFrom, y.pictureTo - y.pictureFrom, SRCCOPY);
        }
        SelectObject(picture, oldPicture);
        DeleteDC(picture);
    }
    SelectObject(dc, oldCache);
    DeleteDC(dc);
    ReleaseDC(window, windowDc);
    g_pic.cacheValid = 1;
}

// Shows the cache moved by (dx, dy), grey where it uncovers the window.
static void ShowCache(HWND window, HDC dc, int dx, int dy) {
    RECT client;
    GetClientRect(window, &client);
    if (!g_pic.cacheValid || !g_pic.cache)
        PictorRender(window);
    SelectPicturePalette(dc);
    HDC cache = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(cache, g_pic.cache);
    if (dx || dy) {
        RECT bands[4] = {{0, 0, client.right, dy},
                         {0, client.bottom + dy, client.right, client.bottom},
                         {0, 0, dx, client.bottom},
                         {client.right + dx, 0, client.right, client.bottom}};
        for (RECT &band : bands)
            if (band.right > band.left && band.bottom > band.top)
                FillGrey(dc, &band);
    }
    BitBlt(dc, dx, dy, client.right, client.bottom, cache, 0, 0, SRCCOPY);
    SelectObject(cache, old);
    DeleteDC(cache);
}

void PictorPaint(HWND window, HDC dc, const RECT *) {
    ShowCache(window, dc, 0, 0);
}

void PictorShowShifted(HWND window, int dx, int dy) {
    HDC dc = GetDC(window);
    ShowCache(window, dc, dx, dy);
    ReleaseDC(window, dc);
}

void PictorInvalidate(HWND window) {
    g_pic.cacheValid = 0;
    InvalidateRect(window, NULL, FALSE);
}

void PictorFreeCache(void) {
    if (g_pic.cache)
        DeleteObject(g_pic.cache);
    g_pic.cache = NULL;
    g_pic.cacheValid = 0;
}

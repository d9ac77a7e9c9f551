// Drawing the Themes page: the swatch of the entry edited, the three strips (one row a
// pixel, at most 256 rows, drawn only inside their controls), the preview in the live colour
// table, the recent colours and the element chooser's button.
#include "themespage.h"
#include <stdlib.h>
#include <string.h>

#define PREVIEW_ENTRIES COLOR_TABLE_SIZE

static BITMAPINFO *g_preview; // the preview picture's header, palette and pixels
// Points into the block held by g_preview and is not freed by itself; both are set and cleared
// together.
static const BYTE *g_previewBits;

// The table's colours have red in the low byte, as a COLORREF does. The top byte is cut off
// because GDI reads it as a kind of colour reference.
static COLORREF Ref(uint32_t colour) {
    return (COLORREF)(colour & 0xFFFFFF);
}

static void Fill(HDC dc, const RECT *r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, r, brush);
    DeleteObject(brush);
}

// A copy of bitmap 293, so that its palette can take the live colours.
static int LoadPreview(void) {
    // The copy is made once and kept until FreePreview, so painting and taps share it.
    if (g_preview)
        return 1;
    HRSRC found = FindResourceW(g_app.instance, MAKEINTRESOURCEW(IDB_PREVIEW), (LPCWSTR)RT_BITMAP);
    HGLOBAL data = found ? LoadResource(g_app.instance, found) : NULL;
    DWORD size = found ? SizeofResource(g_app.instance, found) : 0;
    // The header and a full palette must be there before any header field is read.
    if (!data || size < sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
        return 0;
    g_preview = (BITMAPINFO *)malloc(size);
    if (!g_preview)
        return 0;
    memcpy(g_preview, LockResource(data), size);
    BITMAPINFOHEADER &h = g_preview->bmiHeader;
    // Bitmap rows are padded to a multiple of four bytes: a width of 150 takes 152.
    DWORD stride = ((DWORD)h.biWidth + 3) & ~3u;
    // The drawing and the hit test count on 8 bits a pixel and a positive height, which means the
    // bottom row is stored first. A picture of another form, or one whose rows run past the
    // resource, is refused.
    if (h.biBitCount != 8 || h.biWidth <= 0 || h.biHeight <= 0 ||
        sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + stride * (DWORD)h.biHeight > size) {
        // Also resets the pointer, so a refused picture is not taken for a loaded one at the next
        // call.
        FreePreview();
        return 0;
    }
    g_previewBits = (const BYTE *)g_preview + sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);
    return 1;
}

// May be called again after the picture is gone, since free accepts NULL. The next paint loads a
// fresh copy.
void FreePreview(void) {
    free(g_preview);
    g_preview = NULL;
    g_previewBits = NULL;
}

static void DrawPreview(HDC dc, const RECT *r) {
    if (!LoadPreview())
        return;
    // Palette entry i takes colour i of the table on each paint, so an edit shows after a plain
    // redraw. Palette entries past the table keep the picture's own colours.
    for (int i = 0; i < PREVIEW_ENTRIES; i++) {
        uint32_t c = g_tp.table[i];
        // RGBQUAD has its own byte order, so the parts are set one by one: 0x203040 gives red
        // 0x40, green 0x30 and blue 0x20.
        g_preview->bmiColors[i].rgbRed = (BYTE)(c & 0xFF);
        g_preview->bmiColors[i].rgbGreen = (BYTE)((c >> 8) & 0xFF);
        g_preview->bmiColors[i].rgbBlue = (BYTE)((c >> 16) & 0xFF);
    }
    const BITMAPINFOHEADER &h = g_preview->bmiHeader;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, r->left, r->top, r->right - r->left, r->bottom - r->top, 0, 0, h.biWidth,
                  h.biHeight, g_previewBits, g_preview, DIB_RGB_COLORS, SRCCOPY);
}

// Turns a point of the control into the table entry drawn there, undoing the stretch of
// DrawPreview. It returns -1 outside the picture, without a picture, or on a pixel whose palette
// index lies beyond the table.
int PreviewEntryAt(HWND preview, POINT at) {
    RECT r;
    GetClientRect(preview, &r);
    if (!LoadPreview() || r.right <= 0 || r.bottom <= 0)
        return -1;
    const BITMAPINFOHEADER &h = g_preview->bmiHeader;
    // A picture 200 wide in a control 100 wide maps x 50 to column 100.
    int x = at.x * h.biWidth / r.right, y = at.y * h.biHeight / r.bottom;
    if (x < 0 || y < 0 || x >= h.biWidth || y >= h.biHeight)
        return -1;
    DWORD stride = ((DWORD)h.biWidth + 3) & ~3u;
    // The rows are stored from the bottom up, so y 0 reads the last row in memory.
    int index = g_previewBits[(DWORD)(h.biHeight - 1 - y) * stride + (DWORD)x];
    return index < PREVIEW_ENTRIES ? index : -1;
}

// One column of rows, stretched over the strip's width.
static void DrawStrip(HDC dc, const RECT *r, StripKind kind) {
    int height = r->bottom - r->top;
    int rows = StripRows(height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 1;
    // The negative height makes the rows run from the top down, so row 0 is at the top as in the
    // tap handling.
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The array has a fixed size, so StripRows must not return more than STRIP_ROWS_MAX.
    uint32_t column[STRIP_ROWS_MAX];
    int mark = StripMarkRow(g_tp.hsv, kind, rows);
    for (int i = 0; i < rows; i++) {
        uint32_t c = HsvToColor(StripRowHsv(g_tp.hsv, kind, i, rows));
        // A 32-bit DIB pixel has blue in the low byte, so red and blue change places: 0xFF8040
        // becomes 0x4080FF.
        column[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        // The mark is a white row with a black one under it, so it stands out on light and dark
        // colours. On the last row only the white part is drawn.
        if (i == mark)
            column[i] = 0xFFFFFF;
        else if (i == mark + 1)
            column[i] = 0;
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, r->left, r->top, r->right - r->left, height, 0, 0, 1, rows, column, &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

static void DrawRecent(HDC dc, const RECT *r) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < RECENT_COUNT; i++) {
        // Each swatch leaves one pixel of background at its right: number 2 fills columns 32 to
        // 46. The tap handler divides by the same RECENT_SIZE, so the two must change together.
        RECT s = {r->left + i * RECENT_SIZE, r->top, r->left + (i + 1) * RECENT_SIZE - 1,
                  r->bottom};
        // A swatch that would not fit whole is left out, with those after it.
        if (s.right > r->right)
            break;
        Fill(dc, &s, Ref(g_tp.recent[i]));
    }
}

static void DrawChooser(const DRAWITEMSTRUCT *item) {
    RECT r = item->rcItem;
    int pressed = (item->itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item->hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    HBITMAP picture = LoadBitmapW(g_app.instance, MAKEINTRESOURCEW(IDB_CHOOSER));
    if (!picture)
        return;
    HDC source = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(source, picture);
    // Centres the 37 by 17 picture and moves it one pixel right and down while pressed: a 60 by 25
    // button puts it at 11, 4 and, pressed, at 12, 5.
    int x = (r.right - r.left - 37) / 2 + pressed, y = (r.bottom - r.top - 17) / 2 + pressed;
    BitBlt(item->hDC, r.left + x, r.top + y, 37, 17, source, 0, 0, SRCCOPY);
    // The picture has to be out of the device context before it can be deleted.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(picture);
}

// Paints from g_tp alone, so a change to the table, the entry or the edited colour shows once the
// control is invalidated. Other control numbers are ignored.
void ThemesDrawItem(const DRAWITEMSTRUCT *item) {
    const RECT *r = &item->rcItem;
    switch (item->CtlID) {
    case IDC_SWATCH:
        Fill(item->hDC, r, Ref(g_tp.table[g_tp.entry]));
        FrameRect(item->hDC, r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        break;
    case IDC_HUE:
        DrawStrip(item->hDC, r, STRIP_HUE);
        break;
    case IDC_SAT:
        DrawStrip(item->hDC, r, STRIP_SAT);
        break;
    case IDC_VAL:
        DrawStrip(item->hDC, r, STRIP_VAL);
        break;
    case IDC_PREVIEW:
        DrawPreview(item->hDC, r);
        break;
    case IDC_RECENT:
        DrawRecent(item->hDC, r);
        break;
    case IDC_CHOOSER:
        DrawChooser(item);
        break;
    }
}

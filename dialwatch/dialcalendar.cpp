// The month calendar picture, 240 x 200 pixels drawn in memory: the title band with the
// month and year, the weekday strip, and the 7 x 6 grid of days in their frames; today's
// day has its number band inverted. Also the clock's pictures on the background colour.
#include "dialwatch.h"
#include "dialres.h"
#include <stdio.h>
#include <wchar.h>

// Pictures are composed in memory device contexts and then handed to static controls, which hold
// them until they are replaced. DialDrawCalendar takes today's date, lets DrawMonth paint the
// shown month layer by layer, and passes the bitmap to DialSetPicture. The month comes from
// g_dial, so shownYear and shownMonth must be set before drawing. The digits and the colon of the
// clock take the shorter way through DialPictureOnBackground.
#define GREY_DAY RGB(128, 128, 128)
#define TITLE_BAND_HEIGHT 31
#define DAY_FONT_HEIGHT 12
#define TITLE_FONT_HEIGHT 16
#define TODAY_BAND_HEIGHT 11
#define FRAME_WIDTH 36
#define FRAME_HEIGHT 29
#define WEEKDAY_X 2
#define WEEKDAY_Y 18
#define WEEKDAY_WIDTH 236
#define WEEKDAY_HEIGHT 13
#define MONTH_LETTERS 24
#define TITLE_CHARS 64

// Returns NULL when the resource or the new bitmap cannot be had. Otherwise the caller owns the
// picture and either deletes it or passes it to a control through DialSetPicture.
HBITMAP DialPictureOnBackground(UINT resource, int width, int height) {
    HBITMAP art = LoadBitmapW(g_dial.instance, MAKEINTRESOURCEW(resource));
    if (!art)
        return NULL;
    HDC screen = GetDC(NULL);
    HDC target = CreateCompatibleDC(screen);
    HDC source = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    if (picture) {
        HGDIOBJ oldTarget = SelectObject(target, picture);
        HGDIOBJ oldSource = SelectObject(source, art);
        RECT all = {0, 0, width, height};
        FillRect(target, &all, GetSysColorBrush(DIAL_COLOR_STATIC));
        // AND keeps the background where the art is white and leaves black art black, so the
        // picture blends into the window around it.
        BitBlt(target, 0, 0, width, height, source, 0, 0, SRCAND);
        // Both bitmaps must leave their device contexts first: a selected bitmap can be neither
        // deleted nor selected elsewhere.
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
    }
    DeleteDC(source);
    DeleteDC(target);
    ReleaseDC(NULL, screen);
    DeleteObject(art);
    return picture;
}

void DialSetPicture(HWND clock, int id, HBITMAP picture) {
    HBITMAP old =
        (HBITMAP)SendDlgItemMessageW(clock, id, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)picture);
    // The control returns the picture it held, which nobody else owns, except the colon:
    // g_dial.colon keeps that one until the clock is destroyed. Setting the same picture again
    // must not delete it either.
    if (old && old != picture && old != g_dial.colon)
        DeleteObject(old);
}

// The caller deletes the font, after selecting the old one back into its device context.
static HFONT MakeFont(int height) {
    LOGFONTW desc;
    Nls.MakeFontDesc(&desc, Nls.GetNLS(STR_CALENDAR_FONT), height, FW_BOLD, 0);
    return CreateFontIndirectW(&desc);
}

// Item index of a list string, or an empty text past its end.
static const wchar_t *ListItem(const wchar_t *list, int index) {
    if (!list)
        return L"";
    // The items lie one after another, each with its own terminating zero, and an empty item ends
    // the list. Index 2 skips two items; an index too large stops at the empty one.
    while (index > 0 && *list) {
        list += wcslen(list) + 1;
        index--;
    }
    return list;
}

// The grey day's text: the two letters of its month, then the day.
static void GreyDayText(int month, int day, wchar_t *out, size_t size) {
    const wchar_t *letters = Nls.GetNLS(STR_MONTH_LETTERS);
    if (letters && wcslen(letters) >= MONTH_LETTERS) {
        // The pairs start with December: month 12 gives position 0, January 2 and November 22, the
        // last pair of the 24 letters.
        const wchar_t *at = letters + 2 * (month % 12);
        swprintf(out, size, L"%lc%lc%d", at[0], at[1], day);
    } else {
        swprintf(out, size, L"%d", day);
    }
}

// Draws the numbers and the mark of today. It reads g_dial.today, so DialDrawCalendar must have
// refreshed that before; todayCell is -1 when another month is shown, and then no band is
// inverted.
static void DrawCells(HDC dc) {
    int todayCell = CalTodayCell(g_dial.shownYear, g_dial.shownMonth, g_dial.today);
    int prevYear = g_dial.shownYear, prevMonth = g_dial.shownMonth;
    int nextYear = g_dial.shownYear, nextMonth = g_dial.shownMonth;
    CalStepMonth(&prevYear, &prevMonth, -1);
    CalStepMonth(&nextYear, &nextMonth, 1);
    HFONT font = MakeFont(DAY_FONT_HEIGHT);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : NULL;
    SetBkMode(dc, TRANSPARENT);
    for (int cell = 0; cell < CAL_CELLS; cell++) {
        int x = CAL_CELL_WIDTH * (cell % CAL_COLUMNS);
        int y = CAL_GRID_TOP + CAL_CELL_HEIGHT * (cell / CAL_COLUMNS);
        CalDate date = CalCellDate(g_dial.shownYear, g_dial.shownMonth, cell);
        wchar_t text[16];
        if (CalCellIsOwn(g_dial.shownYear, g_dial.shownMonth, cell)) {
            SetTextColor(dc, RGB(0, 0, 0));
            swprintf(text, 16, L"%d", date.day);
        } else {
            SetTextColor(dc, GREY_DAY);
            int row = cell / CAL_COLUMNS;
            // A cell outside the shown month belongs to the previous month in rows 0 to 2, else to
            // the next. The row suffices, as CalCellDate never puts both kinds in the same half.
            GreyDayText(row <= CAL_LAST_EARLY_ROW ? prevMonth : nextMonth, date.day, text, 16);
        }
        RECT r = {x + 4, y - 1, x + 36, y + 11};
        DrawTextW(dc, text, -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        if (cell == todayCell) {
            RECT band = {x, y, x + CAL_CELL_WIDTH, y + TODAY_BAND_HEIGHT};
            // Done after the text, so the black number turns white on a black band.
            InvertRect(dc, &band);
        }
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
}

// Draws a picture resource at each of count places with the given raster operation.
static void DrawArt(HDC dc, UINT resource, const POINT *places, int count, int width, int height,
                    DWORD rop) {
    HBITMAP art = LoadBitmapW(g_dial.instance, MAKEINTRESOURCEW(resource));
    if (!art)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, art);
    for (int i = 0; i < count; i++)
        BitBlt(dc, places[i].x, places[i].y, width, height, source, 0, 0, rop);
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(art);
}

// Each frame is 36 x 29 on a 34 x 28 cell, so neighbours overlap by two columns and one row of
// pixels, and the last frame ends exactly at 240 x 200. AND lets the overlapping lines and the
// numbers beneath survive.
static void DrawFrames(HDC dc) {
    POINT cells[CAL_CELLS];
    for (int cell = 0; cell < CAL_CELLS; cell++) {
        cells[cell].x = CAL_CELL_WIDTH * (cell % CAL_COLUMNS);
        cells[cell].y = CAL_GRID_TOP + CAL_CELL_HEIGHT * (cell / CAL_COLUMNS);
    }
    DrawArt(dc, IDB_FRAME, cells, CAL_CELLS, FRAME_WIDTH, FRAME_HEIGHT, SRCAND);
}

static void DrawTitle(HDC dc) {
    wchar_t title[TITLE_CHARS];
    // Months count from 1, list items from 0.
    const wchar_t *name = ListItem(Nls.GetNLS(STR_MONTH_NAMES), g_dial.shownMonth - 1);
    swprintf(title, TITLE_CHARS, L"%ls %d", name, g_dial.shownYear);
    HFONT font = MakeFont(TITLE_FONT_HEIGHT);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : NULL;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT r = {0, 1, CAL_PICTURE_WIDTH, 16};
    DrawTextW(dc, title, -1, &r, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont)
        SelectObject(dc, oldFont);
    if (font)
        DeleteObject(font);
}

// The order of the layers matters. The white box leaves a black rim in the title band; the frames
// are ANDed onto finished cells; the weekday strip is copied afterwards and covers row 30, which
// the text boxes of the top cells reach by one pixel.
static void DrawMonth(HDC dc) {
    RECT band = {0, 0, CAL_PICTURE_WIDTH, TITLE_BAND_HEIGHT};
    FillRect(dc, &band, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT box = {2, 1, 2 + 236, 1 + 17};
    FillRect(dc, &box, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT grid = {0, CAL_GRID_TOP, CAL_PICTURE_WIDTH, CAL_PICTURE_HEIGHT};
    FillRect(dc, &grid, (HBRUSH)GetStockObject(WHITE_BRUSH));
    DrawCells(dc);
    DrawFrames(dc);
    POINT strip = {WEEKDAY_X, WEEKDAY_Y};
    DrawArt(dc, IDB_WEEKDAYS, &strip, 1, WEEKDAY_WIDTH, WEEKDAY_HEIGHT, SRCCOPY);
    DrawTitle(dc);
}

void DialDrawCalendar(HWND clock) {
    SYSTEMTIME now;
    DialLocalTime(&now);
    // Stored before drawing, because DrawCells marks this date and CalNeedsRedraw later compares
    // the clock with it.
    g_dial.today.year = now.wYear;
    g_dial.today.month = now.wMonth;
    g_dial.today.day = now.wDay;
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's device context: a fresh memory one holds a monochrome bitmap, and a
    // picture compatible with it would lose its colours.
    HBITMAP picture = CreateCompatibleBitmap(screen, CAL_PICTURE_WIDTH, CAL_PICTURE_HEIGHT);
    ReleaseDC(NULL, screen);
    if (!picture) {
        DeleteDC(dc);
        return;
    }
    HGDIOBJ old = SelectObject(dc, picture);
    DrawMonth(dc);
    // The picture must be free of this device context before the control can draw it.
    SelectObject(dc, old);
    DeleteDC(dc);
    DialSetPicture(clock, IDC_CALENDAR, picture);
}

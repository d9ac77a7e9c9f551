// calendar.exe, the platform's calendar as far as the suite meets it: it opens on the day
// stored in its "Sort" record (year, month and day as 16-bit values at offset 52, at 48 on
// platforms before 2.11) and shows that day's page; without a record it opens on today.
#include <windows.h>
#include "ceplatform.h"
#include <string.h>

// Shows one day in a single window that fills the work area. wWinMain either brings a calendar
// already running to the front or creates the window, whose WM_CREATE settles the day, builds the
// date band and makes its font and brush. OnPaint then draws the hours beneath that band. The day,
// font and brush are shared through globals; the last two live until WM_DESTROY, which also ends
// the message loop.
#define CALENDAR_CLASS L"Calendar"
#define CALENDAR_TITLE L"Calendar"
#define SORT_KEY L"Software\\Microsoft\\Calendar\\Sort"
#define SORT_VALUE L"Sort"
#define SORT_SIZE 60
#define SORT_DATE_211 52
#define SORT_DATE_OLD 48
#define IDC_DAY 100
#define DATE_CHARS 80
#define HOUR_FIRST 8
#define HOUR_LAST 18
#define DAY_BAND 40
#define HOUR_LINE 22
#define DAY_COLOUR RGB(208, 224, 248)

static SYSTEMTIME g_day;
static HFONT g_dayFont;
static HBRUSH g_dayBrush;

// ceplatform.h redirects GetVersionExW, so this is the device's version, not the host's. 3.0 and
// 2.11 give true, 2.10 gives false, and a failed query counts as a newer platform.
static int Version211(void) {
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof(v);
    if (!GetVersionExW(&v))
        return 1;
    return v.dwMajorVersion > 2 || (v.dwMajorVersion == 2 && v.dwMinorVersion >= 11);
}

// Low byte first: D0 07 reads as 0x07D0, the year 2000. Going byte by byte needs no alignment.
static WORD WordAt(const BYTE *at) {
    return (WORD)(at[0] | (at[1] << 8));
}

// The day of the "Sort" record when it holds a valid date.
static int ReadSortDay(SYSTEMTIME *day) {
    BYTE record[SORT_SIZE];
    DWORD size = sizeof(record), type = 0;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SORT_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    LONG rc = RegQueryValueExW(key, SORT_VALUE, NULL, &type, record, &size);
    RegCloseKey(key);
    // The exact size guarantees that all six date bytes were filled in, since even the later
    // offset ends at 52 + 6 = 58 of 60. A longer record already fails the query with
    // ERROR_MORE_DATA.
    if (rc != ERROR_SUCCESS || type != REG_BINARY || size != SORT_SIZE)
        return 0;
    const BYTE *at = record + (Version211() ? SORT_DATE_211 : SORT_DATE_OLD);
    SYSTEMTIME t = {};
    t.wYear = WordAt(at);
    t.wMonth = WordAt(at + 2);
    t.wDay = WordAt(at + 4);
    FILETIME check;
    // The conversion doubles as the validity check: month 13 or 30 February fails here. The
    // caller's day is still untouched then, so OnCreate can fall back to today.
    if (!SystemTimeToFileTime(&t, &check))
        return 0;
    FileTimeToSystemTime(&check, day); // fills in the weekday
    return 1;
}

static void OnCreate(HWND window) {
    if (!ReadSortDay(&g_day))
        GetLocalTime(&g_day);
    wchar_t text[DATE_CHARS];
    if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &g_day, NULL, text, DATE_CHARS))
        text[0] = 0;
    RECT client;
    GetClientRect(window, &client);
    HWND day = CreateWindowW(L"Static", text, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0,
                             0, client.right, DAY_BAND, window, (HMENU)IDC_DAY, NULL, NULL);
    // A negative height asks for characters 15 pixels high, not a line cell of 15.
    g_dayFont = CreateFontW(-15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    g_dayBrush = CreateSolidBrush(DAY_COLOUR);
    if (day && g_dayFont)
        SendMessageW(day, WM_SETFONT, (WPARAM)g_dayFont, 0);
}

// The day's page: one ruled line an hour of the working day.
static void OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(160, 176, 208));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int hour = HOUR_FIRST; hour <= HOUR_LAST; hour++) {
        // 8:00 lies at 40, just below the date band, 9:00 at 62 and 18:00 at 40 + 10 * 22 = 260.
        // Hours starting below the window are skipped.
        int y = DAY_BAND + (hour - HOUR_FIRST) * HOUR_LINE;
        if (y >= client.bottom)
            break;
        MoveToEx(dc, 0, y, NULL);
        LineTo(dc, client.right, y);
        wchar_t label[8];
        wsprintfW(label, L"%d:00", hour);
        TextOutW(dc, 4, y + 4, label, lstrlenW(label));
    }
    // The pen has to leave the device context before it can be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    EndPaint(window, &ps);
}

static LRESULT CALLBACK CalendarProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_PAINT:
        OnPaint(window);
        return 0;
    case WM_CTLCOLORSTATIC:
        // The brush fills the band and the background colour fills the cells behind the letters,
        // so both need the same colour.
        SetBkColor((HDC)wp, DAY_COLOUR);
        return (LRESULT)g_dayBrush;
    case WM_DESTROY:
        if (g_dayFont)
            DeleteObject(g_dayFont);
        if (g_dayBrush)
            DeleteObject(g_dayBrush);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    // The running window keeps the day it opened on, because the record is read only in WM_CREATE.
    HWND running = FindWindowW(CALENDAR_CLASS, CALENDAR_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return 0;
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = CalendarProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = CALENDAR_CLASS;
    if (!RegisterClassW(&wc))
        return 0;
    RECT area;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    HWND window = CreateWindowW(CALENDAR_CLASS, CALENDAR_TITLE, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                area.left, area.top, area.right - area.left, area.bottom - area.top,
                                NULL, NULL, instance, NULL);
    if (!window)
        return 0;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG msg;
    // Stops on 0, which PostQuitMessage causes, and also on -1, an error that would otherwise loop
    // forever.
    while (GetMessageW(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

// The clock window: its layout on the screen, the digits following the time every second,
// the taps on the clock (which close it) and on the calendar (which step the month or open
// the platform calendar on a day), and the input-panel button while it is active.
#include "dialwatch.h"
#include "dialres.h"
#include "clocktext.h"
#include "dlginit.h"
#include "ceplatform.h"

// Runs the clock as a modeless dialog whose state lives in g_dial and in the digit cache below.
// Creation lays out the controls, draws the calendar and the time, and starts a timer; each tick
// then refreshes what has changed. A calendar tap takes two messages: the press arrives as a
// command and captures the stylus, and the lift picks the cell. Closing destroys the window, which
// frees the pictures and asks the main window to close as well.
#define SIP_BUTTON L"MS_SIPBUTTON"
#define TIME_TEXT_CHARS 32

// The position in this array is the "place" shared by kDigitX, g_shownDigit and the output of
// ClockDigitsFromText, so all four must keep the same order.
static const int kDigitIds[CLOCK_DIGITS] = {IDC_HOUR_TENS, IDC_HOUR_UNITS, IDC_MINUTE_TENS,
                                            IDC_MINUTE_UNITS};
static const int kDigitX[CLOCK_DIGITS] = {1, 55, 136, 190};
static const int kGroupIds[] = {IDC_HOUR_TENS,   IDC_HOUR_UNITS,   IDC_COLON,
                                IDC_MINUTE_TENS, IDC_MINUTE_UNITS, IDC_CALENDAR};
// The digit each place now shows, -1 for none. It spares loading a new bitmap every second for a
// digit that has not changed.
static int g_shownDigit[CLOCK_DIGITS] = {-1, -1, -1, -1};

// Falls back to UTC when a conversion fails, so now is always filled.
void DialLocalTime(SYSTEMTIME *now) {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    FILETIME utcFile, localFile;
    if (SystemTimeToFileTime(&utc, &utcFile) && FileTimeToLocalFileTime(&utcFile, &localFile) &&
        FileTimeToSystemTime(&localFile, now))
        return;
    *now = utc;
}

static CalDate DateOf(const SYSTEMTIME &t) {
    CalDate d = {t.wYear, t.wMonth, t.wDay};
    return d;
}

static void PlaceControl(HWND clock, int id, int x, int y, int width, int height) {
    SetWindowPos(GetDlgItem(clock, id), NULL, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

static void PlaceControls(HWND clock) {
    for (int i = 0; i < CLOCK_DIGITS; i++)
        PlaceControl(clock, kDigitIds[i], kDigitX[i], 0, DIAL_DIGIT_WIDTH, DIAL_DIGIT_HEIGHT);
    PlaceControl(clock, IDC_COLON, DIAL_COLON_X, 0, DIAL_COLON_WIDTH, DIAL_DIGIT_HEIGHT);
    PlaceControl(clock, IDC_CALENDAR, 0, DIAL_CALENDAR_Y, CAL_PICTURE_WIDTH, CAL_PICTURE_HEIGHT);
}

// The window covers the screen (below the task bar on 3.0 and later); the six controls move
// as one group to its centre.
static void FitToScreen(HWND clock) {
    int top = g_dial.version30 ? DIAL_TASKBAR_HEIGHT : 0;
    // The height loses top as well, so the lower edge stays on the screen.
    SetWindowPos(clock, NULL, 0, top, (int)g_dial.screen[0], (int)g_dial.screen[1] - top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // UnionRect ignores an empty rectangle, so the first control alone sets the group's bounds.
    // Hidden controls still have a rectangle, so a one-digit hour does not shift the centre.
    RECT group = {0, 0, 0, 0};
    for (int id : kGroupIds) {
        RECT r;
        GetWindowRect(GetDlgItem(clock, id), &r);
        MapWindowPoints(NULL, clock, (POINT *)&r, 2);
        UnionRect(&group, &group, &r);
    }
    RECT client;
    GetClientRect(clock, &client);
    // Half the free space, less the group's present offset: a group from 10 to 250 in a client 480
    // wide gives 120 - 10 = 110.
    int dx = (client.right - (group.right - group.left)) / 2 - group.left;
    int dy = (client.bottom - (group.bottom - group.top)) / 2 - group.top;
    for (int id : kGroupIds) {
        HWND control = GetDlgItem(clock, id);
        RECT r;
        GetWindowRect(control, &r);
        MapWindowPoints(NULL, clock, (POINT *)&r, 2);
        SetWindowPos(control, NULL, r.left + dx, r.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

static void SetDigit(HWND clock, int place, int digit) {
    if (g_shownDigit[place] == digit)
        return;
    // The digit bitmaps need consecutive resource ids from IDB_DIGIT_0 on.
    HBITMAP picture =
        DialPictureOnBackground(IDB_DIGIT_0 + digit, DIAL_DIGIT_WIDTH, DIAL_DIGIT_HEIGHT);
    // The cache stays unchanged on failure, so the next tick tries again.
    if (!picture)
        return;
    DialSetPicture(clock, kDigitIds[place], picture);
    g_shownDigit[place] = digit;
}

static void UpdateClock(HWND clock) {
    SYSTEMTIME now;
    DialLocalTime(&now);
    if (CalNeedsRedraw(g_dial.shownYear, g_dial.shownMonth, g_dial.today, DateOf(now)))
        DialDrawCalendar(clock);
    wchar_t text[TIME_TEXT_CHARS];
    int length = GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER, &now,
                                NULL, text, TIME_TEXT_CHARS);
    // The returned length counts the closing null: 0 is a failure and 1 an empty text. In both
    // cases the old digits stay.
    if (length <= 1)
        return;
    int digits[CLOCK_DIGITS], hideTens = 0;
    if (!ClockDigitsFromText(text, (size_t)(length - 1), digits, &hideTens))
        return;
    // "9:41" yields 9, 9, 4, 1 with hideTens 1, so the first 9 is set but not seen. SW_SHOWNA
    // shows the control without activating it.
    ShowWindow(GetDlgItem(clock, IDC_HOUR_TENS), hideTens ? SW_HIDE : SW_SHOWNA);
    if (!g_dial.colon) {
        g_dial.colon = DialPictureOnBackground(IDB_COLON, DIAL_COLON_WIDTH, DIAL_DIGIT_HEIGHT);
        if (g_dial.colon)
            DialSetPicture(clock, IDC_COLON, g_dial.colon);
    }
    for (int i = 0; i < CLOCK_DIGITS; i++)
        SetDigit(clock, i, digits[i]);
}

static INT_PTR OnInit(HWND clock) {
    g_dial.clock = clock;
    InitSuiteDialog(clock, DLGINIT_SUITE_FLAGS);
    PlaceControls(clock);
    SetWindowTextW(clock, Nls.GetNLS(STR_CLOCK_CAPTION));
    SYSTEMTIME now;
    DialLocalTime(&now);
    // Set before UpdateClock, which compares the shown month with today.
    g_dial.shownYear = now.wYear;
    g_dial.shownMonth = now.wMonth;
    DialDrawCalendar(clock);
    UpdateClock(clock);
    SetTimer(clock, DIAL_TIMER_CLOCK, DIAL_TICK_MS, NULL);
    // Comes after PlaceControls because it moves the controls from where they already stand.
    FitToScreen(clock);
    ShowWindow(clock, SW_SHOW);
    return TRUE;
}

static void CloseClock(HWND clock) {
    KillTimer(clock, DIAL_TIMER_CLOCK);
    // Sends WM_DESTROY before it returns, so OnDestroy has run by then. A dialog made with
    // CreateDialogParamW is ended this way, not with EndDialog.
    DestroyWindow(clock);
}

static void OnDestroy(HWND clock) {
    // Setting a null image hands back the old one, so the bitmap is detached from its control
    // before it is deleted.
    HBITMAP old = (HBITMAP)SendDlgItemMessageW(clock, IDC_CALENDAR, STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (old)
        DeleteObject(old);
    for (int i = 0; i < CLOCK_DIGITS; i++) {
        old = (HBITMAP)SendDlgItemMessageW(clock, kDigitIds[i], STM_SETIMAGE, IMAGE_BITMAP, 0);
        if (old)
            DeleteObject(old);
        // A clock opened later starts with empty controls and must draw every digit again.
        g_shownDigit[i] = -1;
    }
    SendDlgItemMessageW(clock, IDC_COLON, STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (g_dial.colon)
        DeleteObject(g_dial.colon);
    g_dial.colon = NULL;
    g_dial.clock = NULL;
    if (g_dial.main)
        PostMessageW(g_dial.main, WM_CLOSE, 0, 0);
}

// The stylus went down on the calendar: the tap counts where it is lifted.
static void OnCalendarDown(HWND clock) {
    // With the capture, the lift reaches the clock even when the stylus has left the calendar.
    SetCapture(clock);
    g_dial.tapping = 1;
}

static void OnCalendarCell(int cell) {
    int row = cell / CAL_COLUMNS;
    CalDate date = CalCellDate(g_dial.shownYear, g_dial.shownMonth, cell);
    if (!CalCellIsOwn(g_dial.shownYear, g_dial.shownMonth, cell)) {
        // When the month starts on a Monday, cell 7 (row 1) is still grey and steps back, while
        // cell 40 (row 5) steps forward.
        CalStepMonth(&g_dial.shownYear, &g_dial.shownMonth, CalStepForRow(row));
        DialDrawCalendar(g_dial.clock);
        return;
    }
    DialOpenPlatformCalendar(date.year, date.month, date.day);
}

// The stylus lifted: only a lift over the calendar's grid picks a cell.
static void OnLift(HWND clock, LPARAM lp) {
    if (!g_dial.tapping)
        return;
    g_dial.tapping = 0;
    ReleaseCapture();
    HWND calendar = GetDlgItem(clock, IDC_CALENDAR);
    // Under capture the point can lie left of or above the window; without the signed cast, -5
    // would read as 65531.
    POINT at = {(short)LOWORD(lp), (short)HIWORD(lp)};
    MapWindowPoints(clock, calendar, &at, 1);
    RECT r;
    GetClientRect(calendar, &r);
    if (!PtInRect(&r, at))
        return;
    int cell = CalCellAt(at.x, at.y);
    if (cell >= 0)
        OnCalendarCell(cell);
}

static INT_PTR OnCommand(HWND clock, WPARAM wp) {
    int id = LOWORD(wp);
    switch (id) {
    case IDC_CALENDAR:
        // A second tap that follows quickly arrives as a double click: it is a tap all the same.
        if (HIWORD(wp) == STN_CLICKED || HIWORD(wp) == STN_DBLCLK)
            OnCalendarDown(clock);
        return TRUE;
    case IDC_HOUR_TENS:
    case IDC_HOUR_UNITS:
    case IDC_MINUTE_TENS:
    case IDC_MINUTE_UNITS:
        if (HIWORD(wp) == STN_CLICKED)
            CloseClock(clock);
        return TRUE;
    case IDOK:
    case IDCANCEL:
        CloseClock(clock);
        return TRUE;
    }
    return FALSE;
}

// While the clock is active on platform 3.0 and later, the input-panel button is hidden.
static void OnActivate(WPARAM wp) {
    if (!g_dial.version30)
        return;
    if (LOWORD(wp) != WA_INACTIVE) {
        g_dial.sipButton = FindWindowW(SIP_BUTTON, SIP_BUTTON);
        if (g_dial.sipButton) {
            // Saved only while nothing is saved yet: a repeated activation would otherwise record
            // the button as hidden by this very code.
            if (g_dial.sipButtonShow < 0)
                g_dial.sipButtonShow = IsWindowVisible(g_dial.sipButton) ? SW_SHOWNA : SW_HIDE;
            ShowWindow(g_dial.sipButton, SW_HIDE);
        }
    } else if (g_dial.sipButton && g_dial.sipButtonShow >= 0) {
        if (IsWindow(g_dial.sipButton))
            ShowWindow(g_dial.sipButton, g_dial.sipButtonShow);
        // Lets the next activation record the button's state afresh.
        g_dial.sipButtonShow = -1;
    }
}

static INT_PTR CALLBACK ClockProc(HWND clock, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInit(clock);
    case WM_TIMER:
        if (wp == DIAL_TIMER_CLOCK)
            UpdateClock(clock);
        return TRUE;
    case WM_COMMAND:
        return OnCommand(clock, wp);
    case WM_LBUTTONUP:
        OnLift(clock, lp);
        return TRUE;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window drops the tap, so a later lift does nothing.
        g_dial.tapping = 0;
        return TRUE;
    case WM_ACTIVATE:
        OnActivate(wp);
        // FALSE leaves the dialog manager's own activation handling in place.
        return FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG:
        SetBkColor((HDC)wp, GetSysColor(DIAL_COLOR_STATIC));
        // For the colour messages a dialog procedure returns the brush itself. This one belongs to
        // the system and must not be deleted.
        return (INT_PTR)GetSysColorBrush(DIAL_COLOR_STATIC);
    case WM_CLOSE:
        CloseClock(clock);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(clock);
        return FALSE;
    }
    return FALSE;
}

// Returns 1 once the window exists, with OnInit already run inside the create call, and 0 when it
// could not be made.
int DialOpenClock(void) {
    HWND clock =
        CreateDialogParamW(g_dial.instance, MAKEINTRESOURCEW(IDD_CLOCK), g_dial.main, ClockProc, 0);
    if (!clock)
        return 0;
    SetForegroundWindow(clock);
    return 1;
}

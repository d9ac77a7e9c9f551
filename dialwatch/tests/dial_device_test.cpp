// The desk clock in a device: its window on the screen, taps through the input queue on the
// calendar's days (the platform calendar opening on the tapped day, the month stepping on a
// grey day) and on the clock (which ends the program), and the "Sort" record read back.
#include <gtest/gtest.h>
#include "wrentest.h"
#include <string>

namespace {

const wchar_t kCaption[] = L"Clock / Calendar";
const wchar_t kSortKey[] = L"Software\\Microsoft\\Calendar\\Sort";
const int kCalendarId = 2024;
const int kMinuteUnitsId = 2030;

SYSTEMTIME LocalNow() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return t;
}

// A date through the system's own calendar, with its weekday.
SYSTEMTIME SystemDate(int year, int month, int day) {
    SYSTEMTIME t = {};
    t.wYear = (WORD)year;
    t.wMonth = (WORD)month;
    t.wDay = (WORD)day;
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    FileTimeToSystemTime(&f, &t);
    return t;
}

int WeekdayOf(int year, int month, int day) {
    return SystemDate(year, month, day).wDayOfWeek;
}

// Where a day of the shown month sits: the grid starts on the Sunday before the first,
// a week earlier when the first is a Sunday or a Monday.
int CellOfDay(int year, int month, int day) {
    int w = WeekdayOf(year, month, 1);
    return day - 1 + w + (w <= 1 ? 7 : 0);
}

std::wstring LongDate(int year, int month, int day) {
    SYSTEMTIME t = SystemDate(year, month, day);
    wchar_t text[80];
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &t, NULL, text, 80);
    return text;
}

void WriteSort(const std::string &record) {
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_LOCAL_MACHINE, kSortKey, L"Sort", REG_BINARY, record.data(),
                                  (DWORD)record.size()));
}

std::string ReadSort() {
    std::string sort;
    wt::RegReadBytes(HKEY_LOCAL_MACHINE, kSortKey, L"Sort", &sort);
    return sort;
}

// The 60-byte record holds the date as 16-bit values from offset on.
void ExpectSortDate(const std::string &sort, int offset, int year, int month, int day) {
    ASSERT_EQ(60u, sort.size());
    EXPECT_EQ(year, wt::Word(sort, offset));
    EXPECT_EQ(month, wt::Word(sort, offset + 2));
    EXPECT_EQ(day, wt::Word(sort, offset + 4));
}

// Waits until the screen pixel is (nearly) black.
bool WaitDark(int x, int y, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        COLORREF c = wt::ScreenPixel(x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 60)
            return true;
        wt::Pump(50);
    }
    return false;
}

bool WaitVisible(HWND window, bool visible, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if ((IsWindowVisible(window) != 0) == visible)
            return true;
        wt::Pump(50);
    }
    return false;
}

class DialDevice : public ::testing::Test {
  protected:
    wt::Program dial;
    HWND clock = nullptr;

    void TearDown() override { dial.Kill(); }

    void StartClock(wt::Program *program = nullptr) {
        wt::Program *p = program ? program : &dial;
        clock = nullptr;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Dialwatch.exe"), L"", p));
        ASSERT_TRUE(wt::WaitForWindow(L"MrlDialwatch", L"Wren Dialwatch"));
        for (int i = 0; i < 200 && !clock; i++) {
            HWND w = wt::FindProcessWindow(p->pi.dwProcessId, nullptr, kCaption);
            if (w && IsWindowVisible(w))
                clock = w;
            else
                wt::Pump(50);
        }
        ASSERT_NE(nullptr, clock);
    }

    // A real tap on a cell of the calendar picture.
    void TapCell(int cell) {
        HWND calendar = GetDlgItem(clock, kCalendarId);
        RECT r;
        GetWindowRect(calendar, &r);
        int x = r.left + 34 * (cell % 7) + 17;
        int y = r.top + 31 + 28 * (cell / 7) + 14;
        ASSERT_TRUE(wt::RealTapOn(calendar, x, y, 10000)) << cell;
    }

    HWND WaitCalendar(DWORD ms = 10000) { return wt::WaitForWindow(L"Calendar", L"Calendar", ms); }

    // The day the calendar shows, once its page is up.
    std::wstring CalendarDay(HWND calendar) {
        std::wstring text;
        for (int i = 0; i < 200 && text.empty(); i++) {
            HWND day = GetDlgItem(calendar, 100);
            if (day)
                text = wt::WindowText(day);
            if (text.empty())
                wt::Pump(50);
        }
        return text;
    }
};

TEST_F(DialDevice, ClockWindowCoversTheScreenBelowTheTaskBar) {
    StartClock();
    RECT r;
    GetWindowRect(clock, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(26, r.top);
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(320, r.bottom);
    // The calendar is 240 x 200 and centred across the window with the clock above it.
    RECT cal;
    GetWindowRect(GetDlgItem(clock, kCalendarId), &cal);
    EXPECT_EQ(240, cal.right - cal.left);
    EXPECT_EQ(200, cal.bottom - cal.top);
    RECT minute;
    GetWindowRect(GetDlgItem(clock, kMinuteUnitsId), &minute);
    EXPECT_EQ(49, minute.right - minute.left);
    EXPECT_EQ(89, minute.bottom - minute.top);
    EXPECT_LT(minute.bottom, cal.top + 2);
    // The title band is black beside the weekday strip, the month's name on a white box.
    EXPECT_TRUE(WaitDark(cal.left + 1, cal.top + 25));
    COLORREF box = wt::ScreenPixel(cal.left + 4, cal.top + 3);
    EXPECT_GT(GetRValue(box) + GetGValue(box) + GetBValue(box), 700);
    wt::Screenshot(L"C:\\dialwatch.bmp");
}

TEST_F(DialDevice, TappedDayOpensThePlatformCalendarOnIt) {
    StartClock();
    SYSTEMTIME now = LocalNow();
    int day = now.wDay == 15 ? 16 : 15;
    TapCell(CellOfDay(now.wYear, now.wMonth, day));
    HWND calendar = WaitCalendar();
    ASSERT_NE(nullptr, calendar);
    EXPECT_EQ(LongDate(now.wYear, now.wMonth, day), CalendarDay(calendar));
    ExpectSortDate(ReadSort(), 52, now.wYear, now.wMonth, day);
    wt::Screenshot(L"C:\\calendar.bmp");
}

TEST_F(DialDevice, ExistingRecordKeepsItsOtherBytes) {
    WriteSort(std::string(60, '\x5A'));
    StartClock();
    SYSTEMTIME now = LocalNow();
    TapCell(CellOfDay(now.wYear, now.wMonth, 10));
    ASSERT_NE(nullptr, WaitCalendar());
    std::string sort = ReadSort();
    ExpectSortDate(sort, 52, now.wYear, now.wMonth, 10);
    // The bytes around the date are the platform's own.
    EXPECT_EQ(std::string(52, '\x5A'), sort.substr(0, 52));
    EXPECT_EQ(std::string(2, '\x5A'), sort.substr(58));
}

TEST_F(DialDevice, DateOffsetAndWindowTopFollowThePlatformVersion) {
    const struct {
        const wchar_t *version;
        int offset;
        int top;
    } cases[] = {{L"3.0", 52, 26}, {L"2.11", 52, 0}};
    for (const auto &c : cases) {
        wt::SetPlatformVersion(c.version);
        WriteSort(std::string(60, '\x11'));
        wt::Program p;
        StartClock(&p);
        RECT r;
        GetWindowRect(clock, &r);
        EXPECT_EQ(c.top, r.top) << c.version;
        SYSTEMTIME now = LocalNow();
        TapCell(CellOfDay(now.wYear, now.wMonth, 12));
        HWND calendar = WaitCalendar();
        ASSERT_NE(nullptr, calendar) << c.version;
        ExpectSortDate(ReadSort(), c.offset, now.wYear, now.wMonth, 12);
        EXPECT_EQ(LongDate(now.wYear, now.wMonth, 12), CalendarDay(calendar)) << c.version;
        PostMessageW(calendar, WM_CLOSE, 0, 0);
        ASSERT_TRUE(wt::WaitWindowGone(calendar));
        PostMessageW(clock, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, p.Wait());
    }
}

// A grey day of the top rows shows the previous month, one of the bottom rows the next; a day
// tapped on that month then reaches the platform calendar.
TEST_F(DialDevice, GreyDaysStepTheMonth) {
    const struct { int cell, step, day; } cases[] = {{0, -1, 20}, {41, 1, 3}};
    for (const auto &c : cases) {
        wt::Program p;
        StartClock(&p);
        SYSTEMTIME now = LocalNow();
        int year = now.wYear, month = now.wMonth + c.step;
        if (month == 0) {
            month = 12;
            year--;
        } else if (month == 13) {
            month = 1;
            year++;
        }
        TapCell(c.cell);
        TapCell(CellOfDay(year, month, c.day));
        HWND calendar = WaitCalendar();
        ASSERT_NE(nullptr, calendar) << "cell " << c.cell;
        EXPECT_EQ(LongDate(year, month, c.day), CalendarDay(calendar)) << "cell " << c.cell;
        PostMessageW(calendar, WM_CLOSE, 0, 0);
        ASSERT_TRUE(wt::WaitWindowGone(calendar));
        PostMessageW(clock, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, p.Wait());
    }
}

// Two quick taps on a grey day of the bottom row are two taps (the second arrives as a
// double click): the calendar moves on two months.
TEST_F(DialDevice, TwoQuickTapsOnAGreyDayStepTwoMonths) {
    StartClock();
    HWND calendar = GetDlgItem(clock, kCalendarId);
    RECT r;
    GetWindowRect(calendar, &r);
    int x = r.left + 34 * 6 + 17, y = r.top + 31 + 28 * 5 + 14;
    ASSERT_TRUE(wt::RealTapOn(calendar, x, y, 10000));
    wt::RealTap(x, y);
    SYSTEMTIME now = LocalNow();
    int year = now.wYear, month = now.wMonth + 2;
    if (month > 12) {
        month -= 12;
        year++;
    }
    TapCell(CellOfDay(year, month, 5));
    HWND platform = WaitCalendar();
    ASSERT_NE(nullptr, platform);
    EXPECT_EQ(LongDate(year, month, 5), CalendarDay(platform));
    ExpectSortDate(ReadSort(), 52, year, month, 5);
}

TEST_F(DialDevice, RunningCalendarIsClosedBeforeTheNewDay) {
    SYSTEMTIME now = LocalNow();
    std::string record(60, '\0');
    record[52] = (char)(now.wYear & 0xFF);
    record[53] = (char)(now.wYear >> 8);
    record[54] = (char)now.wMonth;
    record[56] = 2;
    WriteSort(record);
    wt::Program old;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\calendar.exe", L"", &old));
    HWND first = WaitCalendar();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(LongDate(now.wYear, now.wMonth, 2), CalendarDay(first));
    StartClock();
    TapCell(CellOfDay(now.wYear, now.wMonth, 9));
    ASSERT_EQ(0u, old.Wait());
    HWND second = WaitCalendar();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(LongDate(now.wYear, now.wMonth, 9), CalendarDay(second));
}

TEST_F(DialDevice, RecordOfAnotherSizeIsLeftAlone) {
    std::string record(20, '\x33');
    WriteSort(record);
    StartClock();
    SYSTEMTIME now = LocalNow();
    TapCell(CellOfDay(now.wYear, now.wMonth, 11));
    ASSERT_NE(nullptr, WaitCalendar());
    EXPECT_EQ(record, ReadSort());
}

// The taps outside the grid are followed by a tap on a grey day of the bottom row: once the
// calendar has been redrawn for the next month, every tap before it has been dealt with, and
// none of them picked a day (picking one stores it in the record before the calendar starts).
TEST_F(DialDevice, TapsOutsideTheGridDoNothing) {
    const std::string untouched(60, '\x77');
    WriteSort(untouched);
    StartClock();
    HWND calendar = GetDlgItem(clock, kCalendarId);
    RECT r;
    GetWindowRect(calendar, &r);
    // The title band, then the two pixels right of the last column.
    ASSERT_TRUE(wt::RealTapOn(calendar, r.left + 120, r.top + 8, 10000));
    ASSERT_TRUE(wt::RealTapOn(calendar, r.left + 239, r.top + 100, 10000));
    LRESULT before = SendMessageW(calendar, STM_GETIMAGE, IMAGE_BITMAP, 0);
    TapCell(41);
    bool redrawn = false;
    for (int i = 0; i < 200 && !redrawn; i++) {
        redrawn = SendMessageW(calendar, STM_GETIMAGE, IMAGE_BITMAP, 0) != before;
        if (!redrawn)
            wt::Pump(50);
    }
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(untouched, ReadSort());
    EXPECT_EQ(nullptr, FindWindowW(L"Calendar", L"Calendar"));
    EXPECT_TRUE(dial.Running());
}

// The stylus goes down on a day and is lifted over the clock: no day is picked, and the lift
// over the clock does not close the program either.
TEST_F(DialDevice, LiftOutsideTheCalendarPicksNoDay) {
    StartClock();
    RECT cal, minute;
    GetWindowRect(GetDlgItem(clock, kCalendarId), &cal);
    GetWindowRect(GetDlgItem(clock, kMinuteUnitsId), &minute);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    auto send = [&](int x, int y, DWORD flags) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = x * 65535 / (screenW - 1);
        in.mi.dy = y * 65535 / (screenH - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
        SendInput(1, &in, sizeof(in));
        wt::Pump(50);
    };
    // The stylus goes down only once the clock is in front and the point shows the calendar.
    POINT down = {cal.left + 34 * 3 + 17, cal.top + 31 + 28 * 2 + 14};
    HWND picture = GetDlgItem(clock, kCalendarId);
    ASSERT_TRUE(wt::WaitUntil([&] {
        if (GetForegroundWindow() != clock)
            SetForegroundWindow(clock);
        HWND at = WindowFromPoint(down);
        return GetForegroundWindow() == clock && (at == picture || IsChild(picture, at));
    }));
    send(cal.left + 34 * 3 + 17, cal.top + 31 + 28 * 2 + 14, 0);
    send(cal.left + 34 * 3 + 17, cal.top + 31 + 28 * 2 + 14, MOUSEEVENTF_LEFTDOWN);
    send((minute.left + minute.right) / 2, (minute.top + minute.bottom) / 2, 0);
    send((minute.left + minute.right) / 2, (minute.top + minute.bottom) / 2, MOUSEEVENTF_LEFTUP);
    // Nothing is to happen: the calendar is given the time it takes to start.
    EXPECT_EQ(nullptr, WaitCalendar(1500));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_LOCAL_MACHINE, kSortKey));
    // A tap on a day afterwards still works: the earlier lift was taken and passed over.
    SYSTEMTIME now = LocalNow();
    TapCell(CellOfDay(now.wYear, now.wMonth, 14));
    HWND calendar = WaitCalendar();
    ASSERT_NE(nullptr, calendar);
    EXPECT_EQ(LongDate(now.wYear, now.wMonth, 14), CalendarDay(calendar));
    EXPECT_TRUE(dial.Running());
}

TEST_F(DialDevice, TapOnTheClockEndsTheProgram) {
    StartClock();
    RECT r;
    GetWindowRect(GetDlgItem(clock, kMinuteUnitsId), &r);
    ASSERT_TRUE(wt::RealTapOn(GetDlgItem(clock, kMinuteUnitsId), (r.left + r.right) / 2,
                              (r.top + r.bottom) / 2, 10000));
    EXPECT_EQ(0u, dial.Wait());
    EXPECT_EQ(nullptr, FindWindowW(L"MrlDialwatch", L"Wren Dialwatch"));
}

// While the clock is in front, the task bar's input-panel button is hidden; it is back once
// the clock has ended.
TEST_F(DialDevice, InputPanelButtonIsHiddenWhileTheClockIsActive) {
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND button = wt::WaitForWindow(L"MS_SIPBUTTON", L"MS_SIPBUTTON");
    ASSERT_NE(nullptr, button);
    ASSERT_TRUE(WaitVisible(button, true));
    StartClock();
    EXPECT_TRUE(WaitVisible(button, false));
    RECT r;
    GetWindowRect(GetDlgItem(clock, kMinuteUnitsId), &r);
    ASSERT_TRUE(wt::RealTapOn(GetDlgItem(clock, kMinuteUnitsId), (r.left + r.right) / 2,
                              (r.top + r.bottom) / 2, 10000));
    EXPECT_EQ(0u, dial.Wait());
    EXPECT_TRUE(WaitVisible(button, true));
    bar.Kill();
}

TEST_F(DialDevice, SecondStartBringsTheFirstForward) {
    StartClock();
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Dialwatch.exe"), L"", &second));
    EXPECT_EQ(0u, second.Wait());
    EXPECT_TRUE(dial.Running());
}

} // namespace

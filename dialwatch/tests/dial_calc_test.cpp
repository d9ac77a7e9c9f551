// The desk clock's arithmetic on tables of cases: the dates in the month grid, the month
// step, the cell a tap hits, the move of today's highlight, the clock digits from the time
// text, and the date fields of the platform calendar's "Sort" record.
#include <gtest/gtest.h>
#include "calmonth.h"
#include "clocktext.h"
#include <string.h>
#include <wchar.h>

namespace {

// Runs the calendar and clock functions over tables of fixed inputs and compares the results with
// fixed answers, without a window or the system clock. The calendar tests share one grid: six rows
// of seven cells, numbered 0 to 41 from the top left, weeks starting on Sunday. A failed EXPECT
// does not end its loop, and the message tells which case it was. No state passes between the
// tests, so their order is free.
struct CellCase {
    int year, month, cell;
    CalDate date;
    bool own;
};

// Months starting on Sunday (Feb 2026), Monday (Jun 2026) and Saturday (Aug 2026); February
// of a leap year (2024) and a common year (2023); grey days across the year's ends.
const CellCase kCells[] = {
    {2026, 2, 0, {2026, 1, 25}, false},   {2026, 2, 6, {2026, 1, 31}, false},
    {2026, 2, 7, {2026, 2, 1}, true},     {2026, 2, 34, {2026, 2, 28}, true},
    {2026, 2, 35, {2026, 3, 1}, false},   {2026, 2, 41, {2026, 3, 7}, false},
    {2026, 6, 0, {2026, 5, 24}, false},   {2026, 6, 7, {2026, 5, 31}, false},
    {2026, 6, 8, {2026, 6, 1}, true},     {2026, 6, 37, {2026, 6, 30}, true},
    {2026, 6, 38, {2026, 7, 1}, false},   {2026, 8, 0, {2026, 7, 26}, false},
    {2026, 8, 5, {2026, 7, 31}, false},   {2026, 8, 6, {2026, 8, 1}, true},
    {2026, 8, 36, {2026, 8, 31}, true},   {2026, 8, 41, {2026, 9, 5}, false},
    {2024, 2, 3, {2024, 1, 31}, false},   {2024, 2, 4, {2024, 2, 1}, true},
    {2024, 2, 32, {2024, 2, 29}, true},   {2024, 2, 33, {2024, 3, 1}, false},
    {2023, 2, 3, {2023, 2, 1}, true},     {2023, 2, 30, {2023, 2, 28}, true},
    {2023, 2, 31, {2023, 3, 1}, false},   {2027, 1, 0, {2026, 12, 27}, false},
    {2027, 1, 4, {2026, 12, 31}, false},  {2027, 1, 5, {2027, 1, 1}, true},
    {2026, 12, 32, {2026, 12, 31}, true}, {2026, 12, 33, {2027, 1, 1}, false},
    {2026, 12, 41, {2027, 1, 9}, false},  {2000, 2, 30, {2000, 2, 29}, true},
    {1900, 3, 3, {1900, 2, 28}, false},
};

// A grey cell gives the neighbour month's real date: February 2026 has its first in cell 7, so
// cell 35 would be day 29 and comes out as 1 March.
TEST(DialCalendar, CellDatesOfTheGrid) {
    for (const CellCase &c : kCells) {
        CalDate d = CalCellDate(c.year, c.month, c.cell);
        EXPECT_EQ(c.date.year, d.year) << c.year << "-" << c.month << " cell " << c.cell;
        EXPECT_EQ(c.date.month, d.month) << c.year << "-" << c.month << " cell " << c.cell;
        EXPECT_EQ(c.date.day, d.day) << c.year << "-" << c.month << " cell " << c.cell;
        EXPECT_EQ(c.own, CalCellIsOwn(c.year, c.month, c.cell) != 0)
            << c.year << "-" << c.month << " cell " << c.cell;
    }
}

// The first lands in cells 2 to 8: a Tuesday start gives cell 2, while Sunday and Monday starts
// move a week down to cells 7 and 8.
TEST(DialCalendar, FirstRowAlwaysStartsWithTwoPreviousDays) {
    for (int year = 2023; year <= 2028; year++)
        for (int month = 1; month <= 12; month++) {
            EXPECT_FALSE(CalCellIsOwn(year, month, 0)) << year << "-" << month;
            EXPECT_FALSE(CalCellIsOwn(year, month, 1)) << year << "-" << month;
            EXPECT_TRUE(CalCellIsOwn(year, month, 8)) << year << "-" << month;
        }
}

// A century year is leap only when 400 divides it, hence 2000 and 1900 differ. Month 13 gives 0.
TEST(DialCalendar, DaysInMonth) {
    const struct {
        int year, month, days;
    } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {2000, 2, 29},  {1900, 2, 28},
                 {2026, 1, 31}, {2026, 4, 30}, {2026, 12, 31}, {2026, 13, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.days, CalDaysInMonth(c.year, c.month)) << c.year << "-" << c.month;
}

TEST(DialCalendar, MonthStepWrapsAtYearEnds) {
    const struct {
        int year, month, step, toYear, toMonth;
    } cases[] = {{2027, 1, -1, 2026, 12}, {2026, 12, 1, 2027, 1},  {2026, 6, -1, 2026, 5},
                 {2026, 6, 1, 2026, 7},   {2026, 11, 1, 2026, 12}, {2026, 2, -1, 2026, 1}};
    for (const auto &c : cases) {
        // CalStepMonth changes year and month in place, so it gets copies.
        int y = c.year, m = c.month;
        CalStepMonth(&y, &m, c.step);
        EXPECT_EQ(c.toYear, y) << c.year << "-" << c.month << " step " << c.step;
        EXPECT_EQ(c.toMonth, m) << c.year << "-" << c.month << " step " << c.step;
    }
    // Leading grey days end by cell 7 and trailing ones start at cell 30 or later, so a split
    // after row 2 gives every grey day the right direction.
    const int steps[CAL_ROWS] = {-1, -1, -1, 1, 1, 1};
    for (int row = 0; row < CAL_ROWS; row++)
        EXPECT_EQ(steps[row], CalStepForRow(row)) << "row " << row;
}

// Cells are 34 by 28 pixels from y 31 on: 204,171 is column 204 / 34 = 6 and row 140 / 28 = 5,
// cell 41. The cases at x -1 and y 30 matter because integer division rounds toward zero and would
// put them in column or row 0.
TEST(DialCalendar, TapsOutsideTheGridPickNoCell) {
    const struct {
        int x, y, cell;
    } cases[] = {{0, 31, 0},     {33, 58, 0},    {34, 31, 1},   {0, 59, 7},     {237, 198, 41},
                 {204, 171, 41}, {203, 170, 33}, {238, 40, -1}, {239, 199, -1}, {10, 30, -1},
                 {10, 0, -1},    {10, 198, 35},  {10, 199, -1}, {-1, 40, -1},   {100, 500, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(c.cell, CalCellAt(c.x, c.y)) << c.x << "," << c.y;
}

// The old day decides: it must be on the shown month and differ from the new one. When the month
// ends, the new day is off that month, yet a redraw is needed to take the old highlight away.
TEST(DialCalendar, HighlightMovesAtMidnightOnlyOnTheCurrentMonth) {
    const struct {
        int shownYear, shownMonth;
        CalDate today, now;
        bool redraw;
    } cases[] = {
        {2026, 12, {2026, 12, 18}, {2026, 12, 19}, true},
        {2026, 12, {2026, 12, 18}, {2026, 12, 18}, false},
        {2027, 1, {2026, 12, 18}, {2026, 12, 19}, false},
        {2026, 11, {2026, 12, 18}, {2026, 12, 19}, false},
        {2026, 12, {2026, 12, 31}, {2027, 1, 1}, true},
        {2026, 2, {2026, 2, 28}, {2026, 3, 1}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.redraw, CalNeedsRedraw(c.shownYear, c.shownMonth, c.today, c.now) != 0)
            << c.shownYear << "-" << c.shownMonth << " now day " << c.now.day;
    // The highlighted cell follows today on the shown month.
    CalDate before = {2026, 12, 18}, after = {2026, 12, 19};
    // December 2026 starts in cell 2, so day 18 is in cell 2 + 17 = 19.
    EXPECT_EQ(19, CalTodayCell(2026, 12, before));
    EXPECT_EQ(20, CalTodayCell(2026, 12, after));
    EXPECT_EQ(-1, CalTodayCell(2027, 1, after));
    CalDate leap = {2024, 2, 29};
    EXPECT_EQ(32, CalTodayCell(2024, 2, leap));
}

// With a one-digit hour, hide is 1 and the first place repeats the hour: 9:41 gives 9, 9, 4, 1.
// Minutes need two digits.
TEST(DialClock, DigitsOfOneAndTwoDigitHours) {
    const struct {
        const wchar_t *text;
        int ok, hide, d[4];
    } cases[] = {
        {L"9:41", 1, 1, {9, 9, 4, 1}},  {L"09:41", 1, 0, {0, 9, 4, 1}},
        {L"21:07", 1, 0, {2, 1, 0, 7}}, {L"0:05", 1, 1, {0, 0, 0, 5}},
        {L"12.30", 1, 0, {1, 2, 3, 0}}, {L"23:59", 1, 0, {2, 3, 5, 9}},
        {L"9:4", 0, 0, {0, 0, 0, 0}},   {L"ab:cd", 0, 0, {0, 0, 0, 0}},
        {L"1:", 0, 0, {0, 0, 0, 0}},    {L"\x0669:\x0664\x0661", 0, 0, {0, 0, 0, 0}},
        {L"12:3x", 0, 0, {0, 0, 0, 0}}, {L"", 0, 0, {0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        // No case expects -7, so finding it after a refused text shows that the output was not
        // written.
        int digits[4] = {-7, -7, -7, -7}, hide = -7;
        int ok = ClockDigitsFromText(c.text, wcslen(c.text), digits, &hide);
        EXPECT_EQ(c.ok, ok) << "time text case " << (&c - cases);
        if (!c.ok) {
            EXPECT_EQ(-7, hide) << "time text case " << (&c - cases);
            EXPECT_EQ(-7, digits[0]) << "time text case " << (&c - cases);
            continue;
        }
        EXPECT_EQ(c.hide, hide) << "time text case " << (&c - cases);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(c.d[i], digits[i]) << "time text case " << (&c - cases) << " digit " << i;
    }
}

TEST(DialClock, SortRecordDateOffsets) {
    const struct { int version211, offset; } cases[] = {{1, 52}, {0, 48}};
    for (const auto &c : cases) {
        unsigned char record[SORT_RECORD_SIZE];
        // The fill shows stray writes: outside the six date bytes the loop expects 0xAB.
        memset(record, 0xAB, sizeof(record));
        SortPutDate(record, c.version211, 2027, 1, 31);
        // These are 16-bit values, low byte first: 2027 is 0x07EB, so EB comes before 07.
        const unsigned char expect[6] = {0xEB, 0x07, 0x01, 0x00, 0x1F, 0x00};
        for (int i = 0; i < SORT_RECORD_SIZE; i++) {
            int at = i - c.offset;
            unsigned char want = (at >= 0 && at < 6) ? expect[at] : 0xAB;
            EXPECT_EQ(want, record[i]) << "version211 " << c.version211 << " byte " << i;
        }
    }
}

} // namespace

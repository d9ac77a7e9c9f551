// The month calendar's arithmetic on plain dates (proleptic Gregorian calendar).
#include "calmonth.h"

// Dates become running day numbers, are shifted or divided there, and are turned back. DayNumber
// and FromDayNumber are inverses; CalWeekday and CalAddDays rest on them, and CalCellDate rests on
// those two. CalCellIsOwn and CalTodayCell ask CalCellDate, so the grid's start is decided in one
// place. Nothing is kept between calls.
int CalIsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalDaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && CalIsLeapYear(year));
}

// Days since 1 January 1970 (negative before).
static long DayNumber(CalDate d) {
    // January and February count to the year before, so a leap day ends the shifted year and March
    // is month 0. 1 January 1970 gives y 1969, era 4, yoe 369, mp 10, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 = 0.
    long y = d.year - (d.month <= 2);
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long mp = (d.month + 9) % 12;
    long doy = (153 * mp + 2) / 5 + d.day - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

static CalDate FromDayNumber(long z) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    CalDate d;
    d.day = (int)(doy - (153 * mp + 2) / 5 + 1);
    d.month = (int)(mp < 10 ? mp + 3 : mp - 9);
    d.year = (int)(yoe + era * 400 + (d.month <= 2));
    return d;
}

int CalWeekday(CalDate date) {
    long n = DayNumber(date);
    // 1 January 1970 was a Thursday.
    int w = (int)((n + 4) % 7);
    // The remainder keeps the sign of n + 4: 27 December 1969 has n = -5, so w is -1 and becomes
    // 6, Saturday.
    return w < 0 ? w + 7 : w;
}

CalDate CalAddDays(CalDate date, int days) {
    return FromDayNumber(DayNumber(date) + days);
}

CalDate CalCellDate(int year, int month, int cell) {
    CalDate first = {year, month, 1};
    int w = CalWeekday(first);
    // The 1st lands in cell number back, which is 2 to 8 (a Monday start gives 8). So previous
    // days end by row 1 and the next month's begin at cell 30, row 4, at the earliest;
    // CalStepForRow relies on that gap.
    int back = w + (w <= 1 ? 7 : 0);
    return CalAddDays(first, cell - back);
}

int CalCellIsOwn(int year, int month, int cell) {
    CalDate d = CalCellDate(year, month, cell);
    return d.year == year && d.month == month;
}

void CalStepMonth(int *year, int *month, int step) {
    *month += step < 0 ? -1 : 1;
    if (*month < 1) {
        *month = 12;
        --*year;
    } else if (*month > 12) {
        *month = 1;
        ++*year;
    }
}

int CalStepForRow(int row) {
    return row <= CAL_LAST_EARLY_ROW ? -1 : 1;
}

int CalCellAt(int x, int y) {
    // Tested before dividing, since -5 / 34 is 0 and would pass for the first column.
    if (x < 0 || y < CAL_GRID_TOP)
        return -1;
    int column = x / CAL_CELL_WIDTH;
    int row = (y - CAL_GRID_TOP) / CAL_CELL_HEIGHT;
    if (column >= CAL_COLUMNS || row >= CAL_ROWS)
        return -1;
    return row * CAL_COLUMNS + column;
}

int CalNeedsRedraw(int shownYear, int shownMonth, CalDate today, CalDate now) {
    if (now.year == today.year && now.month == today.month && now.day == today.day)
        return 0;
    return shownYear == today.year && shownMonth == today.month;
}

int CalTodayCell(int year, int month, CalDate today) {
    if (today.year != year || today.month != month)
        return -1;
    for (int cell = 0; cell < CAL_CELLS; cell++) {
        CalDate d = CalCellDate(year, month, cell);
        if (d.month == month && d.day == today.day)
            return cell;
    }
    return -1;
}

// The month calendar's arithmetic: dates of the 42 cells, the month step, which cell a tap
// hits, and when the highlight of today must move. Plain code without windows.h.
#pragma once

#define CAL_COLUMNS 7
#define CAL_ROWS 6
#define CAL_CELLS 42
#define CAL_CELL_WIDTH 34
#define CAL_CELL_HEIGHT 28
#define CAL_GRID_TOP 31
#define CAL_PICTURE_WIDTH 240
#define CAL_PICTURE_HEIGHT 200
// Rows 0 to 2 show the previous month's grey days, the rows below the next month's.
#define CAL_LAST_EARLY_ROW 2

struct CalDate {
    int year;
    int month; // 1 to 12
    int day;   // 1 to 31
};

int CalIsLeapYear(int year);
int CalDaysInMonth(int year, int month);
// 0 Sunday ... 6 Saturday.
int CalWeekday(CalDate date);
// The date days after (or before, when negative) date.
CalDate CalAddDays(CalDate date, int days);

// The date cell (0 to 41, row-wise) of the shown month's grid holds. The grid starts on the
// Sunday before the first day, one week earlier when the month starts on Sunday or Monday.
CalDate CalCellDate(int year, int month, int cell);
// 1 when the cell's date lies in the shown month.
int CalCellIsOwn(int year, int month, int cell);

// The month one step back (step -1) or forward (step 1), wrapping at the year's ends.
void CalStepMonth(int *year, int *month, int step);
// The step a tap on a grey day of the given row means: -1 in the top rows, 1 below.
int CalStepForRow(int row);

// The cell under (x, y) of the calendar picture, or -1 outside the 7 x 6 grid.
int CalCellAt(int x, int y);

// Today's day changed while the shown month is today's month: the calendar is redrawn.
int CalNeedsRedraw(int shownYear, int shownMonth, CalDate today, CalDate now);
// The cell of today on the shown month, or -1 when today is not in it.
int CalTodayCell(int year, int month, CalDate today);

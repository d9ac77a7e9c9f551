// Dialwatch, the desk clock: a large clock of digit pictures above a month calendar. The
// state of the one clock window.
#pragma once
#include <windows.h>
#include "nlsbind.h"
#include "calmonth.h"

#define DIAL_CLASS L"MrlDialwatch"
#define DIAL_TITLE L"Wren Dialwatch"

// Strings of the table.
#define STR_MONTH_NAMES 1454
#define STR_MONTH_LETTERS 1455
#define STR_CALENDAR_TITLE 1456
#define STR_CALENDAR_PROGRAM 1457
#define STR_CLOCK_CAPTION 1458
#define STR_CALENDAR_FONT 1379
#define STR_MICROSOFT 1502
#define STR_CALENDAR_KEY 1559
#define STR_SORT 1560

#define DIAL_TIMER_CLOCK 1
#define DIAL_TICK_MS 1000
// The system colour of static controls on the handheld.
#define DIAL_COLOR_STATIC 25
// On platform 3.0 and later the task bar takes the top of the screen.
#define DIAL_TASKBAR_HEIGHT 26
#define DIAL_CALENDAR_CLOSE_TRIES 50
#define DIAL_CALENDAR_CLOSE_STEP_MS 100

// The clock's layout in pixels.
#define DIAL_DIGIT_WIDTH 49
#define DIAL_DIGIT_HEIGHT 89
#define DIAL_COLON_X 115
#define DIAL_COLON_WIDTH 13
#define DIAL_CALENDAR_Y 90

struct DialState {
    HINSTANCE instance;
    HWND main;
    HWND clock;
    DWORD screen[2];
    BYTE color, version211, version30;
    int shownYear, shownMonth;
    CalDate today;     // the local date when the calendar was last drawn
    HBITMAP digits[4]; // the pictures set into the four digit controls
    HBITMAP colon;
    int tapping; // the stylus went down on the calendar and is captured
    HWND sipButton;
    int sipButtonShow; // -1: not remembered, else SW_SHOWNA or SW_HIDE
};

extern DialState g_dial;

// dialclock.cpp: creates the clock window; 1 on success.
int DialOpenClock(void);
// The local date and time.
void DialLocalTime(SYSTEMTIME *now);

// dialcalendar.cpp: draws the shown month into the calendar control.
void DialDrawCalendar(HWND clock);
// A picture of the given size filled with the static controls' colour, the resource picture
// combined with it by AND.
HBITMAP DialPictureOnBackground(UINT resource, int width, int height);
// Sets a picture into a static control, deleting the one it replaces.
void DialSetPicture(HWND clock, int id, HBITMAP picture);

// dialhandover.cpp: opens the platform calendar on a day of the shown month.
void DialOpenPlatformCalendar(int year, int month, int day);

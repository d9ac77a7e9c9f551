// The Clock page: the device's date and time and its time zone. The device runs on the host
// computer's clock, so the page shows the time as it goes on and does not set it.
#include "cplmain.h"
#include "cplmainres.h"
#include <commctrl.h>
#include <stdio.h>

#define CLOCK_TIMER 1
#define CLOCK_TICK_MS 1000
#define ZONE_CHARS 160

static void ShowNow(HWND page) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    SendDlgItemMessageW(page, IDC_CLOCK_DATE, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&now);
    SendDlgItemMessageW(page, IDC_CLOCK_TIME, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&now);
}

static void ShowZone(HWND page) {
    TIME_ZONE_INFORMATION zone;
    DWORD kind = GetTimeZoneInformation(&zone);
    const wchar_t *name = kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightName : zone.StandardName;
    wchar_t text[ZONE_CHARS];
    swprintf(text, ZONE_CHARS, L"Time zone: %ls\nThe device keeps the host computer's clock.",
             name[0] ? name : L"(unknown)");
    SetDlgItemTextW(page, IDC_CLOCK_ZONE, text);
}

static INT_PTR CALLBACK ClockProc(HWND page, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        ShowNow(page);
        ShowZone(page);
        SetTimer(page, CLOCK_TIMER, CLOCK_TICK_MS, NULL);
        return TRUE;
    case WM_TIMER:
        ShowNow(page);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            KillTimer(page, CLOCK_TIMER);
            EndDialog(page, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int ShowClockPage(HWND parent) {
    return DialogBoxParamW(g_cplInstance, MAKEINTRESOURCEW(IDD_CLOCK), parent, ClockProc, 0) > 0;
}

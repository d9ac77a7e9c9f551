// The Battery page: the watch's accounts (used, available and AC times) and the platform's
// power status of the main and the backup battery.
#include "wrensi.h"
#include "ceplatform.h"
#include <stdio.h>

// Fills the two text columns of the battery page, labels on the left and values on the right.
// SiBatteryPage takes one copy of the stub record, whose show flag decides for both columns
// whether the life lines or a spacer line appear. The first value lines come from that record
// through TimesLines, the rest from the platform's power status. Label and value meet only by line
// order, so a line added to one column needs its partner in the other.
#define SI_BATTERY_LABELS 1296
#define SI_CHARGE_TIME_LABEL 1297
#define SI_AC_TIME_LABEL 1298
#define SI_STATUS_LABELS 1299
#define SI_LIFE_LABELS 1300
#define SI_BACKUP_LABEL 1301
#define SI_BACKUP_LIFE_LABELS 1302
#define SI_OFFLINE 1303
#define SI_ONLINE 1304
#define SI_UNKNOWN 1286
#define SI_UNKNOWN_LINE 1287
#define SI_TIME_CHARS 32
#define SI_UNKNOWN_LIFE 0xFFFFFFFF
#define SI_DAY_MS 86400000u
#define SI_FILETIME_PER_MS 10000

// A time of day in the locale's 24-hour form without time marker.
static void TimeOfDay(uint32_t ms, wchar_t *out, int size) {
    SiDuration d;
    // The remainder of a day keeps the hours below 24, as a SYSTEMTIME needs: 90061000 ms is 1 day
    // and 3661000 ms, which gives 1 hour, 1 minute and 1 second.
    SiSplitDuration(ms % SI_DAY_MS, &d);
    SYSTEMTIME t = {};
    t.wYear = 2000;
    t.wMonth = 1;
    t.wDay = 1;
    t.wHour = (WORD)d.hours;
    t.wMinute = (WORD)d.minutes;
    t.wSecond = (WORD)d.seconds;
    if (!GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, &t, NULL,
                        out, size))
        out[0] = 0;
}

// Whole days, ":", then the rest as a time of day.
static void DurationLine(SiText *values, uint32_t ms) {
    SiDuration d;
    SiSplitDuration(ms, &d);
    wchar_t line[SI_TIME_CHARS + 16], time[SI_TIME_CHARS];
    TimeOfDay(ms, time, SI_TIME_CHARS);
    _snwprintf(line, SI_TIME_CHARS + 16, L"%lu:%ls", (unsigned long)d.days, time);
    // _snwprintf leaves the text unterminated when it fills the buffer, so the last character is
    // set by hand.
    line[SI_TIME_CHARS + 15] = 0;
    SiTextLine(values, line);
}

static void TimeOfDayLine(SiText *values, uint32_t ms) {
    wchar_t time[SI_TIME_CHARS];
    TimeOfDay(ms, time, SI_TIME_CHARS);
    SiTextLine(values, time);
}

// The time since external power was connected, 0 when the clock now stands before it.
static uint32_t SinceConnected(const StubInfo *stub) {
    SYSTEMTIME now;
    FILETIME time;
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &time);
    ULONGLONG at = ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime;
    ULONGLONG from = ((ULONGLONG)stub->powerConnected.high << 32) | stub->powerConnected.low;
    // With the clock set back, the unsigned difference below would wrap to a huge time.
    if (at <= from)
        return 0;
    // A FILETIME counts steps of 100 ns: 36000000000 steps are 3600000 ms, one hour. A result
    // beyond 32 bits, about 49.7 days, is held at the largest value instead of wrapping.
    ULONGLONG ms = (at - from) / SI_FILETIME_PER_MS;
    return ms > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)ms;
}

// Both branches add five lines, so the status lines below keep their rows whether the watch is on
// or off. The fourth is empty because the edit for the hours stands there (SI_HOURS_ROW, counted
// from 0).
static void TimesLines(SiText *values, const StubInfo *stub) {
    if (!(stub->flags & STUB_FLAG_ENABLED)) {
        SiTextLine(values, L"0");
        SiTextLine(values, L"0:00:00");
        SiTextLine(values, L"0:00:00");
        SiTextLine(values, L"");
        SiTextLine(values, L"0:00:00");
        return;
    }
    SiBatteryTimes times;
    SiBatteryFigures(stub->batteryTimeMs, g_si.record.ratedLife, &times);
    wchar_t percent[16];
    _snwprintf(percent, 16, L"%lu", (unsigned long)times.usedPercent);
    percent[15] = 0;
    SiTextLine(values, percent);
    DurationLine(values, times.usedMs);
    DurationLine(values, times.availableMs);
    SiTextLine(values, L"");
    TimeOfDayLine(values, stub->acLine == 1 ? SinceConnected(stub) : 0);
}

// A flag without a text of its own is shown as its number, so an unusual status can still be read.
static void ConditionLine(SiText *values, BYTE flag) {
    UINT text = SiConditionString(flag);
    if (text) {
        SiTextLine(values, Nls.GetNLS(text));
        return;
    }
    wchar_t number[8];
    _snwprintf(number, 8, L"%u", (unsigned)flag);
    number[7] = 0;
    SiTextLine(values, number);
}

static void LifeLine(SiText *values, DWORD seconds) {
    // The platform reports this value for a life it does not know; it is no number of seconds.
    if (seconds == SI_UNKNOWN_LIFE)
        SiTextLine(values, Nls.GetNLS(SI_UNKNOWN));
    else
        SiTextNumberLine(values, seconds);
}

// Life percentage, remaining and full life time of one battery.
static void LifeLines(SiText *values, BYTE percent, DWORD remaining, DWORD full) {
    // The platform reports 255 for an unknown percentage. That text goes in through SiTextAdd, not
    // SiTextLine, so it has to bring its own line end.
    if (percent > 100) {
        SiTextAdd(values, Nls.GetNLS(SI_UNKNOWN_LINE));
    } else {
        wchar_t number[8];
        _snwprintf(number, 8, L"%u", (unsigned)percent);
        number[7] = 0;
        SiTextLine(values, number);
    }
    LifeLine(values, remaining);
    LifeLine(values, full);
}

static void AcStatusLine(SiText *values, BYTE status) {
    if (status == 0)
        SiTextLine(values, Nls.GetNLS(SI_OFFLINE));
    else if (status == 1)
        SiTextLine(values, Nls.GetNLS(SI_ONLINE));
    else if (status == 255)
        SiTextLine(values, Nls.GetNLS(SI_UNKNOWN));
}

void SiBatteryPage(SiText *labels, SiText *values) {
    StubInfo stub;
    Nls.GetStubInfo(&stub);
    int show = (stub.flags & STUB_FLAG_SHOW) != 0;
    SiTextAdd(labels, Nls.GetNLS(SI_BATTERY_LABELS));
    SiTextAdd(labels, Nls.GetNLS(stub.flags & STUB_FLAG_CHARGING ? SI_CHARGE_TIME_LABEL
                                                                 : SI_AC_TIME_LABEL));
    if (!show)
        SiTextLine(labels, L"");
    SiTextAdd(labels, Nls.GetNLS(SI_STATUS_LABELS));
    if (show)
        SiTextAdd(labels, Nls.GetNLS(SI_LIFE_LABELS));
    SiTextAdd(labels, Nls.GetNLS(SI_BACKUP_LABEL));
    if (show)
        SiTextAdd(labels, Nls.GetNLS(SI_BACKUP_LIFE_LABELS));

    TimesLines(values, &stub);
    if (!show)
        SiTextLine(values, L"");
    SYSTEM_POWER_STATUS_EX power = {};
    // TRUE asks for the current state instead of a cached one, which matters as the timer keeps
    // redrawing this page.
    GetSystemPowerStatusEx(&power, TRUE);
    AcStatusLine(values, power.ACLineStatus);
    ConditionLine(values, power.BatteryFlag);
    if (show)
        LifeLines(values, power.BatteryLifePercent, power.BatteryLifeTime,
                  power.BatteryFullLifeTime);
    ConditionLine(values, power.BackupBatteryFlag);
    if (show)
        LifeLines(values, power.BackupBatteryLifePercent, power.BackupBatteryLifeTime,
                  power.BackupBatteryFullLifeTime);
}

// The watch's timer: each tick reads the stub record, runs the update on it with the time,
// the tick count and the power status, stores it and tells the user of a further full hour.
#include "voltmind.h"
#include "voltupdate.h"
#include "ceplatform.h"

void VoltStartCounting(void) {
    StubInfo record;
    Nls.GetStubInfo(&record);
    if (!(record.flags & STUB_FLAG_ENABLED) || g_volt.timerRunning)
        return;
    if (SetTimer(g_volt.window, VOLT_TIMER_ID, VOLT_PERIOD_MS, NULL)) {
        g_volt.timerRunning = 1;
        g_volt.countingSince = GetTickCount();
    }
}

static void StopCounting(void) {
    KillTimer(g_volt.window, VOLT_TIMER_ID);
    g_volt.timerRunning = 0;
}

static void ReadNow(VoltReading *reading) {
    SYSTEMTIME now;
    FILETIME time;
    GetSystemTime(&now);
    SystemTimeToFileTime(&now, &time);
    reading->now.low = time.dwLowDateTime;
    reading->now.high = time.dwHighDateTime;
    reading->tick = GetTickCount();
    reading->watchSince = g_volt.countingSince;
    SYSTEM_POWER_STATUS_EX power = {};
    power.ACLineStatus = VOLT_AC_ONLINE;
    power.BatteryFlag = VOLT_BATTERY_UNKNOWN;
    GetSystemPowerStatusEx(&power, TRUE);
    reading->acLine = power.ACLineStatus;
    reading->batteryFlag = power.BatteryFlag;
}

void VoltTick(void) {
    StubInfo record;
    Nls.GetStubInfo(&record);
    VoltReading reading;
    ReadNow(&reading);
    uint32_t hours = VoltUpdate(&record, &reading);
    Nls.SetStubInfo(&record);
    if (hours)
        VoltShowNotice((int)hours);
    if (!(record.flags & STUB_FLAG_ENABLED))
        StopCounting();
}

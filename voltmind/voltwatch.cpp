// The watch's timer: each tick takes the time, the tick count and the power status, then
// reads the stub record, runs the update on it and stores it under the record's lock, and
// tells the user of a further full hour.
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

// One tick's update of the record, made under the record's lock: the readings are taken
// before, the notice and the timer are seen to after.
struct VoltTickEdit {
    VoltReading reading;
    uint32_t hours;
    uint16_t flags;
};

static int WINAPI EditOnTick(StubInfo *record, void *context) {
    VoltTickEdit *tick = (VoltTickEdit *)context;
    tick->hours = VoltUpdate(record, &tick->reading);
    tick->flags = record->flags;
    return 1;
}

void VoltTick(void) {
    VoltTickEdit tick = {};
    ReadNow(&tick.reading);
    // A tick whose update cannot be made is left out: the next one counts from the stored
    // tick, so the time it would have added is added then and nothing is lost.
    if (!Nls.UpdateStubInfo(EditOnTick, &tick))
        return;
    if (tick.hours)
        VoltShowNotice((int)tick.hours);
    if (!(tick.flags & STUB_FLAG_ENABLED))
        StopCounting();
}

// The battery watch's bookkeeping, one update at a time: what a tick of the watch does to the
// stub record, given the time, the tick count and the power status it read. No windows.h, so
// it builds anywhere.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "records.h"

#define VOLT_TIMER_ID 42012
#define VOLT_PERIOD_MS 10000
// The battery flag of the platform: its charging bit, and the values that are no battery
// state at all (no battery, unknown).
#define VOLT_BATTERY_HIGH 1
#define VOLT_BATTERY_LOW 2
#define VOLT_BATTERY_CRITICAL 4
#define VOLT_BATTERY_CHARGING 8
#define VOLT_BATTERY_NONE 128
#define VOLT_BATTERY_UNKNOWN 255
#define VOLT_AC_OFFLINE 0
#define VOLT_AC_ONLINE 1
// Fresh batteries are not believed in the first seconds after the device started.
#define VOLT_FRESH_TICK_MIN 10000
#define VOLT_MS_PER_HOUR 3600000u
#define VOLT_RECHARGE_MAX 32767

// What one update sees.
struct VoltReading {
    RecordTime now;      // the system time (UTC)
    uint32_t tick;       // the tick count now
    uint32_t watchSince; // the tick count at which this watch began counting
    uint8_t acLine;      // the platform's AC line status
    uint8_t batteryFlag; // the platform's battery flag
};

// Runs one update on the record; answers the whole hours on battery to tell the user about,
// 0 when no notice is due.
uint32_t VoltUpdate(StubInfo *record, const VoltReading *reading);

// The notice's text: format (a translation of "... %d hour%s.") with the hours for its %d and
// the plural ending for its %s (none for one hour); any other conversion is kept as text.
// 1 when the whole text fit into out (size characters with the NUL).
int VoltNoticeText(const wchar_t *format, uint32_t hours, const wchar_t *plural, wchar_t *out,
                   size_t size);

// The information applet's own record ("riRegInfo" under "SysInfo", 10 bytes) and the figures
// its pages show: rated battery life, the numbers typed into its edits, the battery times,
// decimal texts with thousands separators. No windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define SI_RECORD_SIZE 10
#define SI_TAB_COUNT 5
#define SI_DEFAULT_LIFE 8
#define SI_DEFAULT_IDLE_MINUTES 120
// Rated life below this counts whole hours; from it up, units of 1/250 hour (14.4 s).
#define SI_LIFE_UNITS_FROM 50
#define SI_LIFE_UNITS_PER_HOUR 250
#define SI_LIFE_UNIT_MS 14400u
#define SI_MS_PER_HOUR 3600000u
#define SI_RECORD_MAX 32767
// Bits of the record's second flags word.
#define SI_FLAG2_KEEP_WATCH 0x0004  // disabling the watch leaves its shortcut and process
#define SI_FLAG2_CLEARED_OFF 0x0008 // cleared whenever the watch is disabled

#pragma pack(push, 2)
struct SiRecord {
    uint16_t flags;      // 0: no bit is used
    uint16_t flags2;     // 2
    int16_t ratedLife;   // 4: hours below 50, else 1/250 hours
    int16_t idleMinutes; // 6: battery idle time-out as last set here
    int16_t tab;         // 8: tab shown last
};
#pragma pack(pop)
static_assert(sizeof(SiRecord) == SI_RECORD_SIZE, "the applet record is 10 bytes");

// The defaults, and a read record made sound (a tab outside 0 to 4 is the first tab).
void SiRecordDefaults(SiRecord *r);
void SiRecordCheck(SiRecord *r);

// The rated life in milliseconds; a stored life of 0 or less counts as the default.
uint32_t SiRatedLifeMs(int16_t ratedLife);
// The hours edit's text: whole hours "%d" below 50, else hours with one decimal.
void SiHoursText(int16_t ratedLife, wchar_t *out, size_t size);

// A decimal number with an optional fraction ("8", "0.5", " 2.25"), times scale, whole part:
// 1 with the value in *out. Empty text, no digits or a value above limit clamp or refuse as
// the callers below say. Text after the number is not read.
int SiReadScaled(const wchar_t *text, uint32_t scale, uint32_t limit, uint32_t *out);
// The rated life typed in hours: 0 when refused (empty, no number, 0); a life under 0.2 hours
// is stored as 0.2 hours (smaller values would read back as whole hours), a life beyond the
// record as its largest.
int SiReadRatedLife(const wchar_t *text, int16_t *life);
// The recharge factor typed (1.0 is 10 tenths): 0 when there is no number.
int SiReadRecharge(const wchar_t *text, int16_t *tenths);
// Whole minutes: 0 when there is no number.
int SiReadMinutes(const wchar_t *text, int16_t *minutes);
// The recharge factor's text: tenths as "%3.1f".
void SiTenthsText(int16_t tenths, wchar_t *out, size_t size);

// value in decimal with a comma before every group of three digits from the right.
void SiThousands(uint32_t value, wchar_t *out, size_t size);

// A translated "%d, was %d": its first two %d take a and b; any other conversion stays text.
// 1 when it all fit into out (size characters with the NUL).
int SiFormatTwo(const wchar_t *format, int32_t a, int32_t b, wchar_t *out, size_t size);

// The battery page's figures while the watch runs.
struct SiBatteryTimes {
    uint32_t usedPercent; // 100 x used / rated, truncated
    uint32_t usedMs;
    uint32_t availableMs; // rated - used, 0 when used is beyond
};
void SiBatteryFigures(uint32_t usedMs, int16_t ratedLife, SiBatteryTimes *out);

// The string number of a battery condition (High, Low, Critical!, Charging, Not Using
// Battery); 0 for any other value, which is shown as a number.
unsigned SiConditionString(uint8_t flag);

// A duration: whole days, then hours, minutes and seconds of the rest.
struct SiDuration {
    uint32_t days;
    unsigned hours, minutes, seconds;
};
void SiSplitDuration(uint32_t ms, SiDuration *out);

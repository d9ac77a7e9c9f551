// One update of the battery accounts: battery time grows while off AC, shrinks by the recharge
// factor while charging, is reset by fresh batteries when asked; the charging bit follows the
// platform's battery flag.
#include "voltupdate.h"
#include <wchar.h>

// The time that counts for this tick: from the last update, or from when this watch began
// counting if that is later (a gap while no watch ran is nobody's battery time); nothing when
// the tick count went backwards.
static uint32_t Elapsed(const StubInfo *r, const VoltReading *now) {
    uint32_t from = r->tickAtUpdate;
    if (now->watchSince > from && now->watchSince <= now->tick)
        from = now->watchSince;
    return now->tick > from ? now->tick - from : 0;
}

// A battery flag that tells no battery state (no battery, unknown) never means charging.
static int IsBatteryState(uint8_t flag) {
    return flag != VOLT_BATTERY_NONE && flag != VOLT_BATTERY_UNKNOWN;
}

static int FreshBatteries(const StubInfo *r, const VoltReading *now) {
    return now->batteryFlag == VOLT_BATTERY_HIGH &&
           (r->batteryFlag == VOLT_BATTERY_LOW || r->batteryFlag == VOLT_BATTERY_CRITICAL) &&
           now->tick > VOLT_FRESH_TICK_MIN && (r->flags & STUB_FLAG_AUTO_B);
}

static void AddBatteryTime(StubInfo *r, uint32_t elapsed) {
    uint64_t used = (uint64_t)r->batteryTimeMs + elapsed;
    r->batteryTimeMs = used > UINT32_MAX ? UINT32_MAX : (uint32_t)used;
}

static void CreditRecharge(StubInfo *r, uint32_t elapsed) {
    int factor = r->rechargeFactor;
    if (factor < 0)
        factor = 0;
    if (factor > VOLT_RECHARGE_MAX)
        factor = VOLT_RECHARGE_MAX;
    uint64_t credit = (uint64_t)factor * elapsed / 10;
    r->batteryTimeMs = credit >= r->batteryTimeMs ? 0 : r->batteryTimeMs - (uint32_t)credit;
}

static void FollowCharging(StubInfo *r, const VoltReading *now) {
    if (!IsBatteryState(now->batteryFlag) ||
        (now->acLine == VOLT_AC_ONLINE && now->batteryFlag == VOLT_BATTERY_HIGH))
        r->flags &= ~STUB_FLAG_CHARGING;
    if (IsBatteryState(now->batteryFlag) && (now->batteryFlag & VOLT_BATTERY_CHARGING))
        r->flags |= STUB_FLAG_CHARGING;
}

uint32_t VoltUpdate(StubInfo *r, const VoltReading *now) {
    uint32_t elapsed = Elapsed(r, now);
    uint32_t hoursBefore = r->batteryTimeMs / VOLT_MS_PER_HOUR;
    if (now->acLine == VOLT_AC_ONLINE && r->acLine == VOLT_AC_OFFLINE)
        r->powerConnected = now->now;
    if (FreshBatteries(r, now))
        r->batteryTimeMs = 0;
    if (now->acLine == VOLT_AC_OFFLINE)
        AddBatteryTime(r, elapsed);
    else if ((r->flags & STUB_FLAG_CHARGING) && IsBatteryState(now->batteryFlag))
        CreditRecharge(r, elapsed);
    FollowCharging(r, now);
    uint32_t hoursAfter = r->batteryTimeMs / VOLT_MS_PER_HOUR;
    r->lastUpdate = now->now;
    r->tickAtUpdate = now->tick;
    r->batteryFlag = now->batteryFlag;
    r->acLine = now->acLine;
    if ((r->flags & STUB_FLAG_NOTIFY) && hoursAfter > hoursBefore)
        return hoursAfter;
    return 0;
}

// Appends text to out at *at; 0 when it did not all fit (out stays terminated).
static int Append(wchar_t *out, size_t size, size_t *at, const wchar_t *text, size_t len) {
    size_t room = size - 1 - *at;
    size_t n = len < room ? len : room;
    wmemcpy(out + *at, text, n);
    *at += n;
    out[*at] = 0;
    return n == len;
}

// hours in decimal digits (16 units hold any 32-bit number).
static void DecimalText(uint32_t value, wchar_t *out) {
    wchar_t digits[16];
    int n = 0;
    do {
        digits[n++] = (wchar_t)(L'0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; i++)
        out[i] = digits[n - 1 - i];
    out[n] = 0;
}

int VoltNoticeText(const wchar_t *format, uint32_t hours, const wchar_t *plural, wchar_t *out,
                   size_t size) {
    if (!out || size == 0)
        return 0;
    out[0] = 0;
    if (!format)
        return 0;
    wchar_t number[16];
    DecimalText(hours, number);
    const wchar_t *ending = hours == 1 || !plural ? L"" : plural;
    size_t at = 0;
    int fit = 1;
    for (const wchar_t *p = format; *p && fit; p++) {
        if (p[0] == L'%' && p[1] == L'd') {
            fit = Append(out, size, &at, number, wcslen(number));
            p++;
        } else if (p[0] == L'%' && p[1] == L's') {
            fit = Append(out, size, &at, ending, wcslen(ending));
            p++;
        } else if (p[0] == L'%' && p[1] == L'%') {
            fit = Append(out, size, &at, p, 1);
            p++;
        } else {
            fit = Append(out, size, &at, p, 1);
        }
    }
    return fit;
}

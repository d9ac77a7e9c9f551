// The battery watch's update as a function of the stub record, the time, the tick count and
// the power status: battery time, recharge credit, fresh batteries, the hourly notice.
#include <gtest/gtest.h>
#include "voltupdate.h"
#include <string.h>

namespace {

const uint32_t kHour = 3600000;

struct Watch {
    StubInfo record;
    VoltReading now;
    Watch(uint32_t used, uint16_t flags, uint8_t ac, uint8_t battery) {
        memset(&record, 0, sizeof(record));
        record.batteryTimeMs = used;
        record.flags = flags;
        record.acLine = ac;
        record.batteryFlag = battery;
        record.rechargeFactor = 10;
        record.tickAtUpdate = 500000;
        memset(&now, 0, sizeof(now));
        now.tick = 500000;
        now.watchSince = 1000;
        now.acLine = ac;
        now.batteryFlag = battery;
    }
    // One tick later by ms; answers the notice's hours.
    uint32_t Tick(uint32_t ms) {
        now.tick += ms;
        now.now.low += ms * 10000;
        return VoltUpdate(&record, &now);
    }
};

const uint16_t kOn = STUB_FLAG_ENABLED;

} // namespace

TEST(VoltUpdate, SixtyTicksOnBatteryAddAboutTenMinutes) {
    Watch w(0, kOn, 0, 1);
    for (int i = 0; i < 60; i++)
        w.Tick(i % 2 ? 10016 : 9985);
    EXPECT_NEAR(600000.0, w.record.batteryTimeMs, 1000.0);
    EXPECT_EQ(w.now.tick, w.record.tickAtUpdate);
    EXPECT_EQ(w.now.now.low, w.record.lastUpdate.low);
}

TEST(VoltUpdate, ChargingTakesTimeOffByTheRechargeFactorNeverBelowZero) {
    struct {
        int16_t factor;
        uint32_t used;
        uint32_t elapsed;
        uint32_t expected;
    } cases[] = {
        {10, 100000, 10000, 90000},
        {20, 100000, 10000, 80000},
        {15, 100000, 10000, 85000},
        {20, 15000, 10000, 0},
        {10, 0, 10000, 0},
        {0, 100000, 10000, 100000},
        // A negative factor gives no credit rather than adding time.
        {-20, 100000, 10000, 100000},
        // The credit is worked out in 64 bits: 32767 x 1,000,000 does not fit 32.
        {32767, 4000000000u, 1000000, 4000000000u - 3276700000u},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        Watch w(c.used, kOn | STUB_FLAG_CHARGING, 1, 8);
        w.record.rechargeFactor = c.factor;
        EXPECT_EQ(0u, w.Tick(c.elapsed));
        EXPECT_EQ(c.expected, w.record.batteryTimeMs);
        EXPECT_TRUE(w.record.flags & STUB_FLAG_CHARGING);
    }
}

// The charging bit follows the battery flag; on AC with a high battery it is cleared; a flag
// that is no battery state (128 none, 255 unknown) never counts as charging.
TEST(VoltUpdate, TheChargingBitFollowsTheBatteryFlag) {
    struct {
        uint8_t ac;
        uint8_t battery;
        int wasCharging;
        int charging;
        uint32_t used;
    } cases[] = {
        {1, 8, 0, 1, 50000},   // starts charging: no credit yet for this tick
        {1, 9, 1, 1, 40000},   // high and charging
        {1, 1, 1, 0, 40000},   // full on AC: credit for the tick, then the bit is cleared
        {1, 2, 1, 1, 40000},   // low on AC, charged last tick: stays
        {0, 1, 1, 1, 60000},   // unplugged: battery time, no credit; the bit waits for AC
        {1, 255, 1, 0, 50000}, // unknown: no credit, bit cleared
        {1, 128, 1, 0, 50000}, // no battery: no credit, bit cleared
        {0, 255, 0, 0, 60000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.ac) << " " << int(c.battery));
        Watch w(50000, kOn | (c.wasCharging ? STUB_FLAG_CHARGING : 0), c.ac, c.battery);
        w.Tick(10000);
        EXPECT_EQ(c.used, w.record.batteryTimeMs);
        EXPECT_EQ(c.charging, (w.record.flags & STUB_FLAG_CHARGING) != 0);
        EXPECT_EQ(c.ac, w.record.acLine);
        EXPECT_EQ(c.battery, w.record.batteryFlag);
    }
}

TEST(VoltUpdate, FreshBatteriesResetTheUsedTimeWhenAsked) {
    struct {
        uint8_t before;
        uint16_t flags;
        uint32_t tick;
        uint32_t expected;
    } cases[] = {
        {2, STUB_FLAG_AUTO_B, 60000, 10000},
        {4, STUB_FLAG_AUTO_B, 60000, 10000},
        {2, 0, 60000, 5 * kHour + 10000},
        {1, STUB_FLAG_AUTO_B, 60000, 5 * kHour + 10000},
        {8, STUB_FLAG_AUTO_B, 60000, 5 * kHour + 10000},
        // Within the first ten seconds after the device started the flag is not believed.
        {2, STUB_FLAG_AUTO_B, 10000, 5 * kHour + 10000},
        {2, STUB_FLAG_AUTO_B, 10001, 10000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.before) << " " << c.flags << " " << c.tick);
        Watch w(5 * kHour, kOn | c.flags, 0, c.before);
        w.record.tickAtUpdate = c.tick - 10000;
        w.now.tick = c.tick - 10000;
        w.now.watchSince = 0;
        w.now.batteryFlag = 1;
        w.Tick(10000);
        EXPECT_EQ(c.expected, w.record.batteryTimeMs);
    }
}

TEST(VoltUpdate, ATickCountThatWentBackwardsAddsNothing) {
    Watch w(kHour, kOn, 0, 1);
    w.record.tickAtUpdate = 900000;
    w.now.tick = 5000;
    w.now.watchSince = 0;
    EXPECT_EQ(0u, VoltUpdate(&w.record, &w.now));
    EXPECT_EQ(kHour, w.record.batteryTimeMs);
    EXPECT_EQ(5000u, w.record.tickAtUpdate);
    // The next tick counts from there.
    w.Tick(10000);
    EXPECT_EQ(kHour + 10000, w.record.batteryTimeMs);
}

// A watch that starts (or wakes) long after the record's last update counts only from its
// own start: the gap while no watch ran is not battery time.
TEST(VoltUpdate, TheFirstTickAfterARestartCountsFromTheWatchsStart) {
    Watch w(0, kOn, 0, 1);
    w.record.tickAtUpdate = 100000;
    w.now.tick = 7200000;
    w.now.watchSince = 7200000;
    w.Tick(10000);
    EXPECT_EQ(10000u, w.record.batteryTimeMs);
}

TEST(VoltUpdate, ConnectingPowerIsTimed) {
    Watch w(0, kOn, 0, 1);
    w.now.acLine = 1;
    w.Tick(10000);
    RecordTime connected = w.record.powerConnected;
    EXPECT_EQ(w.now.now.low, connected.low);
    w.Tick(10000);
    EXPECT_EQ(connected.low, w.record.powerConnected.low);
    EXPECT_NE(w.now.now.low, w.record.powerConnected.low);
}

TEST(VoltUpdate, ANoticeForEachFurtherFullHourWithNotify) {
    Watch w(kHour - 15000, kOn | STUB_FLAG_NOTIFY, 0, 1);
    EXPECT_EQ(0u, w.Tick(10000));
    EXPECT_EQ(1u, w.Tick(10000));
    EXPECT_EQ(0u, w.Tick(10000));
    w.record.batteryTimeMs = 2 * kHour - 5000;
    EXPECT_EQ(2u, w.Tick(10000));
    Watch quiet(kHour - 5000, kOn, 0, 1);
    EXPECT_EQ(0u, quiet.Tick(10000));
    // Charging back below an hour is no further hour.
    Watch back(kHour + 5000, kOn | STUB_FLAG_NOTIFY | STUB_FLAG_CHARGING, 1, 8);
    EXPECT_EQ(0u, back.Tick(10000));
}

TEST(VoltNoticeText, HoursAndThePluralEnding) {
    const wchar_t *format = L"You've been operating on \r\nBattery power for %d hour%s.";
    struct {
        uint32_t hours;
        const wchar_t *expected;
    } cases[] = {
        {1, L"You've been operating on \r\nBattery power for 1 hour."},
        {2, L"You've been operating on \r\nBattery power for 2 hours."},
        {11, L"You've been operating on \r\nBattery power for 11 hours."},
    };
    for (const auto &c : cases) {
        wchar_t text[128];
        EXPECT_EQ(1, VoltNoticeText(format, c.hours, L"s", text, 128));
        EXPECT_STREQ(c.expected, text);
    }
}

// A translation's other conversions are text, never read from arguments that are not there.
TEST(VoltNoticeText, OtherConversionsStayText) {
    wchar_t text[64];
    EXPECT_EQ(1, VoltNoticeText(L"%s%n %x %d%% %ls %d", 3, L"s", text, 64));
    EXPECT_STREQ(L"s%n %x 3% %ls 3", text);
    EXPECT_EQ(0, VoltNoticeText(L"for %d hour%s.", 12, L"s", text, 8));
    EXPECT_STREQ(L"for 12 ", text);
}

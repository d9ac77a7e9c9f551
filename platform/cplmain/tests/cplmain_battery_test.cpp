// The simulated battery's figures for the Power page's choices, on a table of cases.
#include <gtest/gtest.h>
#include "batteryform.h"

namespace {

// Feeds each row's power line, percentage and charging choice to BatteryFormFor and compares all
// five figures of the answer, naming the row's inputs when one differs.
TEST(CplMainBattery, FiguresForTheChoices) {
    const struct {
        int onAc, percent, charging;
        uint8_t acLine, flag, shownPercent;
        // On battery the life is the percentage's share of 36000 seconds, so 34 percent expects
        // 12240; on external power it is 0xFFFFFFFF. Percentages outside 0 to 100 are held to the
        // nearer end, so 140 expects 36000.
        uint32_t life;
    } cases[] = {
        {1, 100, 0, 1, 0x01, 100, 0xFFFFFFFFu},
        {1, 80, 1, 1, 0x09, 80, 0xFFFFFFFFu},
        {0, 80, 1, 0, 0x01, 80, 28800},
        {0, 34, 0, 0, 0x01, 34, 12240},
        {0, 33, 0, 0, 0x02, 33, 11880},
        {0, 11, 0, 0, 0x02, 11, 3960},
        {0, 10, 0, 0, 0x04, 10, 3600},
        {0, 0, 0, 0, 0x04, 0, 0},
        {1, 5, 1, 1, 0x0C, 5, 0xFFFFFFFFu},
        {0, 140, 0, 0, 0x01, 100, 36000},
        {0, -3, 0, 0, 0x04, 0, 0},
    };
    for (const auto &c : cases) {
        BatteryForm f = BatteryFormFor(c.onAc, c.percent, c.charging);
        SCOPED_TRACE(testing::Message()
                     << "ac " << c.onAc << " percent " << c.percent << " charging " << c.charging);
        EXPECT_EQ(c.acLine, f.acLine);
        EXPECT_EQ(c.flag, f.flag);
        EXPECT_EQ(c.shownPercent, f.percent);
        EXPECT_EQ(c.life, f.lifeSeconds);
        EXPECT_EQ(36000u, f.fullLifeSeconds);
    }
}

} // namespace

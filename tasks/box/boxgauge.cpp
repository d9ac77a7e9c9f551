// The task box's gauge values. The battery figure is worked out in 64 bits: the time used
// on battery, in milliseconds, times 100 does not fit in 32.
#include "boxgauge.h"

uint64_t GaugeRatedLifeMs(int16_t ratedLife) {
    if (ratedLife <= 0)
        return 0;
    if (ratedLife < GAUGE_LIFE_HOURS_BELOW)
        return (uint64_t)ratedLife * GAUGE_MS_PER_HOUR;
    return (uint64_t)ratedLife * GAUGE_MS_PER_LIFE_UNIT;
}

int BatteryGaugeValue(uint32_t usedMs, int16_t ratedLife) {
    uint64_t life = GaugeRatedLifeMs(ratedLife);
    if (life == 0)
        return 0;
    uint64_t usedPercent = (uint64_t)usedMs * 100u / life;
    if (usedPercent > GAUGE_MAX)
        usedPercent = GAUGE_MAX;
    return GAUGE_MAX - (int)usedPercent;
}

int MemoryGaugeValue(uint32_t memoryLoad) {
    if (memoryLoad > GAUGE_MAX)
        return 0;
    return GAUGE_MAX - (int)memoryLoad;
}

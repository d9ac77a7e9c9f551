// The task box's gauge values. The battery figure is worked out in 64 bits: the time used
// on battery, in milliseconds, times 100 does not fit in 32.
#include "boxgauge.h"
#include "ratedlife.h"

int BatteryGaugeValue(uint32_t usedMs, int16_t ratedLife) {
    uint64_t life = RatedLifeMs(ratedLife);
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

// The simulated battery's figures for the Power applet's choices.
#include "batteryform.h"

BatteryForm BatteryFormFor(int onAc, int percent, int charging) {
    BatteryForm f;
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    f.acLine = onAc ? 1 : 0;
    f.percent = (uint8_t)percent;
    if (percent <= BATTERY_CRITICAL_PERCENT)
        f.flag = BATTERY_FLAG_CRITICAL;
    else if (percent <= BATTERY_LOW_PERCENT)
        f.flag = BATTERY_FLAG_LOW;
    else
        f.flag = BATTERY_FLAG_HIGH;
    if (onAc && charging)
        f.flag |= BATTERY_FLAG_CHARGING;
    // On external power nothing is being used up: the remaining time is unknown.
    f.lifeSeconds =
        onAc ? SIM_BATTERY_LIFE_UNKNOWN : BATTERY_FULL_LIFE_SECONDS / 100 * (uint32_t)percent;
    f.fullLifeSeconds = BATTERY_FULL_LIFE_SECONDS;
    return f;
}

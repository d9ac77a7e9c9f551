// The simulated battery as the Power applet sets it: the flag and the remaining time the
// platform then reports for a charge level. Plain code without windows.h.
#pragma once
#include <stdint.h>

#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define SIM_BATTERY_LIFE_UNKNOWN 0xFFFFFFFFu
// A full battery lasts this long on the simulated device.
#define BATTERY_FULL_LIFE_SECONDS 36000u
#define BATTERY_LOW_PERCENT 33
#define BATTERY_CRITICAL_PERCENT 10

struct BatteryForm {
    uint8_t acLine;  // 1 on external power, 0 on battery
    uint8_t flag;    // high, low or critical, and charging
    uint8_t percent; // 0 to 100
    uint32_t lifeSeconds;
    uint32_t fullLifeSeconds;
};

// The figures for a charge level (clamped to 0 to 100); charging counts only on AC power.
BatteryForm BatteryFormFor(int onAc, int percent, int charging);

// The task box's gauge values, from plain numbers (no windows.h): the battery left from the
// time used on battery against the rated life, and the memory left from the memory load.
#pragma once
#include <stdint.h>

// Rated battery life below this is in whole hours, from it up in units of 1/250 hour.
#define GAUGE_LIFE_HOURS_BELOW 50
#define GAUGE_MS_PER_HOUR 3600000u
#define GAUGE_MS_PER_LIFE_UNIT 14400u
// The highest value a gauge shows.
#define GAUGE_MAX 99

// The rated life in milliseconds; 0 when no life is set (0 or less).
uint64_t GaugeRatedLifeMs(int16_t ratedLife);
// 99 minus the percentage of the rated life used, never below 0; 0 without a rated life.
int BatteryGaugeValue(uint32_t usedMs, int16_t ratedLife);
// 99 minus the memory load (percent), within 0 to 99.
int MemoryGaugeValue(uint32_t memoryLoad);

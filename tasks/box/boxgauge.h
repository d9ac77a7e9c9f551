// The task box's gauge values, from plain numbers (no windows.h): the battery left from the
// time used on battery against the rated life, and the memory left from the memory load.
#pragma once
#include <stdint.h>

// The highest value a gauge shows.
#define GAUGE_MAX 99

// 99 minus the percentage of the rated life used, never below 0; a rated life of 0 or less
// reads as 8 hours.
int BatteryGaugeValue(uint32_t usedMs, int16_t ratedLife);
// 99 minus the memory load (percent), within 0 to 99.
int MemoryGaugeValue(uint32_t memoryLoad);

// The rated battery life of the settings records (the shell's at offset 24, the information
// applet's own): below 50 whole hours, from 50 up units of 1/250 hour; a life of 0 or less
// reads as 8 hours. One reading for the task box's gauge and the applet's battery times. No
// windows.h.
#pragma once
#include <stdint.h>

#define RATED_LIFE_DEFAULT_HOURS 8
#define RATED_LIFE_UNITS_FROM 50
#define RATED_LIFE_MS_PER_HOUR 3600000u
#define RATED_LIFE_UNIT_MS 14400u

// The rated life in milliseconds (at most 32767 units of 14.4 s, which fits in 32 bits).
inline uint32_t RatedLifeMs(int16_t life) {
    if (life <= 0)
        life = RATED_LIFE_DEFAULT_HOURS;
    if (life < RATED_LIFE_UNITS_FROM)
        return (uint32_t)life * RATED_LIFE_MS_PER_HOUR;
    return (uint32_t)life * RATED_LIFE_UNIT_MS;
}

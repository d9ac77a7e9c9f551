// The defaults of the settings record "riRegInfo", applied on the bytes alone (no windows.h).
#pragma once
#include <stdint.h>
#include "records.h"

#define SETTINGS_LAST_PAGE 7

// What the platform says, for the fields taken from it.
struct SettingsPlatform {
    uint32_t background;         // the desktop's system colour
    uint32_t idleTimeoutSeconds; // the battery idle time-out
    int bitsPerPixel;
};

// 1 when the record's page number is one the applets know.
int SettingsPageValid(const ShellSettings *s);
// A missing or invalid record: the defaults of a new record (other fields as they are).
void SettingsNewRecord(ShellSettings *s, const SettingsPlatform *p);
// Always applied: the per-field defaults of zero fields, and best colour only on 8 bits.
void SettingsFieldDefaults(ShellSettings *s, const SettingsPlatform *p);

// Defaults of the settings record.
#include "settingsrecord.h"
#include <string.h>

// Checks and fills a settings record in memory, with no registry or window calls.
// SettingsPageValid tells whether a stored record is usable, SettingsNewRecord sets the values of
// a fresh one, and SettingsFieldDefaults treats zero as unset in old and new records alike. A
// fresh record needs both fillers, since the band widths and drag time come only from the last.
#define DEFAULT_ICON_LEFT 21
#define DEFAULT_ICON_TOP 2
#define DEFAULT_SPACING_X 75
#define DEFAULT_SPACING_Y 80
#define DEFAULT_BAND_LEFT 1
#define DEFAULT_BAND_WIDTH 239
#define DEFAULT_WORD18 160
#define DEFAULT_BATTERY_LIFE 8
#define DEFAULT_TRAY_ACTIONS 0x82
#define DEFAULT_GESTURES_10_12 21140
#define DEFAULT_GESTURES_13_14 660
#define DEFAULT_DRAG_TIME 5
#define DEFAULT_WORD84 2

int SettingsPageValid(const ShellSettings *s) {
    return s->lastPage >= 0 && s->lastPage <= SETTINGS_LAST_PAGE;
}

void SettingsNewRecord(ShellSettings *s, const SettingsPlatform *p) {
    s->iconLeft = DEFAULT_ICON_LEFT;
    s->iconTop = DEFAULT_ICON_TOP;
    s->iconSpacingX = DEFAULT_SPACING_X;
    s->iconSpacingY = DEFAULT_SPACING_Y;
    s->flags = SETTINGS_FLAG_WALLPAPER;
    memset(s->cleared, 0, sizeof(s->cleared));
    // Whole minutes only: 300 seconds give 5, and 90 give 1.
    s->idleTimeout = (int16_t)(p->idleTimeoutSeconds / 60);
    s->background = p->background;
    s->viewerFlags |= SETTINGS_VIEWER_NEW_RECORD;
}

void SettingsFieldDefaults(ShellSettings *s, const SettingsPlatform *p) {
    // The first width decides for all four, so the other three are overwritten with it.
    if (s->bandWidth1 == 0) {
        s->bandWidth1 = DEFAULT_BAND_LEFT;
        s->bandWidth2 = DEFAULT_BAND_WIDTH;
        s->bandWidth3 = DEFAULT_BAND_LEFT;
        s->bandWidth4 = DEFAULT_BAND_WIDTH;
    }
    if (s->word18 == 0)
        s->word18 = DEFAULT_WORD18;
    if (s->batteryLife == 0)
        s->batteryLife = DEFAULT_BATTERY_LIFE;
    if (s->trayActions == 0)
        s->trayActions = DEFAULT_TRAY_ACTIONS;
    // Entry 4 likewise decides for entry 5.
    if (s->gestures[4] == 0) {
        s->gestures[4] = DEFAULT_GESTURES_10_12;
        s->gestures[5] = DEFAULT_GESTURES_13_14;
    }
    if (s->dragTime == 0)
        s->dragTime = DEFAULT_DRAG_TIME;
    if (s->word84 == 0)
        s->word84 = DEFAULT_WORD84;
    // Clears one bit and keeps the others: at 16 bits per pixel 0x4001 becomes 0x0001.
    if (p->bitsPerPixel != 8)
        s->startFlags &= (uint16_t)~SETTINGS_START_BEST_COLOR;
}

// The theme record (".thm", and "Marlin.thm" inside a theme package): a 1790-byte header of
// the 17 font settings, 31 colours, string positions, metrics and "dlgctr", followed by a
// string area of NUL-terminated UTF-16 strings. The writer and the checked reader stand side
// by side; no windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "records.h"

enum {
    THEME_FONTS_AT = 4,
    THEME_FONT_COUNT = SYS_FONT_COUNT, // 17, in font-id order
    THEME_FONT_BYTES = 80,
    THEME_COLORS_AT = 1364,
    THEME_COLOR_COUNT = 31, // 0-26 platform colours, 27-30 the suite's
    THEME_SUITE_WALL_AT = 1490,
    THEME_PLATFORM_WALL_AT = 1492,
    THEME_SLIDE_AT = 1494,
    THEME_SCHEME_AT = 1496,
    THEME_SCHEME_BYTES_AT = 1498,
    THEME_TILE_AT = 1500,
    THEME_METRICS_AT = 1502,
    THEME_METRIC_COUNT = 8,
    THEME_DLGCTR_AT = 1518,
    THEME_DLGCTR_BYTES = 16,
    THEME_STRINGS_AT = 1790,
    THEME_READ_MAX = 3872, // readers read at most this much
    THEME_STRING_UNITS = (THEME_READ_MAX - THEME_STRINGS_AT) / 2,
    THEME_PATH_UNITS = 260,   // each path, NUL included
    THEME_SCHEME_UNITS = 250, // the sound-scheme list: at most 500 bytes
};

// The metrics in record order.
enum ThemeMetric {
    METRIC_CY_VSCR,
    METRIC_CX_VSCR,
    METRIC_CY_HSCR,
    METRIC_CX_HSCR,
    METRIC_BAR_RMRG,
    METRIC_BAR_LMRG,
    METRIC_BAR_TMRG,
    METRIC_FONT_WEIGHT,
};

// A theme as the applet holds it.
struct ThemeLook {
    SysFontSetting fonts[THEME_FONT_COUNT];
    uint32_t colors[THEME_COLOR_COUNT];
    uint16_t shortSound[THEME_PATH_UNITS];   // the shortcut-tap sound
    uint16_t suiteWall[THEME_PATH_UNITS];    // the desktop's wallpaper
    uint16_t platformWall[THEME_PATH_UNITS]; // the platform's wallpaper
    uint16_t slide[THEME_PATH_UNITS];        // the slide show's first picture
    uint16_t scheme[THEME_SCHEME_UNITS];     // the platform's sound-scheme list, as it was
    uint32_t schemeBytes;
    int16_t tile;
    int16_t metrics[THEME_METRIC_COUNT];
    uint8_t dlgctr[THEME_DLGCTR_BYTES];
};

// The length of a record written for the look: (scheme position + scheme bytes / 2 + 895) x 2.
// 0 when it would not fit the THEME_READ_MAX bytes that readers take.
uint32_t ThemeRecordLength(const ThemeLook *look);

// Writes the record into out; its length, or 0 when it does not fit out or the read limit.
uint32_t ThemeWriteRecord(const ThemeLook *look, uint8_t *out, size_t size);

// What a record read back is worth.
enum ThemeReadResult {
    THEME_READ_OK = 1,
    THEME_READ_SHORT = 0,    // not even the header, or strings behind the bytes read
    THEME_READ_DAMAGED = -1, // positions out of order or outside the area, strings unended
};
// Reads length bytes of a record (at most THEME_READ_MAX are looked at) into look; every
// position and length is checked against the bytes read.
int ThemeReadRecord(const uint8_t *bytes, size_t length, ThemeLook *look);

// Writing a theme record from a look and reading one back with every position checked.
#include "themerecord.h"
#include <string.h>

// Stores a theme as a fixed header plus a string area, and reads it back. Numbers move byte by
// byte in little-endian order, so neither alignment nor the host's byte order matters. String
// positions count 16-bit units from the start of the area, not bytes from the start of the record.
// The writer measures first and then fills a cleared buffer; the reader checks positions and
// lengths against the bytes it has and hands back an all-zero look if a check fails.
static void Put16(uint8_t *at, uint32_t value) {
    at[0] = (uint8_t)(value & 0xFF);
    at[1] = (uint8_t)((value >> 8) & 0xFF);
}

static void Put32(uint8_t *at, uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

static uint32_t Get16(const uint8_t *at) {
    return (uint32_t)(at[0] | (at[1] << 8));
}

static uint32_t Get32(const uint8_t *at) {
    return Get16(at) | (Get16(at + 2) << 16);
}

// Stops at max when no NUL is found, so callers pass one less than the array size to keep room for
// the terminator.
static size_t UnitLength(const uint16_t *units, size_t max) {
    size_t n = 0;
    while (n < max && units[n])
        n++;
    return n;
}

// The units of the four paths, each with its NUL, in string-area order.
static const uint16_t *PathOf(const ThemeLook *look, int i) {
    const uint16_t *paths[4] = {look->shortSound, look->suiteWall, look->platformWall, look->slide};
    return paths[i];
}

// Each path costs its units plus a NUL, even when empty: four empty paths and no scheme give 1790
// + 2 * 4 = 1798 bytes.
uint32_t ThemeRecordLength(const ThemeLook *look) {
    size_t units = 0;
    for (int i = 0; i < 4; i++)
        units += UnitLength(PathOf(look, i), THEME_PATH_UNITS - 1) + 1;
    if (look->schemeBytes > 2 * THEME_SCHEME_UNITS)
        return 0;
    units += look->schemeBytes / 2;
    size_t length = THEME_STRINGS_AT + 2 * units;
    // Parts that are each within their own limit can still be too long together: four full paths
    // and a full scheme need 1290 units, while the area holds 1041.
    return length > THEME_READ_MAX ? 0 : (uint32_t)length;
}

static void PutUnits(uint8_t *at, const uint16_t *units, size_t count) {
    for (size_t i = 0; i < count; i++)
        Put16(at + 2 * i, units[i]);
}

static void PutFont(uint8_t *at, const SysFontSetting *font) {
    size_t n = UnitLength(font->face, SYS_FONT_FACE_CHARS - 1);
    // Only the face's own units are written; the rest of the field keeps the zeros that
    // ThemeWriteRecord put there.
    PutUnits(at, font->face, n);
    Put32(at + 64, (uint32_t)font->height);
    Put32(at + 68, (uint32_t)font->italic);
    Put32(at + 72, (uint32_t)font->weight);
    Put32(at + 76, (uint32_t)font->charSet);
}

uint32_t ThemeWriteRecord(const ThemeLook *look, uint8_t *out, size_t size) {
    uint32_t length = ThemeRecordLength(look);
    if (!length || size < length)
        return 0;
    // Clearing supplies the NUL after each path, the padding of the font faces and the header
    // bytes that no field covers. Without it they would hold whatever the caller's buffer held.
    memset(out, 0, length);
    for (int i = 0; i < THEME_FONT_COUNT; i++)
        PutFont(out + THEME_FONTS_AT + THEME_FONT_BYTES * i, &look->fonts[i]);
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        Put32(out + THEME_COLORS_AT + 4 * i, look->colors[i]);
    // The short sound has no position field: it is always first in the area, and the reader looks
    // for it at 0.
    static const int kPositions[4] = {-1, THEME_SUITE_WALL_AT, THEME_PLATFORM_WALL_AT,
                                      THEME_SLIDE_AT};
    size_t pos = 0;
    for (int i = 0; i < 4; i++) {
        size_t n = UnitLength(PathOf(look, i), THEME_PATH_UNITS - 1);
        if (kPositions[i] >= 0)
            Put16(out + kPositions[i], (uint32_t)pos);
        PutUnits(out + THEME_STRINGS_AT + 2 * pos, PathOf(look, i), n);
        // Moves past the string and its NUL: a two-unit short sound puts the suite wallpaper at
        // position 3.
        pos += n + 1;
    }
    Put16(out + THEME_SCHEME_AT, (uint32_t)pos);
    // An odd byte count is rounded down to whole units, 7 to 6, to match the units copied below.
    Put16(out + THEME_SCHEME_BYTES_AT, look->schemeBytes / 2 * 2);
    PutUnits(out + THEME_STRINGS_AT + 2 * pos, look->scheme, look->schemeBytes / 2);
    Put16(out + THEME_TILE_AT, (uint16_t)look->tile);
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        Put16(out + THEME_METRICS_AT + 2 * i, (uint16_t)look->metrics[i]);
    memcpy(out + THEME_DLGCTR_AT, look->dlgctr, THEME_DLGCTR_BYTES);
    return length;
}

static void GetFont(const uint8_t *at, SysFontSetting *font) {
    for (int i = 0; i < SYS_FONT_FACE_CHARS; i++)
        font->face[i] = (uint16_t)Get16(at + 2 * i);
    // A face stored without a NUL is cut by one unit instead of running on into the fields behind
    // it.
    font->face[SYS_FONT_FACE_CHARS - 1] = 0;
    font->height = (int32_t)Get32(at + 64);
    font->italic = (int32_t)Get32(at + 68);
    font->weight = (int32_t)Get32(at + 72);
    font->charSet = (int32_t)Get32(at + 76);
}

// The path at position pos of an area of units units: 1 when it ends inside the area and
// fits a path.
static int GetPath(const uint8_t *area, size_t units, int32_t pos, uint16_t *out) {
    if (pos < 0 || (size_t)pos >= units)
        return 0;
    // Two limits end the search: the area's end and the 260 units of out. Without a NUL before
    // either, the path is refused, though out may already be partly filled.
    for (size_t i = 0; (size_t)pos + i < units && i < THEME_PATH_UNITS; i++) {
        out[i] = (uint16_t)Get16(area + 2 * (pos + i));
        if (!out[i])
            return 1;
    }
    return 0;
}

int ThemeReadRecord(const uint8_t *bytes, size_t length, ThemeLook *look) {
    memset(look, 0, sizeof(*look));
    // Bytes beyond the limit count as absent, so a string that runs past them is reported as
    // damaged.
    if (length > THEME_READ_MAX)
        length = THEME_READ_MAX;
    // A record needs the header and at least one unit of string area, 1792 bytes in all.
    if (length < THEME_STRINGS_AT + 2)
        return THEME_READ_SHORT;
    for (int i = 0; i < THEME_FONT_COUNT; i++)
        GetFont(bytes + THEME_FONTS_AT + THEME_FONT_BYTES * i, &look->fonts[i]);
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        look->colors[i] = Get32(bytes + THEME_COLORS_AT + 4 * i);
    // Going through int16_t restores the sign: a stored 0xFFFF becomes -1 and not 65535.
    look->tile = (int16_t)Get16(bytes + THEME_TILE_AT);
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        look->metrics[i] = (int16_t)Get16(bytes + THEME_METRICS_AT + 2 * i);
    memcpy(look->dlgctr, bytes + THEME_DLGCTR_AT, THEME_DLGCTR_BYTES);

    const uint8_t *area = bytes + THEME_STRINGS_AT;
    size_t units = (length - THEME_STRINGS_AT) / 2;
    int32_t scheme = (int16_t)Get16(bytes + THEME_SCHEME_AT);
    int32_t schemeBytes = (int16_t)Get16(bytes + THEME_SCHEME_BYTES_AT);
    // Positions were read as signed 16-bit numbers, so 0x8000 and above turn negative and are
    // refused. The scheme may start exactly at the area's end when it is empty: in a 1798-byte
    // record position 4 with 0 bytes passes, as 4 + 0 <= 4.
    int ok =
        GetPath(area, units, 0, look->shortSound) &&
        GetPath(area, units, (int16_t)Get16(bytes + THEME_SUITE_WALL_AT), look->suiteWall) &&
        GetPath(area, units, (int16_t)Get16(bytes + THEME_PLATFORM_WALL_AT), look->platformWall) &&
        GetPath(area, units, (int16_t)Get16(bytes + THEME_SLIDE_AT), look->slide) && scheme >= 0 &&
        schemeBytes >= 0 && schemeBytes <= 2 * THEME_SCHEME_UNITS &&
        (size_t)scheme + (size_t)schemeBytes / 2 <= units;
    if (!ok) {
        // Fonts, colours and some paths are filled in by now, so the whole look is cleared to keep
        // callers from seeing half a theme.
        memset(look, 0, sizeof(*look));
        return THEME_READ_DAMAGED;
    }
    look->schemeBytes = (uint32_t)schemeBytes / 2 * 2;
    // The list is copied by its count and not up to a NUL, so zero units inside it survive.
    for (int32_t i = 0; i < schemeBytes / 2; i++)
        look->scheme[i] = (uint16_t)Get16(area + 2 * (scheme + i));
    return THEME_READ_OK;
}

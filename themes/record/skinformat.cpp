// Reading a bar skin's scheme file and the lines of its description.
#include "skinformat.h"
#include <string.h>

// Parses both skin files from memory, independent of the platform's file and text calls. The
// scheme is a fixed layout of little-endian 16-bit units, accepted only at its exact size. The
// description is cut into raw lines for a caller's sink, which converts each one and hands it back
// for parsing. Every parsed line changes at most one setting, so a later line for the same setting
// replaces the earlier one.
static uint16_t Unit(const uint8_t *at) {
    return (uint16_t)(at[0] | (at[1] << 8));
}

static void GetName(const uint8_t *at, uint16_t *out) {
    for (int i = 0; i < SKIN_NAME_UNITS; i++)
        out[i] = Unit(at + 2 * i);
    // A name may fill all 32 units of its field with no NUL, so out needs room for 33.
    out[SKIN_NAME_UNITS] = 0;
}

int SkinReadScheme(const uint8_t *bytes, size_t length, SkinScheme *scheme) {
    memset(scheme, 0, sizeof(*scheme));
    if (length != SKIN_SCHEME_BYTES)
        return 0;
    GetName(bytes, scheme->name);
    // The skin name takes bytes 0 to 63 and the 12 slots bytes 64 to 831. The actions follow row
    // by row: group 2, value 3 is at 832 + 2 * 25 = 882.
    for (int i = 0; i < SKIN_SLOT_COUNT; i++)
        GetName(bytes + 64 + 64 * i, scheme->slots[i]);
    for (int g = 0; g < SKIN_ACTION_GROUPS; g++)
        for (int v = 0; v < SKIN_ACTION_VALUES; v++)
            scheme->actions[g][v] = Unit(bytes + 832 + 2 * (g * SKIN_ACTION_VALUES + v));
    return 1;
}

void SkinSplitLines(const char *text, size_t length, SkinLineSink line, void *context) {
    if (length > SKIN_DESCRIPTION_MAX)
        length = SKIN_DESCRIPTION_MAX;
    size_t i = 0;
    // Empty lines use up the limit as well: "A:1\r\n\r\nB:2" makes three calls, the second with
    // length 0.
    for (int lines = 0; i < length && lines < SKIN_LINE_MAX; lines++) {
        size_t start = i;
        while (i < length && text[i] != '\r')
            i++;
        line(context, text + start, i - start);
        // Steps over the CR, then over an LF only if one follows directly. An LF without a CR
        // before it ends no line and stays in the text passed on.
        if (i < length && ++i < length && text[i] == '\n')
            i++;
    }
}

static uint16_t Lower(uint16_t c) {
    return c >= 'A' && c <= 'Z' ? (uint16_t)(c + 32) : c;
}

// 1 when the name begins with word, compared without regard to case.
static int NameIs(const uint16_t *name, size_t units, const char *word) {
    size_t n = strlen(word);
    if (units < n)
        return 0;
    for (size_t i = 0; i < n; i++)
        if (Lower(name[i]) != Lower((uint16_t)word[i]))
            return 0;
    return 1;
}

static int32_t Decimal(const uint16_t *value, size_t units) {
    int32_t n = 0;
    int negative = units && value[0] == '-';
    // Reading stops at the first character that is not a digit, so "12px" gives 12 and an empty
    // value gives 0.
    for (size_t i = negative; i < units && value[i] >= '0' && value[i] <= '9'; i++)
        if (n < 100000000)
            n = n * 10 + (value[i] - '0');
    return negative ? -n : n;
}

static int SetImage(const uint16_t *name, size_t nameUnits, const uint16_t *value, size_t units,
                    SkinDescription *d) {
    // "image" takes five units, which leaves one or two for the number: "Image7" and "Image07"
    // both mean slot 7.
    if (nameUnits <= 5 || nameUnits > 7)
        return 0;
    int n = 0;
    for (size_t i = 5; i < nameUnits; i++) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        n = n * 10 + (name[i] - '0');
    }
    if (n >= SKIN_IMAGE_COUNT || !units)
        return 0;
    // A longer file name is cut to 32 units so that the NUL still fits.
    if (units > SKIN_IMAGE_UNITS - 1)
        units = SKIN_IMAGE_UNITS - 1;
    memcpy(d->images[n], value, units * sizeof(uint16_t));
    d->images[n][units] = 0;
    return 1;
}

// The side letter (upper case only) of a name like "MenuWallL".
static int Side(const uint16_t *name, size_t units, size_t at, const char *letters) {
    if (units <= at)
        return -1;
    // Units from 128 up are refused before the cast could turn them into a matching letter. strchr
    // also finds the string's own NUL, so a zero unit is caught by the test of *found.
    const char *found = name[at] < 128 ? strchr(letters, (char)name[at]) : NULL;
    return found && *found ? (int)(found - letters) : -1;
}

int SkinApplyLine(const uint16_t *line, size_t units, SkinDescription *d) {
    size_t colon = 0;
    // The first colon splits the line, so a value may contain more of them.
    while (colon < units && line[colon] != ':')
        colon++;
    if (colon == units)
        return 0;
    const uint16_t *value = line + colon + 1;
    size_t valueUnits = units - colon - 1;
    while (valueUnits && (*value == ' ' || *value == '\t' || *value == '\r' || *value == '\n'))
        value++, valueUnits--;
    size_t end = 0; // a value runs to the line's end or a NUL
    while (end < valueUnits && value[end])
        end++;
    while (end && (value[end - 1] == '\n' || value[end - 1] == ' ' || value[end - 1] == '\t'))
        end--;
    // Names match by their beginning and are not trimmed: a space before "Image" makes the line
    // unknown.
    if (NameIs(line, colon, "image"))
        return SetImage(line, colon, value, end, d);
    if (NameIs(line, colon, "mwstretch")) {
        d->mwStretch = Decimal(value, end);
        return 1;
    }
    if (NameIs(line, colon, "backwidth")) {
        d->backWidth = Decimal(value, end);
        return 1;
    }
    if (NameIs(line, colon, "plugind")) {
        // Index 7 is the letter just behind "plugind": X gives 0 and Y gives 1. Any other letter,
        // or none, leaves the description unchanged.
        int side = Side(line, colon, 7, "XY");
        if (side < 0)
            return 0;
        (side ? d->plugInDY : d->plugInDX) = Decimal(value, end);
        return 1;
    }
    if (NameIs(line, colon, "menuwall")) {
        int side = Side(line, colon, 8, "LTRB");
        if (side < 0)
            return 0;
        d->menuWall[side] = Decimal(value, end);
        return 1;
    }
    return 0;
}

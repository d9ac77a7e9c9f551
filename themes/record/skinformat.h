// The two files of a bar skin: the scheme (".lbh", exactly 964 bytes: skin name, 12 slot
// strings, 6 x 11 action values) and the description (".txt", 8-bit lines "Name: value").
// No windows.h: a description line comes in already converted to UTF-16.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum {
    SKIN_SCHEME_BYTES = 964,
    SKIN_NAME_UNITS = 32,
    SKIN_SLOT_COUNT = 12, // slot 1, slot 1 pressed, ... slot 6, slot 6 pressed
    SKIN_ACTION_GROUPS = 6,
    SKIN_ACTION_VALUES = 11,
    SKIN_DESCRIPTION_MAX = 4095, // bytes of the description read
    SKIN_LINE_MAX = 32,          // lines of the description used
    SKIN_LINE_UNITS = 128,       // units of one converted line
    SKIN_IMAGE_COUNT = 15,       // picture slots 0 to 14
    SKIN_IMAGE_UNITS = 33,       // a picture's file name: 32 units and the NUL
};

struct SkinScheme {
    uint16_t name[SKIN_NAME_UNITS + 1];
    uint16_t slots[SKIN_SLOT_COUNT][SKIN_NAME_UNITS + 1];
    uint16_t actions[SKIN_ACTION_GROUPS][SKIN_ACTION_VALUES];
};

// 1 when length is exactly the scheme's size; every string ends within its 32 units.
int SkinReadScheme(const uint8_t *bytes, size_t length, SkinScheme *scheme);

// The menu-wall sides in the order of the registry's rectangle.
enum { WALL_LEFT, WALL_TOP, WALL_RIGHT, WALL_BOTTOM };

struct SkinDescription {
    uint16_t images[SKIN_IMAGE_COUNT][SKIN_IMAGE_UNITS]; // empty: no picture in the slot
    int32_t mwStretch, backWidth, plugInDX, plugInDY;
    int32_t menuWall[4];
};

// The description's lines: ended by CR, an LF after the CR skipped, at most SKIN_LINE_MAX.
// Calls line for each with its bytes (without the ending).
typedef void (*SkinLineSink)(void *context, const char *line, size_t length);
void SkinSplitLines(const char *text, size_t length, SkinLineSink line, void *context);

// Applies one converted line ("Name: value") to the description; lines without a colon and
// unknown names change nothing. 1 when the line set something.
int SkinApplyLine(const uint16_t *line, size_t units, SkinDescription *description);

// The record bodies of the button file: where the strings start in each layout, the string
// table, length recomputation, the earlier colour layout, and building records.
#include "btnrecord.h"
#include <string.h>
#include <wchar.h>

static const wchar_t *UnitsAt(const ButtonRecord *rec, uint32_t at) {
    return (const wchar_t *)(rec->bytes + at);
}

// Kind 4 and folders with an image of their own are in the long form.
uint32_t BtnStringsAt(const ButtonNode *node, int colour) {
    int longForm = node->link == BTN_KIND_PROGRAM ||
                   (BtnIsFolder(node) && node->length > BTN_LONG_FOLDER_LENGTH);
    if (!longForm)
        return BTN_STRINGS_SHORT;
    return colour ? BTN_STRINGS_COLOUR : BTN_STRINGS_GREY;
}

// The buffer is cleared behind the record, so every string ends inside it.
void BtnStringTable(const ButtonRecord *rec, int colour, const wchar_t *strings[4]) {
    uint32_t at = BtnStringsAt(&rec->node, colour);
    for (int i = 0; i < 4; i++) {
        strings[i] = UnitsAt(rec, at);
        while (at + 2 <= BTN_RECORD_BUFFER - 2 && *UnitsAt(rec, at) != 0)
            at += 2;
        at += 2;
        if (at > BTN_RECORD_BUFFER - 2)
            at = BTN_RECORD_BUFFER - 2; // the last unit of the buffer is always 0
    }
}

uint32_t BtnRecomputeLength(const ButtonRecord *rec, int colour) {
    const wchar_t *s[4];
    BtnStringTable(rec, colour, s);
    const uint8_t *end = (const uint8_t *)(s[3] + wcslen(s[3]) + 1);
    uint32_t length = (uint32_t)(end - rec->bytes);
    return length > BTN_MAX_RECORD ? BTN_MAX_RECORD : length;
}

// An earlier colour layout kept the strings at 2108, where the mask is now: four ASCII
// strings there that end exactly at the record's length are moved behind the mask.
int BtnConvertEarlierLayout(ButtonRecord *rec) {
    uint32_t length = rec->node.length;
    if (BtnStringsAt(&rec->node, 1) != BTN_STRINGS_COLOUR || length <= BTN_STRINGS_EARLIER ||
        length > BTN_MAX_RECORD)
        return 0;
    uint32_t at = BTN_STRINGS_EARLIER;
    for (int i = 0; i < 4; i++) {
        for (;;) {
            if (at + 2 > length)
                return 0;
            uint16_t unit = *(const uint16_t *)(rec->bytes + at);
            at += 2;
            if (unit == 0)
                break;
            if (unit >= 128)
                return 0;
        }
    }
    if (at != length)
        return 0;
    uint32_t size = length - BTN_STRINGS_EARLIER;
    if (BTN_STRINGS_COLOUR + size > BTN_MAX_RECORD)
        return 0;
    memmove(rec->bytes + BTN_STRINGS_COLOUR, rec->bytes + BTN_STRINGS_EARLIER, size);
    memset(rec->bytes + BTN_COLOUR_MASK_AT, 0, BTN_MASK_SIZE);
    memset(rec->bytes + BTN_STRINGS_COLOUR + size, 0,
           BTN_RECORD_BUFFER - BTN_STRINGS_COLOUR - size);
    return 1;
}

int BtnMarker(const ButtonRecord *rec) {
    if (!BtnIsFolder(&rec->node) || rec->node.length > BTN_LONG_FOLDER_LENGTH)
        return 0;
    uint16_t unit = *(const uint16_t *)(rec->bytes + BTN_MARKER_AT);
    return unit == BTN_MARKER_RECYCLE || unit == BTN_MARKER_CTLPNL ? unit : 0;
}

// The bytes a string takes in a record, its terminator included.
static uint32_t StringBytes(const wchar_t *s, uint32_t max) {
    uint32_t n = 0;
    while (n < max && s[n] != 0)
        n++;
    return n * 2 + 2;
}

// Copies at most max units of s and its terminator to at; returns the offset behind it.
static uint32_t PutString(ButtonRecord *rec, uint32_t at, const wchar_t *s, uint32_t max) {
    uint32_t bytes = StringBytes(s, max);
    memcpy(rec->bytes + at, s, bytes - 2);
    memset(rec->bytes + at + bytes - 2, 0, 2);
    return at + bytes;
}

void BtnBuildShort(ButtonRecord *rec, uint32_t link, const wchar_t *name) {
    memset(rec, 0, sizeof(*rec));
    rec->node.link = link;
    uint32_t at = BTN_STRINGS_SHORT + 6; // three empty strings
    rec->node.length = PutString(rec, at, name, BTN_NAME_CHARS);
}

// A folder without an image of its own is written in the short form only while that stays
// within 404 bytes: a longer one would be read as the long form, its strings lost.
int BtnDescriptorIsShort(const ButtonDescriptor *d) {
    if (d->path[0] != L'<' || d->ownImage)
        return 0;
    uint32_t length = BTN_STRINGS_SHORT + StringBytes(d->path, BTN_PATH_CHARS) +
                      StringBytes(d->reserved, BTN_RESERVED_CHARS) +
                      StringBytes(d->params, BTN_PARAMS_CHARS) +
                      StringBytes(d->name, BTN_NAME_CHARS);
    return length <= BTN_LONG_FOLDER_LENGTH;
}

void BtnBuildFromDescriptor(ButtonRecord *rec, const ButtonDescriptor *d, int colour) {
    memset(rec, 0, sizeof(*rec));
    int folder = d->path[0] == L'<';
    uint32_t folderLink = d->kind > BTN_MAX_KIND ? d->kind : 0;
    uint32_t at = BTN_STRINGS_SHORT;
    if (BtnDescriptorIsShort(d)) {
        rec->node.link = folderLink;
    } else {
        rec->node.link = folder ? folderLink : BTN_KIND_PROGRAM;
        if (colour) {
            memcpy(rec->bytes + BTN_COLOUR_IMAGE_AT, d->image, BTN_COLOUR_IMAGE_SIZE);
            memcpy(rec->bytes + BTN_COLOUR_MASK_AT, d->mask, BTN_MASK_SIZE);
            at = BTN_STRINGS_COLOUR;
        } else {
            memcpy(rec->bytes + BTN_GREY_IMAGE_AT, d->image, BTN_GREY_IMAGE_SIZE);
            memcpy(rec->bytes + BTN_GREY_MASK_AT, d->mask, BTN_MASK_SIZE);
            at = BTN_STRINGS_GREY;
        }
    }
    at = PutString(rec, at, d->path, BTN_PATH_CHARS);
    at = PutString(rec, at, d->reserved, BTN_RESERVED_CHARS);
    at = PutString(rec, at, d->params, BTN_PARAMS_CHARS);
    at = PutString(rec, at, d->name, BTN_NAME_CHARS);
    rec->node.length = at;
}

// The selection list's records, written into and read from one growing block.
#include "unzipsellist.h"
#include <stdlib.h>
#include <string.h>

// Builds the list by appending records to a reallocated buffer, then hands it over closed by a
// zero size. Numbers are stored byte by byte, lowest first. Readers step on by the stored size and
// must stop at 0, as the ending record has no other fields.
static void Put32(uint8_t *p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = (uint8_t)(v >> (8 * i));
}

static uint32_t Get32(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

static int Reserve(SelectionBuffer *buffer, size_t bytes) {
    if (buffer->used + bytes <= buffer->room)
        return 1;
    size_t room = buffer->room ? buffer->room : 1024;
    while (room < buffer->used + bytes)
        room *= 2;
    // If this fails, the old block and its records stay valid.
    uint8_t *data = (uint8_t *)realloc(buffer->data, room);
    if (!data)
        return 0;
    buffer->data = data;
    buffer->room = room;
    return 1;
}

int SelectionAppend(SelectionBuffer *buffer, uint32_t itemData, int folder, const uint16_t *name) {
    size_t length = 0;
    while (name[length])
        length++;
    // Header 10, name and NUL 2 * length + 2, rounded up to 4: three characters need 18 bytes and
    // take 20.
    size_t size = (2 * length + 15) / 4 * 4;
    if (!Reserve(buffer, size))
        return 0;
    uint8_t *r = buffer->data + buffer->used;
    // The zeros supply the name's NUL, the padding and the flag's high byte.
    memset(r, 0, size);
    Put32(r, (uint32_t)size);
    Put32(r + 4, itemData);
    r[8] = folder ? 1 : 0;
    memcpy(r + SELECTION_HEADER_BYTES, name, 2 * length);
    buffer->used += size;
    return 1;
}

// Takes an offset, since an append may move the block; a file's record keeps its 0.
void SelectionMarkEmptyFolder(SelectionBuffer *buffer, size_t offset) {
    if (offset + SELECTION_HEADER_BYTES <= buffer->used && buffer->data[offset + 8])
        buffer->data[offset + 8] = 2;
}

uint8_t *SelectionFinish(SelectionBuffer *buffer) {
    // On failure the records are freed too, leaving the caller nothing to release.
    if (!Reserve(buffer, 4)) {
        SelectionFree(buffer);
        return NULL;
    }
    Put32(buffer->data + buffer->used, 0);
    uint8_t *block = buffer->data;
    memset(buffer, 0, sizeof(*buffer));
    return block;
}

void SelectionFree(SelectionBuffer *buffer) {
    free(buffer->data);
    memset(buffer, 0, sizeof(*buffer));
}

uint32_t SelectionRecordSize(const uint8_t *record) {
    return Get32(record);
}

int SelectionRecordIsFolder(const uint8_t *record) {
    return record[8] != 0;
}

int SelectionRecordIsEmptyFolder(const uint8_t *record) {
    return record[8] == 2;
}

const uint16_t *SelectionRecordName(const uint8_t *record) {
    return (const uint16_t *)(record + SELECTION_HEADER_BYTES);
}

const uint8_t *SelectionNextRecord(const uint8_t *record) {
    return record + Get32(record);
}

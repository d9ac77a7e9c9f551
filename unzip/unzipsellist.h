// The selection list: one packed block of records, each a u32 size in bytes (10 bytes of
// header and the name with its NUL, padded to 4), the u32 item data, a u16 folder flag (1 a
// folder, 2 a folder with nothing below it) and
// the UTF-16 name relative to the folder the selection was taken in; a record of size 0 ends
// the block. Plain code without windows.h.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define SELECTION_HEADER_BYTES 10

struct SelectionBuffer {
    uint8_t *data;
    size_t used, room;
};

// Appends one record; 0 (and nothing appended) when memory ran out.
int SelectionAppend(SelectionBuffer *buffer, uint32_t itemData, int folder, const uint16_t *name);
// Marks the folder record at offset (a place in buffer->data) as one the archive holds nothing
// below: such a folder is made even though no file is extracted into it.
void SelectionMarkEmptyFolder(SelectionBuffer *buffer, size_t offset);
// Appends the ending record and hands the block over (the buffer is empty afterwards): null
// when memory ran out.
uint8_t *SelectionFinish(SelectionBuffer *buffer);
void SelectionFree(SelectionBuffer *buffer);

// Reading a finished block: the record's size (0 at the end), its fields, the next record.
uint32_t SelectionRecordSize(const uint8_t *record);
int SelectionRecordIsFolder(const uint8_t *record);
int SelectionRecordIsEmptyFolder(const uint8_t *record);
const uint16_t *SelectionRecordName(const uint8_t *record);
const uint8_t *SelectionNextRecord(const uint8_t *record);

// The record buffer: one growable block of length-prefixed records (a 32-bit byte length,
// then the bytes, the next record at the next multiple of 4). Names, entry records, sort
// indexes, child lists and result lists are all kept in such buffers. No windows.h here.
#pragma once
#include <stddef.h>
#include <stdint.h>

#define RECBUF_START_BYTES 1024u
#define RECBUF_GROWTH 1024u
#define RECBUF_NONE 0xFFFFFFFFu

struct RecBuf {
    unsigned char *data;
    uint32_t used;     // bytes in use
    uint32_t capacity; // bytes allocated
    uint32_t count;    // records appended
};

void RecInit(RecBuf *b);
void RecFree(RecBuf *b);
// Appends a record of len bytes (data may be null for zeroes): the record's byte offset, or
// RECBUF_NONE when the buffer could not grow (nothing is added then).
uint32_t RecAppend(RecBuf *b, const void *data, uint32_t len);
// Appends a NUL-terminated UTF-16 string with its terminator.
uint32_t RecAppendText(RecBuf *b, const wchar_t *text);
// The bytes of the record at a byte offset (null when the offset is not a record's).
void *RecAt(const RecBuf *b, uint32_t offset);
uint32_t RecLength(const RecBuf *b, uint32_t offset);
// The record after the one at offset (RECBUF_NONE past the last).
uint32_t RecNext(const RecBuf *b, uint32_t offset);
// Records of one fixed size: record k lies at k * (4 + size rounded up to 4).
void *RecFixed(const RecBuf *b, uint32_t k, uint32_t size);

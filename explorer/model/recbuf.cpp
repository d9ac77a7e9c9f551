// The growable record buffer.
#include "recbuf.h"
#include <stdlib.h>
#include <string.h>

// Stores records one after another in a single block that grows with realloc. RecAppend returns a
// byte offset, which stays good when the block moves, while pointers from RecAt and RecFixed last
// only until the next append. Records of mixed length are walked with RecNext; RecFixed computes a
// position directly and needs a buffer whose records all have the same size.
static uint32_t Padded(uint32_t len) {
    return (len + 3u) & ~3u;
}

void RecInit(RecBuf *b) {
    memset(b, 0, sizeof(*b));
}

void RecFree(RecBuf *b) {
    free(b->data);
    RecInit(b);
}

// Makes room for need more bytes: the first block is 1024 bytes, later ones the next multiple
// of 1024 that holds the new record.
static int Reserve(RecBuf *b, uint32_t need) {
    // Written as a subtraction so that the sum below cannot wrap.
    if (need > 0x7FFFFFFFu - b->used)
        return 0;
    uint32_t want = b->used + need;
    if (want <= b->capacity)
        return 1;
    uint32_t size = b->capacity ? b->capacity : RECBUF_START_BYTES;
    // With 1020 bytes used and 12 needed, 1032 is rounded up to 2048.
    if (size < want)
        size = (want + RECBUF_GROWTH - 1) / RECBUF_GROWTH * RECBUF_GROWTH;
    unsigned char *grown = (unsigned char *)realloc(b->data, size);
    // A failed realloc leaves the old block in place, so the existing records stay readable.
    if (!grown)
        return 0;
    b->data = grown;
    b->capacity = size;
    return 1;
}

uint32_t RecAppend(RecBuf *b, const void *data, uint32_t len) {
    if (len > 0x7FFFFFF0u || !Reserve(b, 4 + Padded(len)))
        return RECBUF_NONE;
    uint32_t at = b->used;
    memcpy(b->data + at, &len, 4);
    if (data)
        memcpy(b->data + at + 4, data, len);
    else
        memset(b->data + at + 4, 0, len);
    // A 6-byte record takes 12 bytes: 4 for the length, 6 of data and 2 zero bytes.
    memset(b->data + at + 4 + len, 0, Padded(len) - len);
    b->used += 4 + Padded(len);
    b->count++;
    return at;
}

uint32_t RecAppendText(RecBuf *b, const wchar_t *text) {
    size_t n = wcslen(text) + 1;
    if (n > 0x100000)
        return RECBUF_NONE;
    return RecAppend(b, text, (uint32_t)(n * sizeof(wchar_t)));
}

void *RecAt(const RecBuf *b, uint32_t offset) {
    if (offset == RECBUF_NONE || offset + 4 > b->used)
        return 0;
    return b->data + offset + 4;
}

uint32_t RecLength(const RecBuf *b, uint32_t offset) {
    if (offset == RECBUF_NONE || offset + 4 > b->used)
        return 0;
    uint32_t len;
    memcpy(&len, b->data + offset, 4);
    return len;
}

uint32_t RecNext(const RecBuf *b, uint32_t offset) {
    if (offset == RECBUF_NONE || offset + 4 > b->used)
        return RECBUF_NONE;
    uint32_t next = offset + 4 + Padded(RecLength(b, offset));
    return next < b->used ? next : RECBUF_NONE;
}

void *RecFixed(const RecBuf *b, uint32_t k, uint32_t size) {
    // For 4-byte records, number 3 starts at 24 and its data at 28; 64-bit arithmetic keeps a
    // large k from wrapping.
    uint64_t at = (uint64_t)k * (4 + Padded(size));
    if (at + 4 + size > b->used)
        return 0;
    return b->data + at + 4;
}

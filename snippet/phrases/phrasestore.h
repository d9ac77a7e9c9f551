// The phrase file as a sequence of records: a positioned file interface, the walk through the
// records with its growing read buffer, and the changes (append, delete, re-parent) that keep
// the file whole. No windows.h: the device's file (phrasedisk.h) is one implementation.
#pragma once
#include "phraseformat.h"

enum {
    PHRASE_BUFFER_START = 4096, // the read buffer's first size; it only grows
    PHRASE_BUFFER_STEP = 1024,  // a grown buffer is a multiple of this
    PHRASE_MOVE_CHUNK = 4096,   // bytes moved at a time when a record is deleted
};

// Positioned reads and writes of one open file.
struct PhraseIo {
    virtual ~PhraseIo() {}
    // Reads up to n bytes at offset at; the number read (0 at or past the end).
    virtual uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) = 0;
    // Writes n bytes at offset at; 1 when every byte was written.
    virtual int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) = 0;
    virtual uint32_t Length() = 0;
    // Cuts the file (or lengthens it) to length bytes; 1 on success.
    virtual int SetLength(uint32_t length) = 0;
};

// A window into the file: the bytes read from offset start.
struct PhraseReader {
    PhraseIo *io;
    uint32_t *bufferSize; // the size every buffer of the process starts with
    uint8_t *data;
    uint32_t have;
    uint32_t start;
};

enum PhraseRefill {
    PHRASE_REFILL_DAMAGED = -1, // a length below 4, a record past the end, or a failed read
    PHRASE_REFILL_END = 0,
    PHRASE_REFILL_RECORD = 1, // a whole record lies at the start of data
};

// A fresh zeroed buffer of the current size; 0 when it cannot be had.
int PhraseReaderOpen(PhraseReader *reader, PhraseIo *io, uint32_t *bufferSize);
void PhraseReaderClose(PhraseReader *reader);
// Reads from offset; a record longer than the buffer grows it (a multiple of 1024 bytes).
int PhraseReaderRefill(PhraseReader *reader, uint32_t offset, PhraseHeader *header);

// One record met by the walk; record points at its length bytes.
struct PhraseVisit {
    uint32_t offset;
    PhraseHeader header;
    const uint8_t *record;
};
// Returns 0 to stop the walk.
typedef int (*PhraseVisitor)(void *context, const PhraseVisit *visit);

enum PhraseWalkEnd {
    PHRASE_WALK_DAMAGED = -1, // stopped at a damaged record or a failed read
    PHRASE_WALK_STOPPED = 0,  // the visitor stopped it
    PHRASE_WALK_DONE = 1,     // every record up to the end was visited
};
int PhraseWalk(PhraseIo *io, uint32_t *bufferSize, PhraseVisitor visitor, void *context);

// A record read whole into memory of its own.
struct PhraseRecord {
    uint32_t offset;
    PhraseHeader header;
    uint8_t *bytes;
};
// Reads the record that begins at offset, found by walking the records (so an offset in the
// middle of a record is refused); 1 when found.
int PhraseReadRecord(PhraseIo *io, uint32_t *bufferSize, uint32_t offset, PhraseRecord *record);
void PhraseFreeRecord(PhraseRecord *record);
// 1 when the record at offset is still the same as record (its parent aside).
int PhraseSameRecord(PhraseIo *io, uint32_t *bufferSize, const PhraseRecord *record);

// 1 when a walk reads the file record by record to its very end. Only such a file is
// changed: behind a damaged record a new one could never be reached.
int PhraseFileWhole(PhraseIo *io, uint32_t *bufferSize);
// The length a walk reads whole: where the last record it can read ends. 1 when that is the
// file's very end, 0 when the file is damaged behind it (or a read failed).
int PhraseWholeLength(PhraseIo *io, uint32_t *bufferSize, uint32_t *length);
// Cuts a damaged file at the end of its last whole record; 1 when the file is whole afterwards.
int PhraseCutAtLastWhole(PhraseIo *io, uint32_t *bufferSize);

// Appends a record to a whole file and reads it back by walking to it; when that fails the
// file is cut back to its old length. The new record's offset goes to offset. 1 on success.
int PhraseAppend(PhraseIo *io, uint32_t *bufferSize, const uint8_t *record, uint32_t length,
                 uint32_t *offset);
// Moves every byte behind the record down over it and cuts the file; 1 on success.
int PhraseDeleteRecord(PhraseIo *io, uint32_t offset, uint32_t length);
// Rewrites the record's four header bytes with a new parent; 1 on success.
int PhraseSetParent(PhraseIo *io, uint32_t offset, PhraseHeader header, uint8_t parent);

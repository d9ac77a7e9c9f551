// Walking the phrase file record by record through a read buffer that grows for long
// records, and the changes that append, delete and re-parent records.
#include "phrasestore.h"
#include <stdlib.h>
#include <string.h>

// Reads a file of records that each state their own length, and changes it by appending, deleting
// and re-parenting. PhraseWalk drives the reading: a refill brings a whole record to the start of
// the buffer, and the records behind it are taken from the same buffer as long as they are
// complete. PhraseReadRecord is such a walk with VisitFind as visitor, and PhraseSameRecord builds
// on it. The caller's buffer size is shared, so growth for one long record benefits later readers.
// The changing functions go straight to PhraseIo and rely on offsets and lengths found beforehand.
int PhraseReaderOpen(PhraseReader *reader, PhraseIo *io, uint32_t *bufferSize) {
    reader->io = io;
    reader->bufferSize = bufferSize;
    reader->have = 0;
    reader->start = 0;
    if (*bufferSize < PHRASE_BUFFER_START)
        *bufferSize = PHRASE_BUFFER_START;
    reader->data = (uint8_t *)calloc(1, *bufferSize);
    return reader->data != NULL;
}

void PhraseReaderClose(PhraseReader *reader) {
    free(reader->data);
    reader->data = NULL;
    reader->have = 0;
}

// A buffer large enough for a record of length bytes, replacing the smaller one.
static int GrowBuffer(PhraseReader *reader, uint32_t length) {
    // Rounds up to whole steps: 5000 becomes (5000 + 1023) / 1024 = 5 steps, or 5120 bytes.
    uint32_t grown = (length + PHRASE_BUFFER_STEP - 1) / PHRASE_BUFFER_STEP * PHRASE_BUFFER_STEP;
    // The new buffer is had before the old one goes, so a failure leaves the reader with valid
    // data. Nothing is copied, as the refill reads the record again.
    uint8_t *data = (uint8_t *)calloc(1, grown);
    if (!data)
        return 0;
    free(reader->data);
    reader->data = data;
    *reader->bufferSize = grown;
    return 1;
}

int PhraseReaderRefill(PhraseReader *reader, uint32_t offset, PhraseHeader *header) {
    reader->start = offset;
    reader->have = reader->io->ReadAt(offset, reader->data, *reader->bufferSize);
    if (!reader->have)
        return PHRASE_REFILL_END;
    if (!PhraseParseHeader(reader->data, reader->have, header))
        return PHRASE_REFILL_DAMAGED;
    // Growing helps only when the buffer was the limit. If the record would have fitted and bytes
    // are still missing, the file ends too early and the last test reports damage.
    if (header->length > reader->have && header->length > *reader->bufferSize) {
        if (!GrowBuffer(reader, header->length))
            return PHRASE_REFILL_DAMAGED;
        reader->have = reader->io->ReadAt(offset, reader->data, *reader->bufferSize);
    }
    return header->length <= reader->have ? PHRASE_REFILL_RECORD : PHRASE_REFILL_DAMAGED;
}

// The next record when its header and all its bytes are already in the buffer.
static int NextInBuffer(const PhraseReader *reader, uint32_t pos, PhraseHeader *header) {
    // Keeps the unsigned subtraction below from wrapping around.
    if (pos > reader->have)
        return 0;
    return PhraseParseHeader(reader->data + pos, reader->have - pos, header) &&
           header->length <= reader->have - pos;
}

int PhraseWalk(PhraseIo *io, uint32_t *bufferSize, PhraseVisitor visitor, void *context) {
    PhraseReader reader;
    // Failure to get a buffer is reported like damage; the two can't be told apart by the result.
    if (!PhraseReaderOpen(&reader, io, bufferSize))
        return PHRASE_WALK_DAMAGED;
    int end = PHRASE_WALK_DONE;
    uint32_t offset = 0;
    PhraseHeader header;
    for (;;) {
        int got = PhraseReaderRefill(&reader, offset, &header);
        if (got != PHRASE_REFILL_RECORD) {
            end = got == PHRASE_REFILL_END ? PHRASE_WALK_DONE : PHRASE_WALK_DAMAGED;
            break;
        }
        uint32_t pos = 0;
        do {
            // The record pointer leads into the read buffer and holds only during the visitor's
            // call, since the next refill overwrites or replaces the buffer.
            PhraseVisit visit = {offset, header, reader.data + pos};
            if (!visitor(context, &visit)) {
                PhraseReaderClose(&reader);
                return PHRASE_WALK_STOPPED;
            }
            pos += header.length;
            // With records of 1500 bytes and a buffer of 4096, two are visited from the first
            // read. The third is cut off at the buffer's end, so the next refill starts at its
            // offset, 3000.
            offset += header.length;
        } while (NextInBuffer(&reader, pos, &header));
    }
    PhraseReaderClose(&reader);
    return end;
}

struct FindRecord {
    PhraseRecord *record;
    int found;
};

static int VisitFind(void *context, const PhraseVisit *visit) {
    FindRecord *find = (FindRecord *)context;
    // Offsets rise along the walk. With records at 0, 40 and 80, a search for 50 passes two and
    // stops at 80 with nothing found.
    if (visit->offset < find->record->offset)
        return 1;
    if (visit->offset == find->record->offset) {
        find->record->bytes = (uint8_t *)malloc(visit->header.length);
        if (find->record->bytes) {
            memcpy(find->record->bytes, visit->record, visit->header.length);
            find->record->header = visit->header;
            find->found = 1;
        }
    }
    return 0;
}

int PhraseReadRecord(PhraseIo *io, uint32_t *bufferSize, uint32_t offset, PhraseRecord *record) {
    record->offset = offset;
    // Set before the walk, so that PhraseFreeRecord can also take a record that was not found.
    record->bytes = NULL;
    FindRecord find = {record, 0};
    PhraseWalk(io, bufferSize, VisitFind, &find);
    return find.found;
}

void PhraseFreeRecord(PhraseRecord *record) {
    free(record->bytes);
    record->bytes = NULL;
}

int PhraseSameRecord(PhraseIo *io, uint32_t *bufferSize, const PhraseRecord *record) {
    PhraseRecord now;
    if (!PhraseReadRecord(io, bufferSize, record->offset, &now))
        return 0;
    // Equal lengths are required first, so the compare stays inside both records. It starts at
    // byte 1 because byte 0 is the parent, and a length of at least 4 keeps the subtraction above
    // zero.
    int same = now.header.length == record->header.length &&
               memcmp(now.bytes + 1, record->bytes + 1, now.header.length - 1) == 0;
    PhraseFreeRecord(&now);
    return same;
}

static int VisitAll(void *context, const PhraseVisit *visit) {
    *(uint32_t *)context = visit->offset + visit->header.length;
    return 1;
}

int PhraseWholeLength(PhraseIo *io, uint32_t *bufferSize, uint32_t *length) {
    *length = 0;
    return PhraseWalk(io, bufferSize, VisitAll, length) == PHRASE_WALK_DONE;
}

int PhraseFileWhole(PhraseIo *io, uint32_t *bufferSize) {
    uint32_t length;
    return PhraseWholeLength(io, bufferSize, &length);
}

// 1 when the bytes at offset really are damage: too few for a header, a length below 4, or a
// record reaching beyond the file's end (so a walk that stopped at a failed read cuts nothing).
static int DamagedAt(PhraseIo *io, uint32_t offset) {
    uint32_t size = io->Length();
    if (offset >= size)
        return 0;
    uint8_t bytes[PHRASE_HEADER_SIZE];
    uint32_t n = size - offset < PHRASE_HEADER_SIZE ? size - offset : PHRASE_HEADER_SIZE;
    if (io->ReadAt(offset, bytes, n) != n)
        return 0;
    PhraseHeader header;
    return !PhraseParseHeader(bytes, n, &header) || header.length > size - offset;
}

int PhraseCutAtLastWhole(PhraseIo *io, uint32_t *bufferSize) {
    uint32_t length;
    if (PhraseWholeLength(io, bufferSize, &length))
        return 1;
    return DamagedAt(io, length) && io->SetLength(length) && PhraseFileWhole(io, bufferSize);
}

// 1 when the walk reaches a record at offset that holds exactly these bytes.
static int WalksTo(PhraseIo *io, uint32_t *bufferSize, uint32_t offset, const uint8_t *bytes,
                   uint32_t length) {
    PhraseRecord back;
    if (!PhraseReadRecord(io, bufferSize, offset, &back))
        return 0;
    int same = back.header.length == length && memcmp(back.bytes, bytes, length) == 0;
    PhraseFreeRecord(&back);
    return same;
}

int PhraseAppend(PhraseIo *io, uint32_t *bufferSize, const uint8_t *record, uint32_t length,
                 uint32_t *offset) {
    if (!PhraseFileWhole(io, bufferSize))
        return 0;
    uint32_t old = io->Length();
    if (length > 0xFFFFFFFFu - old)
        return 0;
    if (io->WriteAt(old, record, length) && WalksTo(io, bufferSize, old, record, length)) {
        *offset = old;
        return 1;
    }
    io->SetLength(old);
    return 0;
}

int PhraseDeleteRecord(PhraseIo *io, uint32_t offset, uint32_t length) {
    uint32_t size = io->Length();
    if (!length || offset > size || length > size - offset)
        return 0;
    uint8_t *chunk = (uint8_t *)malloc(PHRASE_MOVE_CHUNK);
    if (!chunk)
        return 0;
    uint32_t from = offset + length, to = offset;
    int ok = 1;
    // Works from front to back, so each chunk is read before anything is written over it. Deleting
    // 100 bytes at 200 from a file of 1000 moves bytes 300 to 999 down to 200 and cuts the file to
    // 900. For the last record the loop doesn't run at all.
    while (ok && from < size) {
        uint32_t n = size - from < PHRASE_MOVE_CHUNK ? size - from : PHRASE_MOVE_CHUNK;
        ok = io->ReadAt(from, chunk, n) == n && io->WriteAt(to, chunk, n);
        from += n;
        to += n;
    }
    free(chunk);
    // The cut comes only after every chunk has moved; before that, the end of the file still holds
    // needed bytes.
    return ok && io->SetLength(size - length);
}

int PhraseSetParent(PhraseIo *io, uint32_t offset, PhraseHeader header, uint8_t parent) {
    uint8_t bytes[PHRASE_HEADER_SIZE];
    // The folder number and length are written back as given, so header must be the record's
    // present one; a wrong length would lead later walks astray.
    header.parent = parent;
    PhrasePutHeader(&header, bytes);
    return io->WriteAt(offset, bytes, PHRASE_HEADER_SIZE);
}

// Reading and writing whole archives over byte sources and sinks: the central directory of an
// archive being read, a member's data inflated and checked against its CRC, and an archive
// being written member by member (stored or deflated, with a data descriptor when a member
// is too large to hold in memory) followed by its central directory.
#pragma once
#include "zipformat.h"

#define ZIP_IO_BLOCK 4096       // compressed bytes read from the archive at a time
#define ZIP_WHOLE_LIMIT 0x10000 // members up to this size are written with known sizes

// Where an archive's bytes come from: readAt fills buf with n bytes at offset, or fails (0).
struct ZipSource {
    void *context;
    int (*readAt)(void *context, uint32_t offset, void *buf, uint32_t n);
    uint32_t size;
};

// Where an archive's bytes go: write appends n bytes, or fails (0).
struct ZipSink {
    void *context;
    int (*write)(void *context, const void *buf, uint32_t n);
};

// An archive opened for reading: its central directory and members.
struct ZipReader {
    ZipSource source;
    ZipEnd end;
    uint8_t *central; // end.centralSize bytes, the names point into it
    ZipEntry *entries;
};

int ZipReaderOpen(ZipReader *reader, const ZipSource *source);
void ZipReaderClose(ZipReader *reader);
const uint8_t *ZipEntryName(const ZipReader *reader, uint32_t index);

struct ZipInflate; // zlib's state, kept out of this header

// One member being read, in order from its start.
struct ZipMemberReader {
    const ZipReader *reader;
    ZipEntry entry;
    uint32_t dataStart;  // of the compressed data in the source
    uint32_t consumed;   // compressed bytes taken so far
    uint32_t produced;   // bytes handed out so far
    uint32_t crc;        // of the bytes handed out
    int finished;        // every byte handed out and checked
    int failed;          // damaged data or a CRC that does not match: every read fails
    ZipInflate *inflate; // deflated members only
};

// Opens member index: 1 when its local header is sound and its method is stored or deflated
// and it is not encrypted.
int ZipMemberOpen(ZipMemberReader *member, const ZipReader *reader, uint32_t index);
// Reads up to n bytes into buf; *got is 0 at the end. 0 when the data is damaged, is longer
// or shorter than the directory says, or its CRC does not match.
int ZipMemberRead(ZipMemberReader *member, void *buf, uint32_t n, uint32_t *got);
void ZipMemberClose(ZipMemberReader *member);

struct ZipDeflate;

// An archive being written. Members are written one at a time.
struct ZipWriter {
    ZipSink sink;
    uint32_t offset;  // bytes written so far
    uint8_t *central; // central directory entries collected so far
    uint32_t centralSize, centralRoom;
    uint32_t entries;
    int failed; // the sink failed or a limit was reached: nothing more is written
    // The member being written.
    int inMember;
    ZipEntry entry;
    uint8_t name[ZIP_MAX_NAME];
    uint8_t *held; // its first bytes, while it may still be written whole
    uint32_t heldSize;
    int streaming; // its local header is out; data goes through deflate
    ZipDeflate *deflate;
};

void ZipWriterStart(ZipWriter *writer, const ZipSink *sink);
// Begins a member (a folder when the name ends in "/", which takes no data). The name is in
// the file's form: "/" separators, UTF-8 when utf8 is set.
int ZipWriterBegin(ZipWriter *writer, const uint8_t *name, uint16_t nameLength, int utf8,
                   uint16_t dosTime, uint16_t dosDate);
int ZipWriterWrite(ZipWriter *writer, const void *data, uint32_t n);
int ZipWriterEnd(ZipWriter *writer);
// Ends an open member, writes the central directory and the end record: 1 when the whole
// archive was written. Frees the writer's memory either way.
int ZipWriterFinish(ZipWriter *writer);

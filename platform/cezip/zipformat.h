// The zip container's byte records: local headers, data descriptors, central directory
// entries and the end record, read from and written to buffers, and the CRC-32 the members
// carry. Archives of up to 4 GiB and 65535 members (no zip64, no spanning, no encryption).
#pragma once
#include <stddef.h>
#include <stdint.h>

// Limits of the format as this library handles it.
#define ZIP_LOCAL_SIZE 30      // fixed part of a local header
#define ZIP_CENTRAL_SIZE 46    // fixed part of a central directory entry
#define ZIP_END_SIZE 22        // fixed part of the end record
#define ZIP_DESCRIPTOR_SIZE 16 // data descriptor with its signature
#define ZIP_MAX_COMMENT 65535  // the end record's comment
// A zip64 end record (without extensible data) and its locator, which some writers put
// between the central directory and the end record even when every value fits 32 bits.
#define ZIP64_END_SIZE 56
#define ZIP64_LOCATOR_SIZE 20
#define ZIP_END_SEARCH (ZIP64_END_SIZE + ZIP64_LOCATOR_SIZE + ZIP_END_SIZE + ZIP_MAX_COMMENT)
#define ZIP_MAX_ENTRIES 65535      // members one archive may hold
#define ZIP_MAX_NAME 1024          // bytes of a member name this library accepts
#define ZIP_MAX_CENTRAL 0x4000000  // bytes of central directory read into memory (64 MiB)
#define ZIP_MAX_OFFSET 0xFFFFFFFEu // last byte position a 32-bit archive can address

#define ZIP_SIG_LOCAL 0x04034b50u
#define ZIP_SIG_CENTRAL 0x02014b50u
#define ZIP_SIG_END 0x06054b50u
#define ZIP_SIG_DESCRIPTOR 0x08074b50u
#define ZIP_SIG_END64 0x06064b50u
#define ZIP_SIG_LOCATOR64 0x07064b50u

#define ZIP_METHOD_STORED 0
#define ZIP_METHOD_DEFLATED 8

#define ZIP_FLAG_ENCRYPTED 0x0001
#define ZIP_FLAG_DESCRIPTOR 0x0008 // sizes and CRC follow the data
#define ZIP_FLAG_UTF8 0x0800       // the name is UTF-8 (else code page 437)

#define ZIP_VERSION_NEEDED 20 // deflate and folders
// Made by version 2.0 of a Unix system: names are taken as they are (with the UTF-8 flag),
// not translated from a DOS code page, and the external attributes carry both the Unix mode
// (high word) and the DOS bits (low byte).
#define ZIP_VERSION_MADE 0x0314
#define ZIP_MODE_FILE 0100644u
#define ZIP_MODE_FOLDER 040755u

#define ZIP_ATTR_DIRECTORY 0x10 // DOS attribute bits of the external attributes
#define ZIP_ATTR_ARCHIVE 0x20

#define ZIP_EXTRA_TIMESTAMP 0x5455 // extended timestamp: UTC modification time

// One member as the central directory describes it.
struct ZipEntry {
    uint16_t madeBy;
    uint16_t flags;
    uint16_t method;
    uint16_t dosTime;
    uint16_t dosDate;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint32_t externalAttributes;
    uint32_t localOffset; // of the local header, from the start of the archive's data
    uint32_t nameOffset;  // of the name within the central directory buffer
    uint16_t nameLength;
    uint8_t hasUnixTime; // an extended timestamp carried the modification time
    uint32_t unixTime;   // seconds since 1970, UTC
};

// The end record, with the position of the archive's data found from it.
struct ZipEnd {
    uint32_t entries;
    uint32_t centralSize;
    uint32_t centralOffset; // as stored
    uint32_t centralStart;  // in the file: centralOffset + base
    uint32_t base;          // bytes before the archive's data (a prefix such as a loader)
    uint16_t commentLength;
};

// The parts of a local header a reader needs.
struct ZipLocal {
    uint16_t flags;
    uint16_t method;
    uint32_t headerLength; // fixed part, name and extra field: the data starts after it
};

uint32_t ZipCrc32(uint32_t crc, const void *data, size_t length);

uint16_t ZipGet16(const uint8_t *p);
uint32_t ZipGet32(const uint8_t *p);
void ZipPut16(uint8_t *p, uint16_t v);
void ZipPut32(uint8_t *p, uint32_t v);

// Reading. tail holds the last tailLength bytes of a file of fileSize bytes (at most
// ZIP_END_SEARCH are needed). 1 when a sound end record was found.
int ZipReadEnd(const uint8_t *tail, uint32_t tailLength, uint32_t fileSize, ZipEnd *end);
// Parses the central directory (central, end->centralSize bytes) into end->entries records.
// Every entry must lie inside the buffer and point before dataLimit (the central start).
int ZipReadCentral(const uint8_t *central, const ZipEnd *end, uint32_t dataLimit,
                   ZipEntry *entries);
// Parses the fixed part of a local header (ZIP_LOCAL_SIZE bytes).
int ZipReadLocal(const uint8_t *header, ZipLocal *local);

// Writing. Each returns the bytes written to out, which must have room for them.
uint32_t ZipWriteLocal(uint8_t *out, const ZipEntry *entry, const uint8_t *name);
uint32_t ZipWriteDescriptor(uint8_t *out, const ZipEntry *entry);
uint32_t ZipWriteCentral(uint8_t *out, const ZipEntry *entry, const uint8_t *name);
uint32_t ZipWriteEnd(uint8_t *out, uint32_t entries, uint32_t centralSize, uint32_t centralOffset);

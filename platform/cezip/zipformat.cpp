// The zip container's byte records, read and written side by side, and the members' CRC-32.
#include "zipformat.h"

// CRC-32 with the reflected polynomial 0xEDB88320, as every zip member carries it.
static uint32_t crcTable[256];
static int crcTableReady;

static void MakeCrcTable(void) {
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
    crcTableReady = 1;
}

uint32_t ZipCrc32(uint32_t crc, const void *data, size_t length) {
    if (!crcTableReady)
        MakeCrcTable();
    const uint8_t *p = (const uint8_t *)data;
    crc = ~crc;
    while (length--)
        crc = crcTable[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint16_t ZipGet16(const uint8_t *p) {
    return (uint16_t)(p[0] | (p[1] << 8));
}

uint32_t ZipGet32(const uint8_t *p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void ZipPut16(uint8_t *p, uint16_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void ZipPut32(uint8_t *p, uint32_t v) {
    ZipPut16(p, (uint16_t)v);
    ZipPut16(p + 2, (uint16_t)(v >> 16));
}

// A 64-bit field that must hold the 32-bit value the end record gives.
static int Same64(const uint8_t *p, uint32_t v) {
    return ZipGet32(p) == v && ZipGet32(p + 4) == 0;
}

// The zip64 end record and its locator in front of the end record at tail + at (one disk, no
// extensible data) must repeat the end record's values: the central directory then ends
// where the zip64 end record begins.
static int Zip64EndAgrees(const uint8_t *tail, uint32_t at, const ZipEnd *end) {
    if (at < ZIP64_LOCATOR_SIZE + ZIP64_END_SIZE)
        return 0;
    const uint8_t *locator = tail + at - ZIP64_LOCATOR_SIZE;
    const uint8_t *z = locator - ZIP64_END_SIZE;
    if (ZipGet32(locator + 4) != 0 || ZipGet32(locator + 16) != 1)
        return 0;
    return ZipGet32(z) == ZIP_SIG_END64 && Same64(z + 4, ZIP64_END_SIZE - 12) &&
           ZipGet32(z + 16) == 0 && ZipGet32(z + 20) == 0 && Same64(z + 24, end->entries) &&
           Same64(z + 32, end->entries) && Same64(z + 40, end->centralSize) &&
           Same64(z + 48, end->centralOffset);
}

// The end record is the last record of the file, followed only by its comment. The search
// runs backwards, so a comment that happens to hold the signature does not mislead it.
int ZipReadEnd(const uint8_t *tail, uint32_t tailLength, uint32_t fileSize, ZipEnd *end) {
    if (tailLength < ZIP_END_SIZE || tailLength > fileSize)
        return 0;
    uint32_t tailStart = fileSize - tailLength;
    for (uint32_t at = tailLength - ZIP_END_SIZE + 1; at-- > 0;) {
        const uint8_t *p = tail + at;
        if (ZipGet32(p) != ZIP_SIG_END)
            continue;
        uint16_t comment = ZipGet16(p + 20);
        if (at + ZIP_END_SIZE + comment > tailLength)
            continue;
        // One disk only: disk numbers 0, all entries on it.
        if (ZipGet16(p + 4) != 0 || ZipGet16(p + 6) != 0 || ZipGet16(p + 8) != ZipGet16(p + 10))
            return 0;
        uint32_t endPos = tailStart + at;
        end->entries = ZipGet16(p + 10);
        end->centralSize = ZipGet32(p + 12);
        end->centralOffset = ZipGet32(p + 16);
        end->commentLength = comment;
        // zip64 archives mark the fields they moved elsewhere with all ones. An entry count of
        // all ones is also what an archive of exactly 65,535 members holds: it stands as it is
        // unless a zip64 record follows (which must then agree).
        if (end->centralSize == 0xFFFFFFFFu || end->centralOffset == 0xFFFFFFFFu)
            return 0;
        uint32_t centralEnd = endPos;
        if (at >= ZIP64_LOCATOR_SIZE && ZipGet32(p - ZIP64_LOCATOR_SIZE) == ZIP_SIG_LOCATOR64) {
            if (!Zip64EndAgrees(tail, at, end))
                return 0;
            centralEnd = endPos - ZIP64_LOCATOR_SIZE - ZIP64_END_SIZE;
        }
        if (end->centralSize > centralEnd || end->centralOffset > centralEnd - end->centralSize)
            return 0;
        if (end->centralSize > ZIP_MAX_CENTRAL)
            return 0;
        end->centralStart = centralEnd - end->centralSize;
        end->base = end->centralStart - end->centralOffset;
        if ((uint64_t)end->entries * ZIP_CENTRAL_SIZE > end->centralSize)
            return 0;
        return 1;
    }
    return 0;
}

// The extended timestamp field: a flags byte, then the modification time when bit 0 is set.
static void ReadTimestamp(const uint8_t *extra, uint32_t length, ZipEntry *entry) {
    uint32_t at = 0;
    while (at + 4 <= length) {
        uint16_t id = ZipGet16(extra + at), size = ZipGet16(extra + at + 2);
        if (at + 4 + size > length)
            return;
        if (id == ZIP_EXTRA_TIMESTAMP && size >= 5 && (extra[at + 4] & 1)) {
            entry->hasUnixTime = 1;
            entry->unixTime = ZipGet32(extra + at + 5);
            return;
        }
        at += 4 + size;
    }
}

int ZipReadCentral(const uint8_t *central, const ZipEnd *end, uint32_t dataLimit,
                   ZipEntry *entries) {
    uint32_t at = 0, size = end->centralSize;
    for (uint32_t i = 0; i < end->entries; i++) {
        if (size - at < ZIP_CENTRAL_SIZE)
            return 0;
        const uint8_t *p = central + at;
        if (ZipGet32(p) != ZIP_SIG_CENTRAL)
            return 0;
        ZipEntry *e = &entries[i];
        e->madeBy = ZipGet16(p + 4);
        e->flags = ZipGet16(p + 8);
        e->method = ZipGet16(p + 10);
        e->dosTime = ZipGet16(p + 12);
        e->dosDate = ZipGet16(p + 14);
        e->crc = ZipGet32(p + 16);
        e->compressedSize = ZipGet32(p + 20);
        e->size = ZipGet32(p + 24);
        e->nameLength = ZipGet16(p + 28);
        uint32_t extra = ZipGet16(p + 30), comment = ZipGet16(p + 32);
        e->externalAttributes = ZipGet32(p + 38);
        e->localOffset = ZipGet32(p + 42);
        uint32_t length = ZIP_CENTRAL_SIZE + e->nameLength + extra + comment;
        if (length > size - at)
            return 0;
        if (ZipGet16(p + 34) != 0)
            return 0;
        // The member's header and data must lie before the central directory.
        if (e->localOffset > dataLimit - end->base ||
            dataLimit - end->base - e->localOffset < ZIP_LOCAL_SIZE + (uint32_t)e->nameLength ||
            e->compressedSize > dataLimit - end->base - e->localOffset)
            return 0;
        e->nameOffset = at + ZIP_CENTRAL_SIZE;
        e->hasUnixTime = 0;
        e->unixTime = 0;
        ReadTimestamp(p + ZIP_CENTRAL_SIZE + e->nameLength, extra, e);
        at += length;
    }
    return 1;
}

int ZipReadLocal(const uint8_t *header, ZipLocal *local) {
    if (ZipGet32(header) != ZIP_SIG_LOCAL)
        return 0;
    local->flags = ZipGet16(header + 6);
    local->method = ZipGet16(header + 8);
    local->headerLength = ZIP_LOCAL_SIZE + ZipGet16(header + 26) + ZipGet16(header + 28);
    return 1;
}

// Fields shared by the local header (from offset 4) and the central entry (from offset 6).
static void PutCommon(uint8_t *p, const ZipEntry *e) {
    ZipPut16(p, ZIP_VERSION_NEEDED);
    ZipPut16(p + 2, e->flags);
    ZipPut16(p + 4, e->method);
    ZipPut16(p + 6, e->dosTime);
    ZipPut16(p + 8, e->dosDate);
    ZipPut32(p + 10, e->crc);
    ZipPut32(p + 14, e->compressedSize);
    ZipPut32(p + 18, e->size);
    ZipPut16(p + 22, e->nameLength);
    ZipPut16(p + 24, 0); // no extra field
}

static void CopyBytes(uint8_t *to, const uint8_t *from, uint32_t n) {
    while (n--)
        *to++ = *from++;
}

// A member written with a data descriptor carries zero CRC and sizes in its local header.
uint32_t ZipWriteLocal(uint8_t *out, const ZipEntry *entry, const uint8_t *name) {
    ZipPut32(out, ZIP_SIG_LOCAL);
    PutCommon(out + 4, entry);
    if (entry->flags & ZIP_FLAG_DESCRIPTOR) {
        ZipPut32(out + 14, 0);
        ZipPut32(out + 18, 0);
        ZipPut32(out + 22, 0);
    }
    CopyBytes(out + ZIP_LOCAL_SIZE, name, entry->nameLength);
    return ZIP_LOCAL_SIZE + entry->nameLength;
}

uint32_t ZipWriteDescriptor(uint8_t *out, const ZipEntry *entry) {
    ZipPut32(out, ZIP_SIG_DESCRIPTOR);
    ZipPut32(out + 4, entry->crc);
    ZipPut32(out + 8, entry->compressedSize);
    ZipPut32(out + 12, entry->size);
    return ZIP_DESCRIPTOR_SIZE;
}

uint32_t ZipWriteCentral(uint8_t *out, const ZipEntry *entry, const uint8_t *name) {
    ZipPut32(out, ZIP_SIG_CENTRAL);
    ZipPut16(out + 4, ZIP_VERSION_MADE);
    PutCommon(out + 6, entry);
    ZipPut16(out + 32, 0); // comment
    ZipPut16(out + 34, 0); // disk
    ZipPut16(out + 36, 0); // internal attributes
    ZipPut32(out + 38, entry->externalAttributes);
    ZipPut32(out + 42, entry->localOffset);
    CopyBytes(out + ZIP_CENTRAL_SIZE, name, entry->nameLength);
    return ZIP_CENTRAL_SIZE + entry->nameLength;
}

uint32_t ZipWriteEnd(uint8_t *out, uint32_t entries, uint32_t centralSize, uint32_t centralOffset) {
    ZipPut32(out, ZIP_SIG_END);
    ZipPut16(out + 4, 0);
    ZipPut16(out + 6, 0);
    ZipPut16(out + 8, (uint16_t)entries);
    ZipPut16(out + 10, (uint16_t)entries);
    ZipPut32(out + 12, centralSize);
    ZipPut32(out + 16, centralOffset);
    ZipPut16(out + 20, 0);
    return ZIP_END_SIZE;
}

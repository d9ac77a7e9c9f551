// Archives read and written over byte sources and sinks; deflate and inflate through zlib.
#include "zipstream.h"
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

// Reading starts from the end record near the tail of a source, loads the whole central directory
// and then hands out one member at a time in order. A member's bytes are counted and run through a
// CRC as they leave, and both are compared with the directory once the data ends. Writing is
// strictly sequential: each member is held in memory until it ends or outgrows the buffer, and its
// directory record is collected for the end of the archive. The writer's calls go Start, then
// Begin, Write and End for each member, then Finish. A write or memory failure sets a flag that
// stops later output.
#define ZIP_WINDOW_BITS (-15) // raw deflate data, as zip members hold it

// The members' CRC-32 through zlib's, which works on several bytes at a time; the value is
// the one ZipCrc32 gives.
static uint32_t MemberCrc(uint32_t crc, const void *data, uint32_t length) {
    // The result is fed back in as crc for the next piece, starting from 0, so a member can be
    // summed in pieces of any size.
    return (uint32_t)crc32((uLong)crc, (const Bytef *)data, (uInt)length);
}

// The stream's next_in points into in, so input left over from one read is still there for the
// next. The struct must therefore stay at one address while the member is open.
struct ZipInflate {
    z_stream z;
    uint8_t in[ZIP_IO_BLOCK];
};

// DeflateBytes empties out into the sink after each deflate call, so no packed bytes wait here
// between calls.
struct ZipDeflate {
    z_stream z;
    uint8_t out[ZIP_IO_BLOCK];
};

// Reading.

int ZipReaderOpen(ZipReader *reader, const ZipSource *source) {
    memset(reader, 0, sizeof(*reader));
    reader->source = *source;
    uint32_t size = source->size;
    // A source shorter than ZIP_END_SEARCH is read whole, from offset 0.
    uint32_t tailLength = size < ZIP_END_SEARCH ? size : ZIP_END_SEARCH;
    if (tailLength < ZIP_END_SIZE)
        return 0;
    uint8_t *tail = (uint8_t *)malloc(tailLength);
    if (!tail)
        return 0;
    int ok = source->readAt(source->context, size - tailLength, tail, tailLength) &&
             ZipReadEnd(tail, tailLength, size, &reader->end);
    free(tail);
    if (!ok)
        return 0;
    const ZipEnd *end = &reader->end;
    // An empty archive still gets one byte here and one entry below, so NULL from either
    // allocation can only mean that memory ran out.
    reader->central = (uint8_t *)malloc(end->centralSize ? end->centralSize : 1);
    reader->entries = (ZipEntry *)calloc(end->entries ? end->entries : 1, sizeof(ZipEntry));
    if (!reader->central || !reader->entries ||
        !source->readAt(source->context, end->centralStart, reader->central, end->centralSize) ||
        !ZipReadCentral(reader->central, end, end->centralStart, reader->entries)) {
        // Close copes with a half-built reader because the memset above left both pointers NULL
        // until they were allocated.
        ZipReaderClose(reader);
        return 0;
    }
    return 1;
}

// The pointers are cleared after freeing, so closing twice does no harm. Names from ZipEntryName
// point into central and end with it.
void ZipReaderClose(ZipReader *reader) {
    free(reader->central);
    free(reader->entries);
    reader->central = NULL;
    reader->entries = NULL;
}

// The index is not checked here and must be below end.entries. The length of the name is the
// entry's nameLength; do not count on a terminator.
const uint8_t *ZipEntryName(const ZipReader *reader, uint32_t index) {
    return reader->central + reader->entries[index].nameOffset;
}

// The member keeps a pointer to the reader, so the reader must stay open and in place as long as
// the member is in use.
int ZipMemberOpen(ZipMemberReader *member, const ZipReader *reader, uint32_t index) {
    memset(member, 0, sizeof(*member));
    if (index >= reader->end.entries)
        return 0;
    const ZipEntry *e = &reader->entries[index];
    if (e->flags & ZIP_FLAG_ENCRYPTED)
        return 0;
    if (e->method != ZIP_METHOD_STORED && e->method != ZIP_METHOD_DEFLATED)
        return 0;
    // ReadStored counts by entry.size alone, so for stored data the two sizes have to agree.
    if (e->method == ZIP_METHOD_STORED && e->compressedSize != e->size)
        return 0;
    uint8_t header[ZIP_LOCAL_SIZE];
    ZipLocal local;
    uint32_t headerAt = reader->end.base + e->localOffset;
    const ZipSource *s = &reader->source;
    if (!s->readAt(s->context, headerAt, header, ZIP_LOCAL_SIZE) || !ZipReadLocal(header, &local))
        return 0;
    // Member data must end before the central directory begins. The sizes are subtracted from the
    // limit instead of added up, since a sum of large values could wrap. With the limit at 1000,
    // the header at 100 and a header length of 40, up to 860 compressed bytes pass.
    uint32_t limit = reader->end.centralStart;
    if (local.headerLength > limit - headerAt ||
        e->compressedSize > limit - headerAt - local.headerLength)
        return 0;
    member->reader = reader;
    member->entry = *e;
    member->dataStart = headerAt + local.headerLength;
    if (e->method == ZIP_METHOD_DEFLATED) {
        // The zeroed memory matters: inflateInit2 reads the allocator and input fields, and zero
        // selects zlib's own allocator.
        member->inflate = (ZipInflate *)calloc(1, sizeof(ZipInflate));
        if (!member->inflate)
            return 0;
        if (inflateInit2(&member->inflate->z, ZIP_WINDOW_BITS) != Z_OK) {
            free(member->inflate);
            member->inflate = NULL;
            return 0;
        }
    }
    return 1;
}

// The last bytes of a member were handed out: they must be as many as the directory says,
// with its CRC.
static int CheckEnd(ZipMemberReader *member) {
    // An empty member comes here too, on its first read, with a count of 0 and a CRC still at 0.
    if (member->produced != member->entry.size || member->crc != member->entry.crc) {
        member->failed = 1;
        return 0;
    }
    member->finished = 1;
    return 1;
}

// Copies straight from the source into buf, at most up to the end of the member. The check runs in
// the same call that reads the last byte, and on a mismatch *got stays 0 although buf was filled.
// Pieces from earlier calls are already with the caller by then.
static int ReadStored(ZipMemberReader *member, void *buf, uint32_t n, uint32_t *got) {
    uint32_t take = member->entry.size - member->produced;
    if (take > n)
        take = n;
    const ZipSource *s = &member->reader->source;
    if (take && !s->readAt(s->context, member->dataStart + member->produced, buf, take)) {
        member->failed = 1;
        return 0;
    }
    member->crc = MemberCrc(member->crc, buf, take);
    member->produced += take;
    member->consumed = member->produced;
    if (member->produced == member->entry.size && !CheckEnd(member))
        return 0;
    *got = take;
    return 1;
}

// Feeds the next block of compressed data to zlib: 1 when fed, 0 when all of it was fed
// already, -1 when it cannot be read.
static int FeedInflate(ZipMemberReader *member) {
    // consumed counts what was given to zlib, not what zlib has used; the unused part is in
    // avail_in.
    uint32_t left = member->entry.compressedSize - member->consumed;
    if (!left)
        return 0;
    uint32_t take = left < ZIP_IO_BLOCK ? left : ZIP_IO_BLOCK;
    const ZipSource *s = &member->reader->source;
    ZipInflate *inf = member->inflate;
    if (!s->readAt(s->context, member->dataStart + member->consumed, inf->in, take))
        return -1;
    member->consumed += take;
    inf->z.next_in = inf->in;
    inf->z.avail_in = take;
    return 1;
}

// zlib may hold the last input bits while the caller's buffer is full, so it is asked again
// even when no compressed data is left; only when it can make no progress is the data short.
static int ReadDeflated(ZipMemberReader *member, void *buf, uint32_t n, uint32_t *got) {
    z_stream *z = &member->inflate->z;
    z->next_out = (Bytef *)buf;
    z->avail_out = n;
    int ended = 0;
    // If buf fills exactly at the last byte, the loop can stop before zlib reports the end of the
    // stream. The size and CRC are then checked by the next call, which returns 0 bytes, so a
    // caller has to read on until *got is 0 to know that the member is whole.
    while (z->avail_out > 0) {
        if (z->avail_in == 0 && FeedInflate(member) < 0) {
            member->failed = 1;
            return 0;
        }
        int rc = inflate(z, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            ended = 1;
            break;
        }
        if (rc != Z_OK) { // damaged, or the compressed data ran out before its end
            member->failed = 1;
            return 0;
        }
    }
    uint32_t out = n - z->avail_out;
    // Catches a stream that unpacks to more than the directory says before the bytes are counted.
    // With a size of 100 and 90 produced, 15 more bytes fail the member.
    if (out > member->entry.size - member->produced) {
        member->failed = 1;
        return 0;
    }
    member->crc = MemberCrc(member->crc, buf, out);
    member->produced += out;
    if (ended && !CheckEnd(member))
        return 0;
    *got = out;
    return 1;
}

int ZipMemberRead(ZipMemberReader *member, void *buf, uint32_t n, uint32_t *got) {
    *got = 0;
    // reader is NULL after ZipMemberClose, so reading a closed member fails here.
    if (!member->reader || member->failed)
        return 0;
    // A request for 0 bytes succeeds without touching the stream, so it never triggers the final
    // check.
    if (member->finished || n == 0)
        return 1;
    if (member->entry.method == ZIP_METHOD_STORED)
        return ReadStored(member, buf, n, got);
    return ReadDeflated(member, buf, n, got);
}

void ZipMemberClose(ZipMemberReader *member) {
    if (member->inflate) {
        inflateEnd(&member->inflate->z);
        free(member->inflate);
    }
    memset(member, 0, sizeof(*member));
}

// Writing.

void ZipWriterStart(ZipWriter *writer, const ZipSink *sink) {
    memset(writer, 0, sizeof(*writer));
    writer->sink = *sink;
}

// All output passes through here, which keeps offset equal to the bytes the sink has taken. The
// limit is tested by subtraction so that offset + n cannot wrap. After one failure nothing more
// reaches the sink.
static int Emit(ZipWriter *w, const void *data, uint32_t n) {
    if (w->failed)
        return 0;
    if (n > ZIP_MAX_OFFSET - w->offset || !w->sink.write(w->sink.context, data, n)) {
        w->failed = 1;
        return 0;
    }
    w->offset += n;
    return 1;
}

static int EmitLocal(ZipWriter *w) {
    uint8_t header[ZIP_LOCAL_SIZE + ZIP_MAX_NAME];
    uint32_t n = ZipWriteLocal(header, &w->entry, w->name);
    return Emit(w, header, n);
}

int ZipWriterBegin(ZipWriter *writer, const uint8_t *name, uint16_t nameLength, int utf8,
                   uint16_t dosTime, uint16_t dosDate) {
    if (writer->failed || writer->inMember || writer->entries >= ZIP_MAX_ENTRIES)
        return 0;
    if (nameLength == 0 || nameLength > ZIP_MAX_NAME)
        return 0;
    ZipEntry *e = &writer->entry;
    memset(e, 0, sizeof(*e));
    // The name is copied because it is needed again in ZipWriterEnd, for the directory record.
    memcpy(writer->name, name, nameLength);
    e->nameLength = nameLength;
    e->flags = utf8 ? ZIP_FLAG_UTF8 : 0;
    e->method = ZIP_METHOD_STORED;
    e->dosTime = dosTime;
    e->dosDate = dosDate;
    int folder = name[nameLength - 1] == '/';
    e->externalAttributes = folder ? (ZIP_MODE_FOLDER << 16) | ZIP_ATTR_DIRECTORY
                                   : (ZIP_MODE_FILE << 16) | ZIP_ATTR_ARCHIVE;
    // Nothing is emitted between here and the member's local header, so this is where that header
    // will start, whether the member is later written whole or streamed.
    e->localOffset = writer->offset;
    writer->heldSize = 0;
    writer->streaming = 0;
    writer->inMember = 1;
    return 1;
}

// Runs data through deflate, writing what comes out; with Z_FINISH until the stream ends.
static int DeflateBytes(ZipWriter *w, const void *data, uint32_t n, int flush) {
    ZipDeflate *d = w->deflate;
    if (!d || w->failed)
        return 0; // a member whose start already failed
    d->z.next_in = (Bytef *)data;
    d->z.avail_in = n;
    for (;;) {
        d->z.next_out = d->out;
        d->z.avail_out = ZIP_IO_BLOCK;
        int rc = deflate(&d->z, flush);
        // Z_BUF_ERROR is not a failure here: it only means that there was nothing left to do, and
        // the test at the end of the loop then leaves.
        if (rc == Z_STREAM_ERROR) {
            w->failed = 1;
            return 0;
        }
        uint32_t have = ZIP_IO_BLOCK - d->z.avail_out;
        if (have && !Emit(w, d->out, have))
            return 0;
        w->entry.compressedSize += have;
        // A full out block may mean that zlib has more to give, so without Z_FINISH the loop ends
        // only when the input is used up and room was left over. With Z_FINISH only Z_STREAM_END
        // will do, because the last bits are still to come.
        if (flush == Z_FINISH ? rc == Z_STREAM_END : d->z.avail_in == 0 && d->z.avail_out != 0)
            return 1;
    }
}

static int StartDeflate(ZipWriter *w) {
    w->deflate = (ZipDeflate *)calloc(1, sizeof(ZipDeflate));
    if (!w->deflate || deflateInit2(&w->deflate->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                                    ZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        free(w->deflate);
        w->deflate = NULL;
        w->failed = 1;
        return 0;
    }
    return 1;
}

static void EndDeflate(ZipWriter *w) {
    if (w->deflate) {
        deflateEnd(&w->deflate->z);
        free(w->deflate);
        w->deflate = NULL;
    }
}

// A member grown past what is held in memory: its header goes out now with a data
// descriptor to follow, and its data is deflated as it comes.
static int StartStreaming(ZipWriter *w) {
    // The flag and method go into the local header, so they are set before EmitLocal. The held
    // bytes are deflated first; ZipWriterWrite then adds the piece that did not fit, which keeps
    // the data in order.
    w->entry.flags |= ZIP_FLAG_DESCRIPTOR;
    w->entry.method = ZIP_METHOD_DEFLATED;
    w->streaming = 1;
    if (!EmitLocal(w) || !StartDeflate(w))
        return 0;
    return DeflateBytes(w, w->held, w->heldSize, Z_NO_FLUSH);
}

int ZipWriterWrite(ZipWriter *writer, const void *data, uint32_t n) {
    ZipEntry *e = &writer->entry;
    if (!writer->inMember || writer->failed)
        return 0;
    if (n == 0)
        return 1;
    if (writer->name[e->nameLength - 1] == '/')
        return 0; // folders hold no data
    // Keeps the member's size within 32 bits. While a member is held, heldSize equals its size, so
    // this also keeps the sum below from wrapping.
    if (n > 0xFFFFFFFFu - e->size) {
        writer->failed = 1;
        return 0;
    }
    e->crc = MemberCrc(e->crc, data, n);
    e->size += n;
    if (!writer->streaming) {
        // The limit itself still fits: with 60000 bytes held, 5536 more make 65536 and stay in
        // memory, while 5537 start streaming.
        if (writer->heldSize + n <= ZIP_WHOLE_LIMIT) {
            // The buffer is allocated once at full size and reused by later members;
            // ZipWriterFinish frees it.
            if (!writer->held && !(writer->held = (uint8_t *)malloc(ZIP_WHOLE_LIMIT))) {
                writer->failed = 1;
                return 0;
            }
            memcpy(writer->held + writer->heldSize, data, n);
            writer->heldSize += n;
            return 1;
        }
        if (!StartStreaming(writer))
            return 0;
    }
    return DeflateBytes(writer, data, n, Z_NO_FLUSH);
}

// A member held whole: deflated when that makes it smaller, stored otherwise.
static int EmitWhole(ZipWriter *w) {
    ZipEntry *e = &w->entry;
    uint8_t *packed = NULL;
    uint32_t packedSize = 0;
    if (e->size > 0) {
        z_stream z;
        memset(&z, 0, sizeof(z));
        if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, ZIP_WINDOW_BITS, 8,
                         Z_DEFAULT_STRATEGY) == Z_OK) {
            // deflateBound gives the worst case, so a single call with Z_FINISH has room to
            // complete. If any step here fails, packedSize stays 0 and the member is stored, so
            // running out of memory costs only the compression.
            uLong room = deflateBound(&z, e->size);
            packed = (uint8_t *)malloc(room);
            if (packed) {
                z.next_in = w->held;
                z.avail_in = w->heldSize;
                z.next_out = packed;
                z.avail_out = (uInt)room;
                if (deflate(&z, Z_FINISH) == Z_STREAM_END)
                    packedSize = (uint32_t)z.total_out;
            }
            deflateEnd(&z);
        }
    }
    // Data of 10 bytes that packs to 12 is stored, and so is data that packs to the same size. An
    // empty member skips deflate and is stored as well.
    int deflated = packedSize > 0 && packedSize < e->size;
    e->method = deflated ? ZIP_METHOD_DEFLATED : ZIP_METHOD_STORED;
    e->compressedSize = deflated ? packedSize : e->size;
    int ok = EmitLocal(w) && Emit(w, deflated ? packed : w->held, e->compressedSize);
    free(packed);
    return ok;
}

static int AddCentral(ZipWriter *w) {
    uint32_t need = ZIP_CENTRAL_SIZE + w->entry.nameLength;
    // Room doubles from 4096 until the record fits: with 4090 bytes used and 60 needed, it grows
    // to 8192.
    if (w->centralSize + need > w->centralRoom) {
        uint32_t room = w->centralRoom ? w->centralRoom * 2 : 4096;
        while (room < w->centralSize + need)
            room *= 2;
        // The result goes to a separate pointer because a failed realloc leaves the old block
        // allocated, and ZipWriterFinish still has to free it.
        uint8_t *grown = (uint8_t *)realloc(w->central, room);
        if (!grown) {
            w->failed = 1;
            return 0;
        }
        w->central = grown;
        w->centralRoom = room;
    }
    w->centralSize += ZipWriteCentral(w->central + w->centralSize, &w->entry, w->name);
    w->entries++;
    return 1;
}

int ZipWriterEnd(ZipWriter *writer) {
    if (!writer->inMember)
        return 0;
    writer->inMember = 0;
    int ok;
    if (writer->streaming) {
        uint8_t descriptor[ZIP_DESCRIPTOR_SIZE];
        // The descriptor is built only after Z_FINISH has succeeded, when compressedSize has its
        // final value.
        ok = DeflateBytes(writer, NULL, 0, Z_FINISH) &&
             Emit(writer, descriptor, ZipWriteDescriptor(descriptor, &writer->entry));
        EndDeflate(writer);
    } else {
        ok = EmitWhole(writer);
    }
    // A member that failed gets no directory record.
    return ok && !writer->failed && AddCentral(writer);
}

int ZipWriterFinish(ZipWriter *writer) {
    // The result can be dropped: a failure while ending the member leaves failed set, and the Emit
    // calls below then return 0.
    if (writer->inMember)
        ZipWriterEnd(writer);
    uint8_t end[ZIP_END_SIZE];
    // Taken before the directory is emitted, since Emit moves offset on and the end record needs
    // the directory's start.
    uint32_t centralOffset = writer->offset;
    int ok =
        Emit(writer, writer->central, writer->centralSize) &&
        Emit(writer, end, ZipWriteEnd(end, writer->entries, writer->centralSize, centralOffset));
    EndDeflate(writer);
    free(writer->central);
    free(writer->held);
    // The counts and offset are not reset, so another archive needs ZipWriterStart first.
    writer->central = NULL;
    writer->held = NULL;
    return ok;
}

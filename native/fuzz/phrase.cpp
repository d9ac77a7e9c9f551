// Fuzz target: the phrase file "Phrases.phr" as the phrase inserter walks it: every record's
// title and text, every folder listed, and a delete that must leave a file that walks.
#include <stdlib.h>
#include <string.h>
#include <string>
#include "phraseformat.h"
#include "phrasestore.h"
#include "phrasetree.h"

// Holds the input as a file in memory and runs the phrase functions over it. Visit reads the title
// and text of the records a walk hands it, and Entry keeps the latest value a folder listing
// reports. That value, from folders 0 to 3, picks the item to delete, with 0 meaning none was
// listed. The second walk runs only after a delete that succeeded.
struct MemoryPhrases : PhraseIo {
    std::string bytes;
    // A read at or past the end gives 0, and one that crosses the end gives the shorter count.
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override {
        if (at >= bytes.size())
            return 0;
        uint32_t got = (uint32_t)bytes.size() - at < n ? (uint32_t)bytes.size() - at : n;
        memcpy(buf, bytes.data() + at, got);
        return got;
    }
    // A write beyond the end fills the gap with zeros: 4 bytes at 10 in a 6-byte file make it 14
    // long.
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override {
        if (at > bytes.size())
            bytes.resize(at);
        if (at + n > bytes.size())
            bytes.resize(at + n);
        memcpy(&bytes[at], buf, n);
        return 1;
    }
    uint32_t Length() override { return (uint32_t)bytes.size(); }
    int SetLength(uint32_t length) override {
        bytes.resize(length);
        return 1;
    }
};

static volatile unsigned g_sink;

static int Visit(void *, const PhraseVisit *visit) {
    size_t at = 0, units = 0;
    PhraseUnit out[64];
    PhraseTitleSpan(visit->record, visit->header.length, &at, &units);
    g_sink += (unsigned)PhraseCopyUnits(visit->record, at, units, out, 64);
    PhraseTextSpan(visit->record, visit->header.length, &at, &units);
    g_sink += (unsigned)PhraseCopyUnits(visit->record, at, units, out, 64);
    return 1;
}

static void Entry(void *context, const PhraseVisit *, int32_t value) {
    *(int32_t *)context = value;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > 65536)
        return 0;
    MemoryPhrases io;
    io.bytes.assign((const char *)data, size);
    uint32_t buffer = 1024;
    PhraseWalk(&io, &buffer, Visit, NULL);
    int32_t last = 0;
    uint8_t parent = 0;
    for (int folder = 0; folder < 4; folder++)
        PhraseListFolder(&io, &buffer, (uint8_t)folder, Entry, &last, &parent);
    if (last != 0 && PhraseDeleteItem(&io, &buffer, last, 0))
        PhraseWalk(&io, &buffer, Visit, NULL);
    return 0;
}

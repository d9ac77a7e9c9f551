// Fuzz target: the phrase file "Phrases.phr" as the phrase inserter walks it: every record's
// title and text, every folder listed, and a delete that must leave a file that walks.
#include <stdlib.h>
#include <string.h>
#include <string>
#include "phraseformat.h"
#include "phrasestore.h"
#include "phrasetree.h"
#include "../phrasememory.h"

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
    std::string bytes((const char *)data, size);
    MemoryPhrases io(bytes);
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

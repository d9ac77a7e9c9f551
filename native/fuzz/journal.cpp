// Fuzz target: the cabinet installer's journal reader and the check of the places it names;
// a journal it takes must be written again to the same bytes.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static CiJournal j;
    std::vector<uint8_t> exact(data, data + size);
    if (!CiJournalDecode(exact.data(), exact.size(), &j))
        return 0;
    CiJournalPlacesAllowed(&j);
    std::vector<uint8_t> again;
    if (!CiJournalEncode(&j, &again) || again != exact)
        abort();
    return 0;
}

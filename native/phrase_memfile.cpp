// The phrase file of a test on the host build: bytes in memory, which the store reads and
// writes through its file interface as it would the device's file.
#include "phrase_fixture.h"
#include "phrasememory.h"

namespace pf {

static std::string g_bytes;

void Write(const std::string &bytes) {
    g_bytes = bytes;
}

std::string Read() {
    return g_bytes;
}

std::unique_ptr<PhraseIo> OpenFile() {
    return std::unique_ptr<PhraseIo>(new MemoryPhrases(g_bytes));
}

} // namespace pf

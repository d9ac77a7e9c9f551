// The phrase file of a test on the host build: bytes in memory, which the store reads and
// writes through its file interface as it would the device's file.
#include <string.h>
#include "phrase_fixture.h"

namespace pf {

static std::string g_bytes;

namespace {
struct MemoryFile : PhraseIo {
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override {
        if (at >= g_bytes.size())
            return 0;
        uint32_t got = (uint32_t)g_bytes.size() - at < n ? (uint32_t)g_bytes.size() - at : n;
        memcpy(buf, g_bytes.data() + at, got);
        return got;
    }
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override {
        if (at + n > g_bytes.size())
            g_bytes.resize(at + n);
        memcpy(&g_bytes[at], buf, n);
        return 1;
    }
    uint32_t Length() override { return (uint32_t)g_bytes.size(); }
    int SetLength(uint32_t length) override {
        g_bytes.resize(length);
        return 1;
    }
};
} // namespace

void Write(const std::string &bytes) {
    g_bytes = bytes;
}

std::string Read() {
    return g_bytes;
}

std::unique_ptr<PhraseIo> OpenFile() {
    return std::unique_ptr<PhraseIo>(new MemoryFile);
}

} // namespace pf

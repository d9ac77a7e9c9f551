// The phrase file as bytes in memory, read and written through the phrase store's file
// interface as the device's file would be: for the host's tests and the phrase fuzz target.
#pragma once
#include <string.h>
#include <string>
#include "phrasestore.h"

struct MemoryPhrases : PhraseIo {
    std::string &bytes;
    explicit MemoryPhrases(std::string &held) : bytes(held) {}
    uint32_t ReadAt(uint32_t at, uint8_t *buf, uint32_t n) override {
        if (at >= bytes.size())
            return 0;
        uint32_t got = (uint32_t)bytes.size() - at < n ? (uint32_t)bytes.size() - at : n;
        memcpy(buf, bytes.data() + at, got);
        return got;
    }
    int WriteAt(uint32_t at, const uint8_t *buf, uint32_t n) override {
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

// The small file interface under the button file: positioned reads and writes, the size and
// truncation. The tree logic runs over it, on a real file of the device (btndisk.h) or on a
// buffer in memory (BtnMemIo, for tests and for building files).
#pragma once
#include <stdint.h>
#include <string>

struct BtnIo {
    virtual ~BtnIo() {}
    // Reads n bytes at offset at; returns the number of bytes read (fewer at the end).
    virtual uint32_t Read(uint32_t at, void *buf, uint32_t n) = 0;
    // Writes n bytes at offset at, growing the file when needed; 1 when all were written.
    virtual int Write(uint32_t at, const void *buf, uint32_t n) = 0;
    virtual uint32_t Size() = 0;
    virtual int Truncate(uint32_t size) = 0;
    // The writes between Begin and the matching End reach the file together or not at all
    // (pairs may nest; the outermost End lets them go). A file in memory needs nothing.
    virtual void Begin() {}
    virtual int End() { return 1; }
};

// A button file held in memory.
struct BtnMemIo : BtnIo {
    std::string bytes;
    uint32_t Read(uint32_t at, void *buf, uint32_t n) override;
    int Write(uint32_t at, const void *buf, uint32_t n) override;
    uint32_t Size() override { return (uint32_t)bytes.size(); }
    int Truncate(uint32_t size) override;
};

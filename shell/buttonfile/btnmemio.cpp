// A button file held in memory: the buffer side of the file interface.
#include "btnio.h"
#include <string.h>

uint32_t BtnMemIo::Read(uint32_t at, void *buf, uint32_t n) {
    if (at >= bytes.size())
        return 0;
    uint32_t have = (uint32_t)bytes.size() - at;
    if (n > have)
        n = have;
    memcpy(buf, bytes.data() + at, n);
    return n;
}

int BtnMemIo::Write(uint32_t at, const void *buf, uint32_t n) {
    if ((uint64_t)at + n > 0x7FFFFFFF)
        return 0;
    if (at + n > bytes.size())
        bytes.resize(at + n, '\0');
    memcpy(&bytes[at], buf, n);
    return 1;
}

int BtnMemIo::Truncate(uint32_t size) {
    bytes.resize(size, '\0');
    return 1;
}

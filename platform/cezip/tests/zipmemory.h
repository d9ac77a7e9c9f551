// Archives in memory for the container tests: a byte string as source and sink, and small
// helpers that write members and read them back whole.
#pragma once
#include <string>
#include <vector>
#include "zipstream.h"

namespace zt {

inline int ReadAt(void *context, uint32_t offset, void *buf, uint32_t n) {
    const std::string *s = (const std::string *)context;
    if (offset > s->size() || n > s->size() - offset)
        return 0;
    s->copy((char *)buf, n, offset);
    return 1;
}

inline int Append(void *context, const void *buf, uint32_t n) {
    ((std::string *)context)->append((const char *)buf, n);
    return 1;
}

inline ZipSource SourceOf(const std::string &bytes) {
    ZipSource s = {(void *)&bytes, ReadAt, (uint32_t)bytes.size()};
    return s;
}

struct Member {
    std::string name; // in the file's form
    std::string data;
};

// Writes the members in blocks of `block` bytes; 1 when the whole archive was written.
inline int WriteArchive(const std::vector<Member> &members, std::string *out,
                        uint32_t block = 4096) {
    ZipSink sink = {out, Append};
    ZipWriter w;
    ZipWriterStart(&w, &sink);
    int ok = 1;
    for (const Member &m : members) {
        ok = ok && ZipWriterBegin(&w, (const uint8_t *)m.name.data(), (uint16_t)m.name.size(), 0,
                                  0x6000, 0x5A21);
        for (size_t at = 0; ok && at < m.data.size(); at += block) {
            size_t n = m.data.size() - at < block ? m.data.size() - at : block;
            ok = ZipWriterWrite(&w, m.data.data() + at, (uint32_t)n);
        }
        ok = ok && ZipWriterEnd(&w);
    }
    return ZipWriterFinish(&w) && ok;
}

// Reads member index whole in blocks of `block` bytes; 0 when a read fails.
inline int ReadMember(const ZipReader *r, uint32_t index, std::string *out, uint32_t block = 4096) {
    ZipMemberReader m;
    if (!ZipMemberOpen(&m, r, index))
        return 0;
    std::vector<char> buf(block);
    uint32_t got = 0;
    int ok;
    out->clear();
    while ((ok = ZipMemberRead(&m, buf.data(), block, &got)) && got)
        out->append(buf.data(), got);
    ZipMemberClose(&m);
    return ok;
}

inline std::string Pattern(size_t n, unsigned seed, bool compressible) {
    std::string s(n, 0);
    unsigned x = seed;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        s[i] = compressible ? (char)("abcdefgh\r\n"[(x >> 16) % 10]) : (char)(x >> 16);
    }
    return s;
}

} // namespace zt

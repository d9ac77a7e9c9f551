// The program headers' check on bytes: the DOS header leads to the PE headers at the offset
// it holds, only a PE32 optional header behind the "PE" signature is taken, and the subsystem
// version is changed in its two words alone. Each function gets a buffer of exactly the size
// it is documented to read, so that a read beyond it shows (under the host build's sanitizer).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "peheader.h"

namespace {

// Places in the image format.
const size_t kRelocationsAt = 24;   // in the DOS header
const size_t kHeadersOffsetAt = 60; // in the DOS header
const size_t kMagicAt = 24;         // in the PE headers: behind signature and file header
const size_t kSubsystemAt = kMagicAt + 48;

void Put16(std::vector<unsigned char> *b, size_t at, unsigned v) {
    (*b)[at] = (unsigned char)(v & 0xFF);
    (*b)[at + 1] = (unsigned char)(v >> 8);
}

void Put32(std::vector<unsigned char> *b, size_t at, unsigned long v) {
    Put16(b, at, (unsigned)(v & 0xFFFF));
    Put16(b, at + 2, (unsigned)(v >> 16));
}

std::vector<unsigned char> DosHeader(unsigned long headersAt) {
    std::vector<unsigned char> dos(PE_DOS_HEADER_SIZE, 0);
    dos[0] = 'M';
    dos[1] = 'Z';
    Put16(&dos, kRelocationsAt, 0x40);
    Put32(&dos, kHeadersOffsetAt, headersAt);
    return dos;
}

// Signature, a file header for the i386 and a PE32 optional header, subsystem version 4.0,
// every other byte of the optional header distinct.
std::vector<unsigned char> PeHeaders() {
    std::vector<unsigned char> h(PE_HEADERS_SIZE, 0);
    h[0] = 'P';
    h[1] = 'E';
    Put16(&h, 4, 0x14C);
    Put16(&h, 20, 224);
    for (size_t i = kMagicAt + 2; i < h.size(); i++)
        h[i] = (unsigned char)(i * 3 + 1);
    Put16(&h, kMagicAt, 0x10B);
    Put16(&h, kSubsystemAt, 4);
    Put16(&h, kSubsystemAt + 2, 0);
    return h;
}

// The offset of the PE headers, read from the DOS header as the 32-bit number it is: an
// offset near or above 2 GB must come back whole, or the file reader's bounds check would
// see another place than the file names.
TEST(SetupPeHeaders, TheDosHeaderGivesTheWholeOffset) {
    struct Case {
        const char *what;
        std::vector<unsigned char> dos;
        bool found;
        unsigned long at;
    };
    std::vector<Case> cases = {
        {"usual", DosHeader(0x80), true, 0x80},
        {"zero", DosHeader(0), true, 0},
        {"above 64 KB", DosHeader(0x12345678), true, 0x12345678},
        {"last below 2 GB", DosHeader(0x7FFFFFFF), true, 0x7FFFFFFF},
        {"2 GB", DosHeader(0x80000000UL), true, 0x80000000UL},
        {"low half of a real offset", DosHeader(0xFFFF0080UL), true, 0xFFFF0080UL},
        {"32-bit limit", DosHeader(0xFFFFFFFFUL), true, 0xFFFFFFFFUL},
    };
    Case notMz = {"not MZ", DosHeader(0x80), false, 0};
    notMz.dos[1] = 'X';
    Case zm = {"ZM", DosHeader(0x80), false, 0};
    zm.dos[0] = 'Z';
    zm.dos[1] = 'M';
    Case oldRelocations = {"relocations at 0x1C", DosHeader(0x80), false, 0};
    Put16(&oldRelocations.dos, kRelocationsAt, 0x1C);
    Case highRelocations = {"relocations at 0x140", DosHeader(0x80), false, 0};
    Put16(&highRelocations.dos, kRelocationsAt, 0x140);
    cases.insert(cases.end(), {notMz, zm, oldRelocations, highRelocations});
    for (const Case &c : cases) {
        unsigned long at = 0x5A5A;
        EXPECT_EQ(c.found ? 1 : 0, PeHeadersOffset(c.dos.data(), &at)) << c.what;
        if (c.found) {
            EXPECT_EQ(c.at, at) << c.what;
        }
    }
}

TEST(SetupPeHeaders, OnlyPe32HeadersAreTaken) {
    struct Case {
        const char *what;
        size_t at;      // a byte to change, or 0 for none
        unsigned value; // a 16-bit value put there
        bool pe32;
    } cases[] = {
        {"PE32", 0, 0, true},
        {"PE32+", kMagicAt, 0x20B, false},
        {"ROM image", kMagicAt, 0x107, false},
        {"magic byte-swapped", kMagicAt, 0x0B01, false},
        {"no magic", kMagicAt, 0, false},
        {"signature PX", 0, 'P' | ('X' << 8), false},
        {"signature pe", 0, 'p' | ('e' << 8), false},
        {"signature PE 1", 2, 1, false},
        {"signature PE with a fourth byte", 2, 0x100, false},
        {"another machine", 4, 0x1C0, true},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> h = PeHeaders();
        if (c.at || c.value)
            Put16(&h, c.at, c.value);
        EXPECT_EQ(c.pe32 ? 1 : 0, PeHeadersArePe32(h.data())) << c.what;
    }
}

// The version goes into the two words of the optional header and nowhere else, and reads
// back as written.
TEST(SetupPeHeaders, TheSubsystemVersionIsItsTwoWordsAlone) {
    struct Case {
        unsigned major, minor;
    } cases[] = {{3, 0}, {2, 11}, {0, 0}, {0xFFFF, 0xFFFF}, {0x1234, 0xABCD}};
    for (const Case &c : cases) {
        std::vector<unsigned char> h = PeHeaders();
        unsigned major = 99, minor = 99;
        PeGetSubsystemVersion(h.data(), &major, &minor);
        EXPECT_EQ(4u, major);
        EXPECT_EQ(0u, minor);
        std::vector<unsigned char> expected = h;
        Put16(&expected, kSubsystemAt, c.major);
        Put16(&expected, kSubsystemAt + 2, c.minor);
        PeSetSubsystemVersion(h.data(), c.major, c.minor);
        EXPECT_EQ(expected, h) << c.major << "." << c.minor;
        PeGetSubsystemVersion(h.data(), &major, &minor);
        EXPECT_EQ(c.major, major);
        EXPECT_EQ(c.minor, minor);
        EXPECT_EQ(1, PeHeadersArePe32(h.data())) << "still PE32";
    }
}

} // namespace

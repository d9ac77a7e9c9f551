// The JPEG segment filter on plain data: what reaches the decoder for every kind of segment,
// for every delivery size, and for files that end early.
#include <gtest/gtest.h>
#include "picturejpeg.h"
#include <string>

namespace {

struct Memory {
    std::string data;
    size_t at = 0;
};

uint32_t MemRead(void *context, uint8_t *buffer, uint32_t bytes) {
    Memory *m = (Memory *)context;
    size_t n = std::min<size_t>(bytes, m->data.size() - m->at);
    memcpy(buffer, m->data.data() + m->at, n);
    m->at += n;
    return (uint32_t)n;
}

int MemSkip(void *context, uint32_t bytes) {
    Memory *m = (Memory *)context;
    if (m->at + bytes > m->data.size())
        return 0;
    m->at += bytes;
    return 1;
}

// Everything the filter delivers in deliveries of at most `chunk` bytes, and the deliveries.
std::string Filter(const std::string &file, uint32_t chunk, std::vector<std::string> *pieces = 0) {
    Memory m;
    m.data = file;
    PicJpegFilter f;
    PicJpegInit(&f, PicJpegSource{&m, MemRead, MemSkip});
    std::string out;
    uint8_t buffer[8192];
    for (int guard = 0; guard < 100000; guard++) {
        uint32_t n = PicJpegDeliver(&f, buffer, chunk);
        EXPECT_LE(n, chunk);
        if (!n)
            break;
        out.append((const char *)buffer, n);
        if (pieces)
            pieces->push_back(std::string((const char *)buffer, n));
    }
    return out;
}

std::string Seg(int marker, const std::string &content) {
    size_t length = content.size() + 2;
    return std::string{'\xFF', (char)marker, (char)(length >> 8), (char)length} + content;
}

const std::string kSoi("\xFF\xD8", 2);
// The replacement segment: APP0 "JFIF" 1.1, no units, density 1 x 1, no thumbnail.
const std::string kJfif("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
const std::string kDri("\xFF\xDD\x00\x04\x00\x10", 6);
const std::string kScan = Seg(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) +
                          std::string("\x12\xFF\x00\x34\xFF\xE1\x00\x02\xFF\xD9", 10);

} // namespace

TEST(PictureJpeg, SegmentsReachTheDecoderAsTheyShould) {
    const std::string jfif = Seg(0xE0, std::string("jFiF\0\1\2\0\0\1\0\1\0\0", 14));
    const std::string exif = Seg(0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\0\0", 16));
    const std::string other0 = Seg(0xE0, "AVI1xyz");
    const std::string app2 = Seg(0xE2, "ICC_PROFILE......");
    const std::string app13 = Seg(0xED, "Photoshop 3.0");
    const std::string dqt = Seg(0xDB, std::string(65, '\x05'));
    const std::string shortCom = Seg(0xFE, "ab");
    struct {
        const char *what;
        std::string in, out;
    } cases[] = {
        {"JFIF kept", kSoi + jfif + dqt + kScan, kSoi + jfif + dqt + kScan},
        {"EXIF replaced", kSoi + exif + dqt + kScan, kSoi + kJfif + dqt + kScan},
        {"other APP0 replaced", kSoi + other0 + dqt + kScan, kSoi + kJfif + dqt + kScan},
        {"APP2 and APP13 dropped", kSoi + app2 + app13 + dqt + kScan, kSoi + dqt + kScan},
        {"DRI of length 4", kSoi + kDri + exif + kScan, kSoi + kDri + kJfif + kScan},
        {"short segments", kSoi + shortCom + kDri + app2 + kScan, kSoi + shortCom + kDri + kScan},
        {"standalone markers", kSoi + std::string("\xFF\xD0\xFF\x01", 4) + dqt + kScan,
         kSoi + std::string("\xFF\xD0\xFF\x01", 4) + dqt + kScan},
        {"not a JPEG", "GIF89a" + exif, "GIF89a" + exif},
        {"no marker where one belongs", kSoi + "junk" + exif, kSoi + "junk" + exif},
    };
    for (auto &c : cases)
        for (uint32_t chunk : {1u, 2u, 3u, 7u, 8u, 17u, 4096u})
            EXPECT_EQ(c.out, Filter(c.in, chunk)) << c.what << ", deliveries of " << chunk;
}

TEST(PictureJpeg, DeliveriesFollowTheSegments) {
    const std::string exif = Seg(0xE1, std::string("Exif\0\0II*\0", 10));
    const std::string dqt = Seg(0xDB, std::string(65, '\x05'));
    std::vector<std::string> pieces;
    Filter(kSoi + exif + dqt + kScan, 4096, &pieces);
    ASSERT_GE(pieces.size(), 4u);
    EXPECT_EQ(kSoi, pieces[0]);  // the start-of-image marker alone
    EXPECT_EQ(kJfif, pieces[1]); // the replacement alone
    EXPECT_EQ(dqt, pieces[2]);   // a segment whole when it fits
    EXPECT_EQ(kScan, pieces[3]); // from the scan on, as much as is asked for
}

TEST(PictureJpeg, FilesThatEndEarlyEndCleanly) {
    const std::string exif = Seg(0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\0\0", 16));
    const std::string dqt = Seg(0xDB, std::string(65, '\x05'));
    const std::string whole = kSoi + kDri + dqt + exif + kScan;
    for (size_t cut = 0; cut < whole.size(); cut++) {
        std::string got = Filter(whole.substr(0, cut), 5);
        EXPECT_LE(got.size(), whole.size() + 18) << cut;
    }
    // Cut inside the DQT: what was there is delivered, nothing more.
    std::string cut = kSoi + kDri + dqt.substr(0, 30);
    EXPECT_EQ(cut, Filter(cut, 4096));
    // Cut inside the skipped EXIF: the replacement does not come.
    std::string cutExif = kSoi + exif.substr(0, 12);
    EXPECT_EQ(kSoi, Filter(cutExif, 4096));
    // An impossible length passes the rest unchanged.
    std::string bad = kSoi + std::string("\xFF\xDB\x00\x01zz", 6);
    EXPECT_EQ(bad, Filter(bad, 4096));
}

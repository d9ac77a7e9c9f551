// The container code on buffers: what the writer chooses for each kind of member, what the
// reader gives back, and how both refuse damaged or oversized input.
#include <gtest/gtest.h>
#include "zipmemory.h"

using zt::Member;

TEST(ZipFormat, CrcIsTheStandardCheckValue) {
    EXPECT_EQ(0xCBF43926u, ZipCrc32(0, "123456789", 9));
    // Zero bytes leave the running value as it was, so 0 is both the start value and the CRC of
    // empty data.
    EXPECT_EQ(0u, ZipCrc32(0, "", 0));
    // Running over two pieces gives the CRC of the whole.
    EXPECT_EQ(0xCBF43926u, ZipCrc32(ZipCrc32(0, "1234", 4), "56789", 5));
}

// One member's content with the method and the descriptor flag that the writer must choose for it.
struct KindCase {
    const char *what;
    std::string data;
    uint16_t method;
    bool descriptor;
};

// Small members are written whole, stored or deflated, whichever is smaller; large ones are
// deflated as they come, with a data descriptor.
TEST(ZipFormat, EachKindOfMemberRoundTrips) {
    // The two cases around ZIP_WHOLE_LIMIT pin the boundary: exactly that many bytes are still
    // held and written whole, one more switches to streaming. A streamed member's method stands in
    // its local header before the data is known, so 300000 incompressible bytes are deflated while
    // 60000 are stored.
    const KindCase cases[] = {
        {"empty", "", ZIP_METHOD_STORED, false},
        {"short text", "hello, handheld", ZIP_METHOD_STORED, false},
        {"compressible", zt::Pattern(50000, 1, true), ZIP_METHOD_DEFLATED, false},
        {"incompressible", zt::Pattern(60000, 2, false), ZIP_METHOD_STORED, false},
        {"exactly the held limit", zt::Pattern(ZIP_WHOLE_LIMIT, 3, true), ZIP_METHOD_DEFLATED,
         false},
        {"one past the held limit", zt::Pattern(ZIP_WHOLE_LIMIT + 1, 4, true), ZIP_METHOD_DEFLATED,
         true},
        {"large compressible", zt::Pattern(700000, 5, true), ZIP_METHOD_DEFLATED, true},
        {"large incompressible", zt::Pattern(300000, 6, false), ZIP_METHOD_DEFLATED, true},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::string archive;
        // The second member shows that the writer's offsets are still right after a first member
        // of each kind.
        ASSERT_TRUE(zt::WriteArchive({{"a.bin", c.data}, {"dir/b.txt", "second"}}, &archive));
        // The source keeps a pointer to the string, not a copy, so archive must stay alive and
        // unchanged while r is in use.
        ZipSource src = zt::SourceOf(archive);
        ZipReader r;
        ASSERT_TRUE(ZipReaderOpen(&r, &src));
        ASSERT_EQ(2u, r.end.entries);
        EXPECT_EQ(c.method, r.entries[0].method);
        EXPECT_EQ(c.descriptor, (r.entries[0].flags & ZIP_FLAG_DESCRIPTOR) != 0);
        EXPECT_EQ(c.data.size(), r.entries[0].size);
        EXPECT_EQ(std::string("a.bin"),
                  std::string((const char *)ZipEntryName(&r, 0), r.entries[0].nameLength));
        std::string back;
        // Blocks of 1 and 7 bytes stop the decoder at awkward places, while 100000 is more than
        // several of the members hold, so one call may return less than it asked for.
        for (uint32_t block : {1u, 7u, 4096u, 100000u}) {
            // One byte a call would take 700000 calls for the largest member.
            if (block == 1 && c.data.size() > 70000)
                continue;
            ASSERT_TRUE(zt::ReadMember(&r, 0, &back, block)) << block;
            EXPECT_TRUE(back == c.data) << "block " << block;
        }
        // Reading another member after the first was read several times shows that reads leave no
        // state behind in r.
        ASSERT_TRUE(zt::ReadMember(&r, 1, &back));
        EXPECT_EQ("second", back);
        ZipReaderClose(&r);
    }
}

TEST(ZipFormat, FoldersCarryNoDataAndTheDirectoryBit) {
    std::string archive;
    ZipSink sink = {&archive, zt::Append};
    ZipWriter w;
    ZipWriterStart(&w, &sink);
    // The trailing slash, counted in the length of 4, makes the member a folder.
    ASSERT_TRUE(ZipWriterBegin(&w, (const uint8_t *)"sub/", 4, 0, 0, 0x21));
    // The refusal does not spoil the writer: ending the member and finishing the archive still
    // succeed.
    EXPECT_FALSE(ZipWriterWrite(&w, "x", 1));
    ASSERT_TRUE(ZipWriterEnd(&w));
    ASSERT_TRUE(ZipWriterFinish(&w));
    ZipSource src = zt::SourceOf(archive);
    ZipReader r;
    ASSERT_TRUE(ZipReaderOpen(&r, &src));
    ASSERT_EQ(1u, r.end.entries);
    // The low byte holds the DOS attributes, the upper 16 bits the Unix mode; octal 040755 is a
    // directory with rwxr-xr-x.
    EXPECT_EQ((uint32_t)ZIP_ATTR_DIRECTORY, r.entries[0].externalAttributes & 0xFF);
    EXPECT_EQ(040755u, r.entries[0].externalAttributes >> 16);
    EXPECT_EQ(0u, r.entries[0].size);
    ZipReaderClose(&r);
}

TEST(ZipFormat, AnEmptyArchiveIsJustTheEndRecord) {
    std::string archive;
    ASSERT_TRUE(zt::WriteArchive({}, &archive));
    // Four signature bytes and 18 zeros make the 22 bytes of an end record whose counts, sizes and
    // comment length are all 0.
    EXPECT_EQ(std::string("PK\x05\x06", 4) + std::string(18, '\0'), archive);
    ZipSource src = zt::SourceOf(archive);
    ZipReader r;
    ASSERT_TRUE(ZipReaderOpen(&r, &src));
    EXPECT_EQ(0u, r.end.entries);
    ZipReaderClose(&r);
}

TEST(ZipFormat, ReaderFindsTheEndBehindACommentAndAfterAPrefix) {
    std::string archive;
    ASSERT_TRUE(zt::WriteArchive({{"a.txt", "abc"}}, &archive));
    // A comment that itself holds an end signature, and 100 bytes of loader before the data.
    std::string comment = std::string("PK\x05\x06", 4) + "not the end";
    std::string withComment = archive;
    // The comment length is the end record's last field, two bytes with the low one first. The
    // comment has 4 + 11 = 15 bytes, so setting the low byte is enough.
    withComment[withComment.size() - 2] = (char)comment.size();
    withComment += comment;
    std::string prefixed = std::string(100, 'L') + withComment;
    ZipSource src = zt::SourceOf(prefixed);
    ZipReader r;
    ASSERT_TRUE(ZipReaderOpen(&r, &src));
    // The stored offsets still count from the archive's own start, so the reader must work out the
    // 100 bytes in front and add them to each offset.
    EXPECT_EQ(100u, r.end.base);
    std::string back;
    ASSERT_TRUE(zt::ReadMember(&r, 0, &back));
    EXPECT_EQ("abc", back);
    ZipReaderClose(&r);
}

// Writers that cannot know a member's size in advance (Info-ZIP reading a pipe) put a zip64
// end record and its locator between the central directory and the end record, with every
// value still fitting the end record. Such an archive reads; one whose zip64 record says
// something else is refused.
TEST(ZipFormat, AZip64EndRecordBeforeTheEndRecordIsSteppedOver) {
    std::string sound;
    ASSERT_TRUE(
        zt::WriteArchive({{"a.txt", "abc"}, {"b.txt", zt::Pattern(5000, 7, true)}}, &sound));
    // The archive has no comment, so the end record is exactly its last ZIP_END_SIZE bytes. The
    // directory's size is at offset 12 in it and the directory's offset at 16.
    uint32_t end = (uint32_t)sound.size() - ZIP_END_SIZE;
    uint32_t size = ZipGet32((const uint8_t *)sound.data() + end + 12);
    uint32_t offset = ZipGet32((const uint8_t *)sound.data() + end + 16);
    // This copies the bytes as they lie in memory, which gives the file's order on a little-endian
    // machine only.
    auto le32 = [](uint32_t v) { return std::string((const char *)&v, 4); };
    auto le64 = [&](uint32_t v) { return le32(v) + le32(0); };
    // Builds the 56-byte zip64 end record followed by its 20-byte locator. The record's size field
    // leaves out the signature and the field itself, hence the 12. The locator points at end
    // because the record is inserted just there.
    auto zip64 = [&](uint32_t entries, uint32_t centralSize, uint32_t disks) {
        return le32(ZIP_SIG_END64) + le64(ZIP64_END_SIZE - 12) +
               std::string("\x2d\x00\x2d\x00", 4) + le32(0) + le32(0) + le64(entries) +
               le64(entries) + le64(centralSize) + le64(offset) + le32(ZIP_SIG_LOCATOR64) +
               le32(0) + le64(end) + le32(disks);
    };
    // Each refused case departs from the agreeing one in a single point. With the locator alone,
    // its offset leads to the locator itself, where the record's signature is not found.
    const struct {
        const char *what;
        std::string records;
        bool opens;
    } cases[] = {
        {"agreeing", zip64(2, size, 1), true},
        {"another entry count", zip64(3, size, 1), false},
        {"another directory size", zip64(2, size + 1, 1), false},
        {"two disks", zip64(2, size, 2), false},
        {"a locator alone", zip64(2, size, 1).substr(ZIP64_END_SIZE), false},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Everything before end keeps its place, so the offsets in the directory and the end
        // record remain right.
        std::string archive = sound.substr(0, end) + c.records + sound.substr(end);
        ZipSource src = zt::SourceOf(archive);
        ZipReader r;
        ASSERT_EQ(c.opens, ZipReaderOpen(&r, &src) != 0);
        if (!c.opens)
            continue;
        // The 76 inserted bytes lie between the directory and the end record and must not be taken
        // for a prefix before the archive.
        EXPECT_EQ(0u, r.end.base);
        std::string back;
        ASSERT_TRUE(zt::ReadMember(&r, 0, &back));
        EXPECT_EQ("abc", back);
        ASSERT_TRUE(zt::ReadMember(&r, 1, &back));
        EXPECT_TRUE(back == zt::Pattern(5000, 7, true));
        ZipReaderClose(&r);
    }
}

// 65,535 members fill the end record's count to all ones, as writers leave it when no zip64
// record is needed: the archive reads with every member.
TEST(ZipFormat, AnArchiveOfExactly65535MembersReads) {
    std::vector<Member> members;
    // Empty folders keep the archive small, as each costs only its headers and name.
    for (int i = 0; i < 65535; i++)
        members.push_back({"f" + std::to_string(i) + "/", ""});
    std::string archive;
    ASSERT_TRUE(zt::WriteArchive(members, &archive));
    uint32_t end = (uint32_t)archive.size() - ZIP_END_SIZE;
    // The total count is at offset 10 of the end record; 0xFFFF is also the value that marks a
    // count moved to a zip64 record.
    ASSERT_EQ(0xFFFFu, ZipGet16((const uint8_t *)archive.data() + end + 10));
    ZipSource src = zt::SourceOf(archive);
    ZipReader r;
    ASSERT_TRUE(ZipReaderOpen(&r, &src));
    EXPECT_EQ(65535u, r.end.entries);
    // The last index is 65534. Names are compared by length, here 7 bytes, as they lie in the
    // directory without a terminator.
    EXPECT_EQ(0, memcmp(ZipEntryName(&r, 65534), "f65534/", 7));
    ZipReaderClose(&r);
}

TEST(ZipFormat, WriterRefusesWhatTheFormatCannotHold) {
    std::string archive;
    ZipSink sink = {&archive, zt::Append};
    ZipWriter w;
    ZipWriterStart(&w, &sink);
    // One byte over the limit, to hit the boundary itself.
    std::string longName(ZIP_MAX_NAME + 1, 'n');
    EXPECT_FALSE(ZipWriterBegin(&w, (const uint8_t *)"", 0, 0, 0, 0));
    EXPECT_FALSE(
        ZipWriterBegin(&w, (const uint8_t *)longName.data(), (uint16_t)longName.size(), 0, 0, 0));
    // The two refused names before this must leave the writer ready for a good one.
    ASSERT_TRUE(ZipWriterBegin(&w, (const uint8_t *)"a", 1, 0, 0, 0));
    EXPECT_FALSE(ZipWriterBegin(&w, (const uint8_t *)"b", 1, 0, 0, 0)); // one at a time
    // The refused "b" must not have disturbed "a", which is still open and ends normally.
    ASSERT_TRUE(ZipWriterEnd(&w));
    ASSERT_TRUE(ZipWriterFinish(&w));
}

// A sink that fails after some bytes: the failure reaches the caller, never a half success.
static int FailAfter(void *context, const void *buf, uint32_t n) {
    uint32_t *left = (uint32_t *)context;
    // A write that does not fit is refused whole and leaves the budget as it was, so a later,
    // smaller write may succeed. An earlier failure therefore has to be remembered and cannot be
    // read from the last call.
    if (n > *left)
        return 0;
    *left -= n;
    return 1;
}

TEST(ZipFormat, AFailingSinkFailsTheMemberAndTheArchive) {
    // No budget here holds 200000 incompressible bytes: 0 and 20 cannot even take the 30-byte
    // local header, the larger ones run out later.
    for (uint32_t room : {0u, 20u, 5000u, 100000u}) {
        SCOPED_TRACE(room);
        uint32_t left = room;
        ZipSink sink = {&left, FailAfter};
        ZipWriter w;
        ZipWriterStart(&w, &sink);
        std::string data = zt::Pattern(200000, 9, false);
        int ok = ZipWriterBegin(&w, (const uint8_t *)"a", 1, 0, 0, 0);
        for (size_t at = 0; ok && at < data.size(); at += 4096)
            ok = ZipWriterWrite(&w, data.data() + at, 4096);
        ok = ok && ZipWriterEnd(&w);
        // Finish stands first so that it is called even after a failure. Either value may report
        // the trouble; only both being true would be a false success.
        EXPECT_FALSE(ZipWriterFinish(&w) && ok);
    }
}

// Damage in each record: the reader refuses at the open, at the member or at the read, and
// never reads outside the buffer.
TEST(ZipFormat, DamagedArchivesFailAtTheRightStep) {
    std::string sound;
    ASSERT_TRUE(zt::WriteArchive({{"text.txt", zt::Pattern(20000, 11, true)}}, &sound));
    // Searching from the back finds the real end record, as no comment follows it.
    uint32_t end = (uint32_t)sound.rfind(std::string("PK\x05\x06", 4));
    uint32_t cd = ZipGet32((const uint8_t *)sound.data() + end + 16);
    // The data begins behind the fixed local header and the 8 bytes of "text.txt".
    uint32_t data = ZIP_LOCAL_SIZE + 8;
    // The first step at which a case must fail; the steps before it must still succeed. Member
    // here hides zt::Member inside this test.
    enum Step { Open, Member, Read };
    struct Damage {
        const char *what;
        uint32_t at;
        std::string bytes;
        Step fails;
    };
    auto le32 = [](uint32_t v) { return std::string((const char *)&v, 4); };
    // Strings with zero bytes in them are given a length, as they would otherwise stop at the
    // first zero. At cd the fields are flags at 8, method at 10, CRC at 16, compressed size at 20,
    // size at 24, name length at 28 and local header offset at 42. The true size is 20000, so
    // 19999 is wrong by a single byte.
    const Damage cases[] = {
        {"end signature", end, "XX", Open},
        {"end on another disk", end + 4, "\x01", Open},
        {"central offset past the end", end + 16, le32(end + 1), Open},
        {"central size past the end", end + 12, le32(0x10000000), Open},
        {"entry count beyond the directory", end + 8, std::string("\x09\x00\x09\x00", 4), Open},
        {"zip64 marker", end + 16, le32(0xFFFFFFFF), Open},
        {"central signature", cd, "XX", Open},
        {"name running out of the directory", cd + 28, "\xff\xff", Open},
        {"local header past the data", cd + 42, le32(end), Open},
        {"compressed size past the data", cd + 20, le32(end), Open},
        {"local signature", 0, "XX", Member},
        {"local extra running into the directory", 28, "\xff\xff", Member},
        {"encrypted", cd + 8, std::string("\x01\x00", 2), Member},
        {"unknown method", cd + 10, std::string("\x0c\x00", 2), Member},
        {"deflate data", data + 2, "\xff\xff\xff\xff", Read},
        {"CRC", cd + 16, le32(0x12345678), Read},
        {"size larger", cd + 24, le32(30000), Read},
        {"size smaller", cd + 24, le32(19999), Read},
        {"compressed size smaller", cd + 20, le32(100), Read},
    };
    for (const Damage &c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = sound;
        // As many bytes are replaced as are put in, so no other record moves.
        bad.replace(c.at, c.bytes.size(), c.bytes);
        ZipSource src = zt::SourceOf(bad);
        ZipReader r;
        int opened = ZipReaderOpen(&r, &src);
        EXPECT_EQ(c.fails != Open, opened != 0);
        // A reader that failed to open is not closed, here and in the tests below.
        if (!opened)
            continue;
        ZipMemberReader m;
        int member = ZipMemberOpen(&m, &r, 0);
        EXPECT_EQ(c.fails != Member, member != 0);
        if (member) {
            std::string back;
            // ReadMember opens the member again with a reader of its own; m only probes the open
            // step. A wrong CRC can show only after all the data was handed out, so it is the
            // final status that counts.
            EXPECT_FALSE(zt::ReadMember(&r, 0, &back));
            ZipMemberClose(&m);
        }
        ZipReaderClose(&r);
    }
}

TEST(ZipFormat, EveryTruncationIsRefused) {
    std::string data = zt::Pattern(9000, 12, true);
    std::string sound;
    ASSERT_TRUE(zt::WriteArchive({{"a.txt", data}, {"b.txt", "bee"}}, &sound));
    // Tries each length from 0 to one byte short of the whole. The end record comes last, so every
    // cut damages or removes it.
    for (size_t n = 0; n < sound.size(); n++) {
        std::string cut = sound.substr(0, n);
        ZipSource src = zt::SourceOf(cut);
        ZipReader r;
        ASSERT_FALSE(ZipReaderOpen(&r, &src)) << n;
    }
}

// Every single damaged byte of a small archive: the reader may refuse at any step, but what
// it hands out whole is always the original data.
TEST(ZipFormat, NoDamagedByteLetsWrongDataThrough) {
    // A stored member, a folder and a deflated member, so that the damage reaches each way of
    // holding data.
    const std::vector<Member> members = {
        {"stored.txt", "short"}, {"sub/", ""}, {"sub/deflated.txt", zt::Pattern(3000, 13, true)}};
    std::string sound;
    ASSERT_TRUE(zt::WriteArchive(members, &sound));
    int refused = 0;
    for (size_t at = 0; at < sound.size(); at++) {
        std::string bad = sound;
        // XOR with a value other than 0 changes every byte, whatever it held: 0x50 becomes 0x0A.
        bad[at] = (char)(bad[at] ^ 0x5A);
        ZipSource src = zt::SourceOf(bad);
        ZipReader r;
        if (!ZipReaderOpen(&r, &src)) {
            refused++;
            continue;
        }
        // A damaged count may be smaller or larger than the real one, so both bounds are needed
        // before indexing.
        for (uint32_t i = 0; i < r.end.entries && i < members.size(); i++) {
            std::string back;
            // Success means that the read reached the member's end. Only the data is compared, so
            // a change in a name or a time may go unnoticed here.
            if (zt::ReadMember(&r, i, &back, 1000))
                EXPECT_TRUE(back == members[i].data) << "byte " << at << " member " << i;
            else
                refused++;
        }
        ZipReaderClose(&r);
    }
    // Without any refusal the loop would have proved nothing about damage being detected.
    EXPECT_GT(refused, 0);
}

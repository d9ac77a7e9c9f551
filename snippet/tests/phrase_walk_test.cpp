// Walking the phrase file on the device: records read whole however long, records that lie
// across the end of a read, and damaged lengths that stop the walk.
#include <gtest/gtest.h>
#include "phrase_fixture.h"
#include <vector>

TEST(PhraseWalk, AnEmptyFileHasNoRecords) {
    pf::Write("");
    pf::Open file;
    std::vector<pf::Seen> seen;
    EXPECT_EQ(PHRASE_WALK_DONE, pf::Walk(&file, &seen));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ((uint32_t)PHRASE_BUFFER_START, file.bufferSize);
}

TEST(PhraseWalk, ARecordOver4096BytesIsReadWholeAndTheBufferGrowsTo1024Steps) {
    WideText longText(2600, L'L'); // about 5.2 kB
    std::string first = pf::Phrase(0, L"first", L"one");
    std::string big = pf::Phrase(0, L"long", longText);
    ASSERT_GT(big.size(), 4096u);
    pf::Write(first + big + pf::Phrase(0, L"after", L"two"));
    pf::Open file;
    std::vector<pf::Seen> seen;
    ASSERT_EQ(PHRASE_WALK_DONE, pf::Walk(&file, &seen));
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(first.size(), seen[1].offset);
    EXPECT_EQ(longText, seen[1].text);
    EXPECT_EQ(L"after", seen[2].title);
    EXPECT_EQ((big.size() + 1023) / 1024 * 1024, file.bufferSize);
    // The buffer keeps its size for the next walk.
    ASSERT_EQ(PHRASE_WALK_DONE, pf::Walk(&file, &seen));
    EXPECT_EQ((big.size() + 1023) / 1024 * 1024, file.bufferSize);
}

TEST(PhraseWalk, RecordsAcrossTheEndOfARead) {
    // The second record starts before byte 4096 and ends behind it; the third record's header
    // itself straddles the next read's end.
    std::string a = pf::Phrase(0, L"a", WideText(2030, L'a'));
    std::string b = pf::Phrase(1, L"b", L"across the edge of the buffer");
    ASSERT_LT(a.size(), 4096u);
    ASSERT_GT(a.size() + b.size(), 4096u);
    // The second read starts at b; c begins two bytes before that read's end.
    size_t padSize = 4096 - 2 - b.size();
    std::string pad = pf::Phrase(0, L"pad", WideText((padSize - 16) / 2, L'p'));
    ASSERT_EQ(padSize, pad.size());
    std::string c = pf::Phrase(2, L"c", L"header split");
    pf::Write(a + b + pad + c);
    pf::Open file;
    std::vector<pf::Seen> seen;
    ASSERT_EQ(PHRASE_WALK_DONE, pf::Walk(&file, &seen));
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(a.size(), seen[1].offset);
    EXPECT_EQ(L"across the edge of the buffer", seen[1].text);
    EXPECT_EQ(1, seen[1].parent);
    EXPECT_EQ(a.size() + b.size() + pad.size(), seen[3].offset);
    EXPECT_EQ(L"header split", seen[3].text);
    EXPECT_EQ(2, seen[3].parent);
    EXPECT_EQ((uint32_t)PHRASE_BUFFER_START, file.bufferSize);
}

TEST(PhraseWalk, DamagedLengthsStopTheWalkAfterTheGoodRecords) {
    std::string good = pf::Phrase(0, L"good", L"text");
    struct Case {
        const char *what;
        std::string tail;
    } cases[] = {
        {"length 0", std::string("\x00\x00\x00\x00", 4) + pf::Phrase(0, L"x", L"y")},
        {"length 3", std::string("\x00\x00\x03\x00", 4) + pf::Phrase(0, L"x", L"y")},
        {"past the end", pf::Record(0, 0, L"x", L"y", true, 400)},
        {"three bytes", std::string("\x00\x00\x08", 3)},
        {"past the end beyond a grown buffer", pf::Record(0, 0, L"x", L"y", true, 9000)},
    };
    for (const Case &c : cases) {
        std::string tail = c.tail;
        if (tail.size() > 40)
            tail.resize(40); // a record that claims more than the file holds
        pf::Write(good + good + tail);
        pf::Open file;
        std::vector<pf::Seen> seen;
        EXPECT_EQ(PHRASE_WALK_DAMAGED, pf::Walk(&file, &seen)) << c.what;
        EXPECT_EQ(2u, seen.size()) << c.what;
    }
}

TEST(PhraseWalk, ARecordIsReadOnlyWhereOneBegins) {
    std::string a = pf::Phrase(0, L"a", L"first");
    std::string b = pf::Phrase(0, L"b", L"second");
    pf::Write(a + b);
    pf::Open file;
    PhraseRecord record;
    ASSERT_TRUE(PhraseReadRecord(&file.disk, &file.bufferSize, (uint32_t)a.size(), &record));
    EXPECT_EQ(b, std::string((const char *)record.bytes, record.header.length));
    PhraseFreeRecord(&record);
    for (uint32_t offset : {1u, 2u, (uint32_t)a.size() + 4, (uint32_t)(a.size() + b.size())})
        EXPECT_FALSE(PhraseReadRecord(&file.disk, &file.bufferSize, offset, &record)) << offset;
}

// The phrase record: built byte for byte, the rules for a record saved without a title, the
// length limit, and titles and texts read back within a record's length.
#include <gtest/gtest.h>
#include "phrase_fixture.h"
#include <vector>

namespace {

std::string Build(int parent, int folder, const WideText &title, const WideText &text,
                  bool phrase) {
    std::vector<uint8_t> out(PHRASE_RECORD_MAX + 1);
    uint32_t n = PhraseBuildRecord(
        (uint8_t)parent, (uint8_t)folder, (const PhraseUnit *)title.c_str(), title.size(),
        (const PhraseUnit *)text.c_str(), text.size(), phrase, out.data(), out.size());
    return std::string((const char *)out.data(), n);
}

WideText TitleOf(const std::string &record) {
    PhraseVisit visit = {0, {}, (const uint8_t *)record.data()};
    EXPECT_TRUE(PhraseParseHeader(visit.record, record.size(), &visit.header));
    return pf::Title(&visit);
}

WideText TextOf(const std::string &record) {
    return pf::Text((const uint8_t *)record.data(), record.size());
}

} // namespace

TEST(PhraseRecord, TitledRecordsAreLaidOutByteForByte) {
    // A phrase: 2 x (T + X + 3) bytes with T = 3 ("Hi" and NUL), X = 4 ("abc" and NUL).
    std::string phrase = std::string("\x02\x00\x14\x00", 4) + pf::Units(L"Hi") +
                         std::string(2, '\0') + pf::Units(L"abc") + std::string(4, '\0');
    EXPECT_EQ(phrase, Build(2, 0, L"Hi", L"abc", true));
    // A folder: no text, its number in byte 1.
    std::string folder =
        std::string("\x00\x07\x10\x00", 4) + pf::Units(L"Work") + std::string(4, '\0');
    EXPECT_EQ(folder, Build(0, 7, L"Work", L"", false));
    EXPECT_EQ(20u, PhraseRecordLength(2, 3, 1));
    EXPECT_EQ(16u, PhraseRecordLength(4, 0, 0));
}

TEST(PhraseRecord, AnEmptyTitleShowsTheTextOrItsFirst24CharactersAndDots) {
    const WideText thirty = L"quick brown fox jumps over it!";
    ASSERT_EQ(30u, thirty.size());
    struct Case {
        WideText text;
        bool phrase;
        WideText title;
        size_t length; // 2 x (28 + X + 3)
    } cases[] = {
        {L"abc", true, L"abc", 2 * (28 + 4 + 3)},
        {thirty, true, L"quick brown fox jumps ov...", 2 * (28 + 31 + 3)},
        {thirty.substr(0, 24), true, thirty.substr(0, 24) + L"...", 2 * (28 + 25 + 3)},
        {thirty.substr(0, 23), true, thirty.substr(0, 23), 2 * (28 + 24 + 3)},
        {L"", true, L"", 2 * (28 + 1 + 3)},
        {L"", false, L"", 2 * (28 + 0 + 3)},
    };
    for (const Case &c : cases) {
        std::string record = Build(0, c.phrase ? 0 : 3, L"", c.text, c.phrase);
        ASSERT_EQ(c.length, record.size()) << "text " << c.text.size();
        EXPECT_EQ(c.title, TitleOf(record)) << "text " << c.text.size();
        if (c.phrase) {
            EXPECT_EQ(c.text, TextOf(record));
        }
        EXPECT_EQ(0, record.back()) << "the record ends with a zero unit";
        EXPECT_EQ(0, record[record.size() - 2]);
    }
}

TEST(PhraseRecord, RecordsOverThe16BitLengthAreRefused) {
    // 2 x (T + X + 3) must stay within 65535: T + X at most 32764.
    EXPECT_EQ(65534u, PhraseRecordLength(9, 32753, 1));
    EXPECT_EQ(0u, PhraseRecordLength(9, 32754, 1));
    EXPECT_EQ(0u, PhraseRecordLength(40000, 0, 0));
    WideText big(32754, L'x');
    EXPECT_TRUE(Build(0, 0, L"too long!", big, true).empty());
    // An output buffer one byte short is refused too.
    std::vector<uint8_t> out(19);
    EXPECT_EQ(0u, PhraseBuildRecord(0, 0, (const PhraseUnit *)L"Hi", 2, (const PhraseUnit *)L"abc",
                                    3, 1, out.data(), out.size()));
}

TEST(PhraseRecord, TitleAndTextStopAtTheRecordsEnd) {
    // A damaged record without any NUL: the title runs to the record's end, no text.
    std::string noNul = std::string("\x00\x00\x0A\x00", 4) + pf::Units(L"abc");
    EXPECT_EQ(L"abc", TitleOf(noNul));
    EXPECT_EQ(L"", TextOf(noNul));
    // A title NUL but a text cut by the length.
    std::string cut = std::string("\x00\x00\x0C\x00", 4) + pf::Units(L"a") + std::string(2, '\0') +
                      pf::Units(L"xyz");
    cut.resize(12);
    EXPECT_EQ(L"a", TitleOf(cut));
    EXPECT_EQ(L"xy", TextOf(cut));
    // A bare header: nothing at all.
    std::string bare("\x00\x00\x04\x00", 4);
    EXPECT_EQ(L"", TitleOf(bare));
    EXPECT_EQ(L"", TextOf(bare));
}

TEST(PhraseRecord, HeadersBelowFourBytesAreDamaged) {
    PhraseHeader h;
    const uint8_t lengths[][4] = {{0, 0, 0, 0}, {0, 0, 3, 0}, {1, 2, 4, 0}, {5, 6, 0x34, 0x12}};
    const bool good[] = {false, false, true, true};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(good[i], PhraseParseHeader(lengths[i], 4, &h) != 0) << i;
    EXPECT_EQ(0x1234, h.length);
    EXPECT_EQ(5, h.parent);
    EXPECT_EQ(6, h.folder);
    EXPECT_FALSE(PhraseParseHeader(lengths[3], 3, &h));
}

// The Localize.txt compiler, the table format, the HZ decoder and the built-in image, on
// buffers.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "localize.h"
#include "nlsformat.h"
#include "hz.h"
#include "widetext.h"

extern const uint8_t g_builtinImage[];
extern const size_t g_builtinImageBytes;

namespace {

struct Compiled {
    // The compiler's own answer, 1 or 0; the tests expect table to be empty when it is 0.
    int ok;
    LocalizeOutcome outcome;
    std::string table;
};

Compiled Compile(const WideText &text) {
    Compiled c;
    c.table.resize(LocalizeCapacity(text.size()));
    size_t size = 0;
    c.ok = LocalizeCompile((const uint16_t *)text.data(), text.size(), (uint8_t *)&c.table[0],
                           c.table.size(), &size, &c.outcome);
    c.table.resize(size);
    return c;
}

// Entries "NNNN "sNNNN"" for from to to, CR LF each.
WideText Entries(int from, int to) {
    WideText s;
    for (int n = from; n <= to; n++)
        s += WideNumber(n) + L" \"s" + WideNumber(n) + L"\"\r\n";
    return s;
}

WideText TableString(const std::string &table, uint32_t index) {
    uint32_t units;
    const uint8_t *at = NlsImageString((const uint8_t *)table.data(), index, &units);
    WideText s(units, L'\0');
    memcpy(&s[0], at, units * 2);
    return s;
}

} // namespace

struct ErrorCase {
    const char *name;
    WideText source;
    int kind;
    int value;
    int value2;
};

TEST(LocalizeCompiler, StopsAtTheFirstErrorWithItsKindAndValue) {
    const WideText base = Entries(1000, 1553);
    const ErrorCase cases[] = {
        {"number below 1000", L"; a comment\r\n1000 \"a\"\r\n999 \"x\"\r\n", 0, 3, 0},
        {"number above 1767", base + L"\r\n1768 \"x\"\r\n", 0, 556, 0},
        {"line after a continued entry and a comment",
         L"1000 \"a \\\r\n b\"\r\n; note\r\n\r\n1768 \"x\"\r\n", 0, 5, 0},
        {"five digits", L"10000 \"x\"\r\n", 0, 1, 0},
        {"not four digits", L"\r\n\r\n10a0 \"x\"\r\n", 0, 3, 0},
        {"no quote", base + L"1005 Horizontal:\r\n", 2, 1005, 0},
        {"number only, at the end", base + L"1006", 2, 1006, 0},
        {"unknown escape", base + L"1007 \"a\\tb\"\r\n", 1, 1007, 0},
        {"backslash at the very end", base + L"1008 \"a\\", 1, 1008, 0},
        {"missing number", Entries(1000, 1000) + Entries(1002, 1553), 6, 1001, 0},
        {"one short of the least", Entries(1000, 1552), 5, 553, 554},
        {"no entries at all", L"; nothing\r\n\r\n", 5, 0, 554},
        {"text the ring cannot return", base + L"1009 \"" + WideText(1023, L'x') + L"\"\r\n", 7,
         1009, 0},
    };
    for (const ErrorCase &c : cases) {
        Compiled r = Compile(c.source);
        EXPECT_EQ(0, r.ok) << c.name;
        EXPECT_EQ(c.kind, r.outcome.kind) << c.name;
        EXPECT_EQ(c.value, r.outcome.value) << c.name;
        if (c.kind == LOCALIZE_TOO_FEW) {
            EXPECT_EQ(c.value2, r.outcome.value2) << c.name;
        }
        EXPECT_TRUE(r.table.empty()) << c.name;
    }
}

TEST(LocalizeCompiler, AcceptsFromTheLeastToTheMostStrings) {
    const struct {
        int last;
        uint32_t count;
    } cases[] = {{1553, 554}, {1735, 736}, {1767, 768}};
    for (auto c : cases) {
        Compiled r = Compile(Entries(1000, c.last));
        ASSERT_EQ(1, r.ok) << c.last;
        EXPECT_EQ(LOCALIZE_COMPLETE, r.outcome.kind);
        EXPECT_EQ((int)c.count, r.outcome.value);
        uint32_t count = 0;
        ASSERT_TRUE(
            NlsCheckImage((const uint8_t *)r.table.data(), r.table.size(), NLS_MAX_COUNT, &count));
        EXPECT_EQ(c.count, count);
        EXPECT_EQ(L"s" + WideNumber(c.last), TableString(r.table, count - 1));
    }
}

TEST(LocalizeCompiler, ResolvesEscapesJoinsAndLineRules) {
    WideText source = L"  ; comment with leading blanks\r\n" + Entries(1010, 1553) +
                      L"1000 \"q\\\"b\\\\c\\0d\\ne\\rf\"\r\n"
                      L"1001 \"one \\\r\n      two\"\r\n"
                      L"1002 \"open\r\n"
                      L"1003 \"kept\" and this is ignored\r\n"
                      L"1004 \"first\"\r\n"
                      L"1004 \"second\"\r\n"
                      L"1005\t\"tab\"\n"
                      L"1006 \"lf\"\n"
                      L"1007 \"\"\r\n"
                      L"1008 \" blanks kept \"\r\n"
                      L"1009 \"list\\0two\\0\"";
    Compiled r = Compile(source);
    ASSERT_EQ(1, r.ok) << r.outcome.kind << " " << r.outcome.value;
    const struct {
        uint32_t index;
        WideText text;
    } expected[] = {
        {0, WideText(L"q\"b\\c\0d\ne\rf", 11)},
        {1, L"one two"},
        {2, L"open\r\n"},
        {3, L"kept"},
        {4, L"second"},
        {5, L"tab"},
        {6, L"lf"},
        {7, L""},
        {8, L" blanks kept "},
        {9, WideText(L"list\0two\0", 9)},
        {10, L"s1010"},
    };
    for (const auto &e : expected)
        EXPECT_EQ(e.text, TableString(r.table, e.index)) << e.index;
}

TEST(LocalizeCompiler, TakesTheLongestTextTheRingCanReturn) {
    Compiled r = Compile(Entries(1001, 1553) + L"1000 \"" + WideText(1022, L'y') + L"\"");
    ASSERT_EQ(1, r.ok);
    EXPECT_EQ(WideText(1022, L'y'), TableString(r.table, 0));
}

TEST(NlsFormat, ReaderRefusesCountsAndOffsetsThatCannotBeTrusted) {
    // The cases below patch this table by byte position: the count's offset is at 0, the count at
    // 4, and the string offsets start at 8 with four bytes each. After the 554 offsets comes one
    // more, at 8 + 4 * 554, that marks the end, so the strings start at 8 + 4 * 555 = 2228.
    Compiled good = Compile(Entries(1000, 1553));
    ASSERT_EQ(1, good.ok);
    auto put = [](std::string &t, size_t at, uint32_t v) { NlsWriteU32((uint8_t *)&t[at], v); };
    const struct {
        const char *name;
        // A plain function pointer takes only lambdas without captures, which is why put is handed
        // in as a parameter.
        void (*change)(std::string &t, decltype(put) &p);
        int valid;
    } cases[] = {
        {"as written", [](std::string &, decltype(put) &) {}, 1},
        {"count above 768", [](std::string &t, decltype(put) &p) { p(t, 4, 769); }, 0},
        {"count offset beyond the file",
         [](std::string &t, decltype(put) &p) { p(t, 0, (uint32_t)t.size()); }, 0},
        {"count offset inside itself", [](std::string &t, decltype(put) &p) { p(t, 0, 2); }, 0},
        {"falling offsets", // string 5 would begin before string 4, inside the file
         [](std::string &t, decltype(put) &p) {
             p(t, 8 + 4 * 5, NlsReadU32((const uint8_t *)&t[8 + 4 * 4]) - 2);
         },
         0},
        {"offset beyond the file",
         [](std::string &t, decltype(put) &p) { p(t, 8 + 4 * 5, 100000); }, 0},
        {"first string inside the offsets", [](std::string &t, decltype(put) &p) { p(t, 8, 12); },
         0},
        {"end beyond the file",
         [](std::string &t, decltype(put) &p) { p(t, 8 + 4 * 554, (uint32_t)t.size() + 2); }, 0},
        {"file cut short", [](std::string &t, decltype(put) &) { t.resize(t.size() - 2); }, 0},
        {"header cut short", [](std::string &t, decltype(put) &) { t.resize(100); }, 0},
        {"fewer strings than the built-in table",
         [](std::string &t, decltype(put) &p) { p(t, 4, 10); }, 1},
    };
    for (const auto &c : cases) {
        // Each case changes a fresh copy, so no damage carries over to the next one.
        std::string t = good.table;
        c.change(t, put);
        uint32_t count = 0;
        EXPECT_EQ(c.valid,
                  NlsCheckImage((const uint8_t *)t.data(), t.size(), NLS_MAX_COUNT, &count))
            << c.name;
    }
}

// Seventeen bytes are the smallest input that needs a second line. Byte 15 is 15 * 17 = 0xFF, and
// byte 16 is 272, which wraps to 0x10, so the two sides of the break are easy to find.
TEST(NlsFormat, DumpTextBreaksTheLineAfterEverySixteenthByte) {
    std::vector<uint8_t> bytes(17);
    for (int i = 0; i < 17; i++)
        bytes[i] = (uint8_t)(i * 17);
    // The first call has no buffer and only measures; the second fills a string of exactly that
    // length.
    std::string text(NlsDumpText(bytes.data(), bytes.size(), nullptr, 0), '\0');
    NlsDumpText(bytes.data(), bytes.size(), &text[0], text.size());
    EXPECT_EQ(0u, text.find("0x00, 0x11, 0x22, "));
    EXPECT_NE(std::string::npos, text.find("0xFF, \r\n\t0x10, "));
    // Six characters a byte, as in "0x00, ", plus CR, LF and tab for the one break: 105.
    EXPECT_EQ(17u * 6 + 3, text.size());
}

TEST(BuiltinTable, HoldsTheSuiteStringsFromOffset2956) {
    uint32_t count = 0;
    ASSERT_TRUE(NlsCheckImage(g_builtinImage, g_builtinImageBytes, NLS_MAX_COUNT, &count));
    EXPECT_EQ(736u, count);
    EXPECT_EQ(4u, NlsReadU32(g_builtinImage));
    EXPECT_EQ(2956u, NlsReadU32(g_builtinImage + 8));
    EXPECT_EQ(g_builtinImageBytes, NlsReadU32(g_builtinImage + 8 + 4 * 736));
    std::string image((const char *)g_builtinImage, g_builtinImageBytes);
    EXPECT_EQ(L"Settings", TableString(image, 0));
    EXPECT_EQ(L"Auto Update", TableString(image, 735));
    EXPECT_EQ(L"\\Windows\\calc.exe", TableString(image, 218));
    EXPECT_EQ(L"Missing Quote (\") for ID%d", TableString(image, 549));
    EXPECT_EQ(WideText(L"Tap\0Dbl\0Up\0Lft\0Rgt\0\0", 20), TableString(image, 678));
    EXPECT_GT(TableString(image, 361).size(), 40u); // the parent-link message
    const int unused[] = {1021, 1022, 1023, 1054, 1088, 1090, 1092, 1099, 1170,
                          1231, 1240, 1261, 1265, 1386, 1408, 1409, 1419, 1423,
                          1425, 1427, 1476, 1504, 1618, 1622, 1667, 1668};
    for (int n : unused)
        EXPECT_EQ(L"", TableString(image, n - 1000)) << n;
    for (uint32_t i = 0; i < count; i++)
        EXPECT_LE(TableString(image, i).size(), NLS_MAX_STRING_UNITS) << i;
}

TEST(Hz, DecodesToGbBytes) {
    const struct {
        // Inside ~{ and ~} each byte gets its high bit set: '<' 0x3C becomes 0xBC and ':' 0x3A
        // becomes 0xBA. A tilde in second place becomes 0xFE in the same way and starts no escape.
        const char *hz;
        std::string gb;
    } cases[] = {
        {"plain", "plain"},
        {"~{<:Ky~}", "\xBC\xBA\xCB\xF9"},
        {"a~~b", "a~b"},
        {"a~\nb", "ab"},
        {"a~\r\nb", "ab"},
        {"~{<~~}x", "\xBC\xFEx"},     // a tilde as the second byte of a pair
        {"~{<:\nab", "\xBC\xBA\nab"}, // a line end closes GB mode
        {"~x~}y", "~xy"},             // not an escape; a stray close
        {"end~", "end~"},
    };
    for (const auto &c : cases) {
        // The output buffer is as long as the input, which is enough because escapes only shrink
        // the text; the returned length then cuts it.
        std::string in = c.hz, out(in.size(), '\0');
        out.resize(HzToGb((const uint8_t *)in.data(), in.size(), (uint8_t *)&out[0]));
        EXPECT_EQ(c.gb, out) << c.hz;
    }
}

// Translated formats: only the conversions the caller supplied are filled, everything else is
// copied as it stands, and the result never leaves its buffer.
#include <gtest/gtest.h>
#include <string>
#include "textfill.h"

namespace {

// Runs FillText on a buffer of chars units and checks, for whichever format it is given, the
// closing NUL and the units behind the buffer. The vectors own the value arrays that v points to,
// so they have to live until the call returns.
std::wstring Fill(const wchar_t *format, std::initializer_list<const wchar_t *> texts,
                  std::initializer_list<long> numbers, size_t chars = 256) {
    std::vector<const wchar_t *> t(texts);
    std::vector<long> n(numbers);
    TextFillValues v = {t.data(), (unsigned)t.size(), n.data(), (unsigned)n.size(), 0, 0};
    // The 8 extra units hold "#" and are not part of the size passed on; a write past the end
    // would change them.
    std::wstring out(chars + 8, L'#');
    size_t length = FillText(&out[0], chars, format, &v);
    EXPECT_EQ(L'\0', out[length]) << format;
    EXPECT_EQ(std::wstring(8, L'#'), out.substr(chars)) << "past the buffer: " << format;
    return out.substr(0, length);
}

} // namespace

TEST(TextFill, ConversionsTakeTheValuesOfTheirKind) {
    struct Case {
        const wchar_t *format;
        const wchar_t *expected;
    } cases[] = {
        {L"Version %s.", L"Version 4.93."},
        {L"Version %ls.", L"Version 4.93."},
        {L"\\Capt%.4d.bmp", L"\\Capt0042.bmp"},
        {L"[%5s|%-5s]", L"[ 4.93|two  ]"},
        {L"[%.2s]", L"[4.]"},
        {L"%d and %d", L"42 and -7"},
        {L"%u %x|", L"42 fffffff9|"},
        {L"%X %04d", L"2A -007"},
        {L"%-4d|%i", L"42  |-7"},
        {L"100%% sure", L"100% sure"},
        {L"no conversions", L"no conversions"},
    };
    // Texts and numbers are counted separately. -7 as "%x" shows its 32-bit pattern, fffffff9,
    // since long has 32 bits on Windows.
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, Fill(c.format, {L"4.93", L"two"}, {42, -7})) << c.format;
}

TEST(TextFill, ConversionsWithoutAValueStayAsTheyStand) {
    struct Case {
        const wchar_t *format;
        const wchar_t *expected;
    } cases[] = {
        {L"%s%s%n", L"only%s%n"},  {L"%n%p%c%f%S", L"%n%p%c%f%S"},
        {L"%d %d %d", L"5 %d %d"}, {L"tail %", L"tail %"},
        {L"tail %.", L"tail %."},  {L"%999999999999d", L"                               5"},
    };
    // The huge width is taken as 32, which gives 31 spaces and the 5.
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, Fill(c.format, {L"only"}, {5})) << c.format;
    TextFillValues none = {};
    wchar_t out[16];
    FillText(out, 16, L"%s%d", &none);
    EXPECT_EQ(std::wstring(L"%s%d"), out);
    EXPECT_EQ(0u, none.textsUsed);
}

TEST(TextFill, TheResultIsCutToItsBuffer) {
    std::wstring big(1000, L'x');
    big += L"%s%s%n";
    EXPECT_EQ(std::wstring(63, L'x'), Fill(big.c_str(), {L"a"}, {1}, 64));
    // Room for 3 units means two characters and the NUL, so the inserted text is cut after its
    // first letter.
    EXPECT_EQ(L"ab", Fill(L"a%sc", {L"bbbb"}, {}, 3));
    // A buffer of one unit has room for the NUL alone.
    EXPECT_EQ(L"", Fill(L"%32d", {}, {1}, 1));
    EXPECT_EQ(std::wstring(31, L' ') + L"1", Fill(L"%99d", {}, {1}));
}

// The short texts of file lists and the names put into texts of the string table.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "datetext.h"
#include "nametext.h"
#include "sizetext.h"

TEST(FileTexts, SizesInDecimalThousands) {
    struct Case {
        unsigned long n;
        const wchar_t *text;
    };
    const Case cases[] = {
        {0, L"0b"},
        {7, L"7b"},
        {532, L"532b"},
        {999, L"999b"},
        {1000, L"1.0K"},
        {1234, L"1.2K"},
        {9999, L"9.9K"},
        {10000, L"10K"},
        {12345, L"12K"},
        {999999, L"999K"},
        {1000000, L"1.0M"},
        {1500000, L"1.5M"},
        {3000000000ul, L"3.0G"},
        {0xFFFFFFFFul, L"4.2G"},
        {999999999ul, L"999M"},
    };
    for (const Case &c : cases) {
        wchar_t text[SIZE_TEXT_CHARS];
        ASSERT_EQ(1, SizeText(c.n, text, SIZE_TEXT_CHARS)) << c.n;
        EXPECT_STREQ(c.text, text) << c.n;
    }
    wchar_t small[4] = L"xyz";
    EXPECT_EQ(0, SizeText(1234, small, 4)); // "1.2K" needs 5
    EXPECT_EQ(0, small[0]);
    EXPECT_EQ(1, SizeText(99, small, 4));
    EXPECT_STREQ(L"99b", small);
    // A folder's total may pass 32 bits; it is shown whole, not cut to its low bits.
    const struct {
        unsigned long long n;
        const wchar_t *text;
    } totals[] = {{1234, L"1.2K"},
                  {0x100000000ull, L"4.2G"},
                  {5000000000ull, L"5.0G"},
                  {42000000000ull, L"42G"},
                  {18446744073709551615ull, L"18446744073G"}};
    for (const auto &c : totals) {
        wchar_t text[SIZE_TEXT_CHARS];
        ASSERT_EQ(1, TotalSizeText(c.n, text, SIZE_TEXT_CHARS)) << c.n;
        EXPECT_STREQ(c.text, text) << c.n;
    }
}

TEST(FileTexts, NumbersInGroupsOfThreeFromTheRight) {
    struct Case {
        unsigned long long n;
        const wchar_t *text;
    };
    const Case cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {1234567, L"1,234,567"},
        {4294967295ull, L"4,294,967,295"},
        {5000000000ull, L"5,000,000,000"},
        {18446744073709551615ull, L"18,446,744,073,709,551,615"},
    };
    for (const Case &c : cases) {
        wchar_t text[NUMBER_TEXT_CHARS];
        ASSERT_EQ(1, NumberText(c.n, text, NUMBER_TEXT_CHARS)) << c.n;
        EXPECT_STREQ(c.text, text) << c.n;
    }
    wchar_t small[5] = L"wxyz";
    EXPECT_EQ(0, NumberText(1000, small, 5)); // "1,000" needs 6
    EXPECT_EQ(0, small[0]);
}

// The device runs 5 hours 30 minutes east of UTC here (the test's TZ): a file time is shown
// in local time, as the short date and the time without seconds and marker.
TEST(FileTexts, DatesAreLocalShortDateAndTimeWithoutSeconds) {
    struct Case {
        SYSTEMTIME utc;
        const wchar_t *text;
    };
    const Case cases[] = {
        {{2024, 2, 0, 29, 7, 37, 45, 0}, L"2/29/2024 1:07"}, // 13:07 local
        {{2024, 12, 0, 31, 20, 15, 0, 0}, L"1/1/2025 1:45"}, // past midnight: the next year
    };
    for (const Case &c : cases) {
        FILETIME utc;
        ASSERT_TRUE(SystemTimeToFileTime(&c.utc, &utc));
        wchar_t text[DATE_TEXT_CHARS];
        ASSERT_EQ(1, DateText(&utc, text, DATE_TEXT_CHARS));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(0, DateText(&utc, text, 4));
        EXPECT_EQ(0, text[0]);
    }
}

TEST(FileTexts, NamesReplaceOnlyPercentS) {
    struct Case {
        const wchar_t *text, *name;
        size_t room;
        const wchar_t *out;
    };
    const Case cases[] = {
        {L"Can't process %s", L"a.zip", 64, L"Can't process a.zip"},
        {L"The file %s already exists!", L"x%d.txt", 64, L"The file x%d.txt already exists!"},
        {L"%d %n %x and %s", L"n", 64, L"%d %n %x and n"},
        {L"no name", L"n", 64, L"no name"},
        {L"Can't process %s", L"long name", 18, L"Can't process lon"},
        {L"%", L"n", 64, L"%"},
    };
    for (const Case &c : cases) {
        wchar_t out[64];
        // The inserted name isn't read as a format itself: the "%d" in "x%d.txt" stays. With room
        // for 18, "Can't process " takes 14 and the NUL one, which leaves three letters of the
        // name.
        FillNameText(c.text, c.name, out, c.room);
        EXPECT_STREQ(c.out, out);
    }
}

// The applet's record and the figures of its pages: rated life in and out, the numbers typed
// into its edits, thousands separators, battery times and conditions.
#include <gtest/gtest.h>
#include "sirecord.h"

TEST(SiRecord, DefaultsAndASoundTab) {
    SiRecord r;
    SiRecordDefaults(&r);
    EXPECT_EQ(8, r.ratedLife);
    EXPECT_EQ(120, r.idleMinutes);
    EXPECT_EQ(0, r.tab);
    EXPECT_EQ(0, r.flags2);
    // The nearest values outside both ends, -1 and 5, and one far beyond must fall back to the
    // first tab; 4, the last valid tab, is tried separately below.
    for (int16_t tab : {-1, 5, 300}) {
        r.tab = tab;
        SiRecordCheck(&r);
        EXPECT_EQ(0, r.tab);
    }
    r.tab = 4;
    SiRecordCheck(&r);
    EXPECT_EQ(4, r.tab);
}

TEST(SiRecord, RatedLifeIsWholeHoursBelowFiftyElseFractions) {
    // Each row checks one stored life both as text and as time. 49 and 50 stand on the two sides
    // of the change of unit. 2010 is 8.04 hours and rounds down to "8.0", 2030 is 8.12 and rounds
    // to "8.1". The rows 0 and -3 show the stored number but last the default 8 hours.
    struct {
        int16_t life;
        const wchar_t *text;
        uint32_t ms;
    } cases[] = {
        {8, L"8", 8 * 3600000u},       {49, L"49", 49 * 3600000u}, {50, L"0.2", 720000u},
        {2000, L"8.0", 8 * 3600000u},  {2010, L"8.0", 28944000u},  {2030, L"8.1", 29232000u},
        {32767, L"131.1", 471844800u}, {0, L"0", 8 * 3600000u},    {-3, L"-3", 8 * 3600000u},
    };
    for (const auto &c : cases) {
        wchar_t text[16];
        SiHoursText(c.life, text, 16);
        EXPECT_STREQ(c.text, text) << c.life;
        EXPECT_EQ(c.ms, SiRatedLifeMs(c.life)) << c.life;
    }
}

TEST(SiRecord, TypedRatedLife) {
    // The results are in 1/250 hours, so "8" is stored as 2000 and not as 8. "0.19" makes 47 units
    // and is raised to 50, whereas "0.001" makes none and is refused. "131.07" reaches the
    // record's largest value exactly, without clamping. "3x" shows that reading stops at the first
    // character outside the number.
    struct {
        const wchar_t *text;
        int ok;
        int16_t life;
    } cases[] = {
        {L"8", 1, 2000},
        {L"8.0", 1, 2000},
        {L" 2.5", 1, 625},
        {L"0.2", 1, 50},
        // Under 0.2 hours would read back as whole hours: kept at 0.2.
        {L"0.01", 1, 50},
        {L"0.19", 1, 50},
        {L"131", 1, 32750},
        {L"131.07", 1, 32767},
        // Beyond the record: its largest.
        {L"200", 1, 32767},
        {L"99999999999", 1, 32767},
        {L"", 0, 0},
        {L"0", 0, 0},
        {L"0.001", 0, 0},
        {L"abc", 0, 0},
        {L".5", 1, 125},
        {L"3x", 1, 750},
    };
    for (const auto &c : cases) {
        // Starting from -1, which no accepted text produces, reveals whether a refused text left
        // the output alone.
        int16_t life = -1;
        EXPECT_EQ(c.ok, SiReadRatedLife(c.text, &life)) << c.text;
        EXPECT_EQ(c.ok ? c.life : -1, life) << c.text;
    }
}

TEST(SiRecord, TypedRechargeFactorAndMinutes) {
    // The same text goes through both readers, which differ in scale. "4000" is 40000 tenths and
    // clamps to 32767, but fits as minutes. "2.5" keeps its half as 25 tenths and loses it as 2
    // minutes.
    struct {
        const wchar_t *text;
        int ok;
        int16_t tenths;
        int16_t minutes;
    } cases[] = {
        {L"1.0", 1, 10, 1},          {L"2.5", 1, 25, 2}, {L"0", 1, 0, 0}, {L"4000", 1, 32767, 4000},
        {L"40000", 1, 32767, 32767}, {L"", 0, 0, 0},     {L"-", 0, 0, 0},
    };
    for (const auto &c : cases) {
        int16_t tenths = -1, minutes = -1;
        EXPECT_EQ(c.ok, SiReadRecharge(c.text, &tenths)) << c.text;
        EXPECT_EQ(c.ok, SiReadMinutes(c.text, &minutes)) << c.text;
        // The zeros in refused rows are fillers, so the values are compared just for accepted
        // texts.
        if (c.ok) {
            EXPECT_EQ(c.tenths, tenths) << c.text;
            EXPECT_EQ(c.minutes, minutes) << c.text;
        }
    }
    wchar_t text[16];
    SiTenthsText(10, text, 16);
    EXPECT_STREQ(L"1.0", text);
    SiTenthsText(25, text, 16);
    EXPECT_STREQ(L"2.5", text);
    SiTenthsText(0, text, 16);
    EXPECT_STREQ(L"0.0", text);
}

TEST(SiRecord, ThousandsSeparators) {
    // The rows cover zero, three digits without a comma, and first groups of one, two and three
    // digits. The last value is the largest uint32_t and gives the longest text, 13 characters.
    struct {
        uint32_t value;
        const wchar_t *text;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {4096, L"4,096"},
        {65536, L"65,536"},
        {100000, L"100,000"},
        {1234567, L"1,234,567"},
        {4294967295u, L"4,294,967,295"},
    };
    for (const auto &c : cases) {
        wchar_t text[20];
        SiThousands(c.value, text, 20);
        EXPECT_STREQ(c.text, text);
    }
    // Four characters leave room for three and the NUL, so "4,096" is cut after "4,0".
    wchar_t small[4];
    SiThousands(4096, small, 4);
    EXPECT_STREQ(L"4,0", small);
}

TEST(SiRecord, BatteryFigures) {
    SiBatteryTimes t;
    // 2000 units of 1/250 hour are 8 hours, so 2 hours used are a quarter. The next call gives the
    // same rated life as 8 whole hours.
    SiBatteryFigures(2 * 3600000u, 2000, &t);
    EXPECT_EQ(25u, t.usedPercent);
    EXPECT_EQ(6 * 3600000u, t.availableMs);
    SiBatteryFigures(10 * 3600000u, 8, &t);
    EXPECT_EQ(125u, t.usedPercent);
    EXPECT_EQ(0u, t.availableMs);
    SiBatteryFigures(0, 8, &t);
    EXPECT_EQ(0u, t.usedPercent);
    EXPECT_EQ(8 * 3600000u, t.availableMs);
    SiDuration d;
    // 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit, so a unit left in the remainder
    // would show.
    SiSplitDuration(90061000u, &d);
    EXPECT_EQ(1u, d.days);
    EXPECT_EQ(1u, d.hours);
    EXPECT_EQ(1u, d.minutes);
    EXPECT_EQ(1u, d.seconds);
}

TEST(SiRecord, BatteryConditions) {
    // 9, 10 and 12 are bit 8 joined with one lower bit and keep its string; 3 joins two lower bits
    // and has none.
    struct {
        uint8_t flag;
        unsigned text;
    } cases[] = {{1, 1281},  {2, 1282},   {4, 1283}, {8, 1284}, {9, 1284}, {10, 1284},
                 {12, 1284}, {128, 1285}, {0, 0},    {3, 0},    {255, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.text, SiConditionString(c.flag)) << int(c.flag);
}

// A translated "%d, was %d" takes two numbers and nothing else.
TEST(SiRecord, TwoNumbersIntoATranslatedText) {
    wchar_t text[32];
    EXPECT_EQ(1, SiFormatTwo(L"%d, was %d", 3, -1, text, 32));
    EXPECT_STREQ(L"3, was -1", text);
    // "%s" and "%n" pass through and use up no number, "%%" becomes one percent sign, and the
    // third "%d" stays because both numbers are spent.
    EXPECT_EQ(1, SiFormatTwo(L"%s %d %n%% %d %d", 1, 2, text, 32));
    EXPECT_STREQ(L"%s 1 %n% 2 %d", text);
    // "12345, " fills the seven places before the NUL, so the "w" after it no longer fits and the
    // call reports 0.
    EXPECT_EQ(0, SiFormatTwo(L"%d, was %d", 12345, 6789, text, 8));
}

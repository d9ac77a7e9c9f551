// The task predicate over window attributes under each set of rules, and the task box's
// gauge values, on plain data.
#include <gtest/gtest.h>
#include <string>
#include "taskrule.h"
#include "boxgauge.h"

namespace {

const wchar_t kCursor[] = L"CursorWindow";

// A plain, visible, titled top-level window of some size.
TaskFacts Plain(const wchar_t *cls, const wchar_t *title) {
    TaskFacts f = {};
    wcscpy(f.cls, cls);
    wcscpy(f.title, title);
    f.visible = 1;
    f.width = 160;
    f.height = 120;
    return f;
}

enum Change { NONE, HIDDEN, PARENT, ZERO_WIDTH, ZERO_HEIGHT, SHELL, OWN };

struct Case {
    const wchar_t *cls;
    const wchar_t *title;
    Change change;
    // Whether it counts for switching, listing, the task list and the task box.
    bool counts[4];
    const wchar_t *listedTitle;
};

const Case kCases[] = {
    {L"Any", L"Plain", NONE, {true, true, true, true}, L"Plain"},
    {L"frmMain", L"", NONE, {false, true, true, true}, L"VB Form"},
    {L"FRMMAIN", L"", NONE, {false, true, true, true}, L"VB Form"},
    {L"frmMain", L"Titled", NONE, {true, true, true, true}, L"Titled"},
    {L"Other", L"", NONE, {false, false, false, false}, L""},
    {L"Any", L"CursorWindow", NONE, {false, false, false, false}, L""},
    {L"Any", L"cursorwindow", NONE, {true, true, true, true}, L"cursorwindow"},
    {L"MS_SIPBUTTON", L"Sip", NONE, {true, false, false, false}, L""},
    {L"ms_sipbutton", L"Sip", NONE, {true, true, false, true}, L""},
    {L"MS_SIPBUTTONS", L"Sip", NONE, {true, true, true, true}, L""},
    {L"Any", L"Hidden", HIDDEN, {false, false, false, false}, L""},
    {L"Any", L"Performance Monitor", HIDDEN, {false, true, false, false}, L""},
    {L"Any", L"PERFORMANCE MONITOR", HIDDEN, {false, true, false, false}, L""},
    {L"Any", L"Child", PARENT, {false, false, false, false}, L""},
    {L"Any", L"Thin", ZERO_WIDTH, {true, false, false, false}, L""},
    {L"Any", L"Flat", ZERO_HEIGHT, {true, false, false, false}, L""},
    {L"Mrl", L"Marlin", SHELL, {false, false, true, false}, L""},
    {L"Any", L"Own", OWN, {false, false, false, false}, L""},
};

const TaskRules *const kRules[4] = {&kSwitchTaskRules, &kListTaskRules, &kTaskListRules,
                                    &kTaskBoxRules};
const char *const kRuleNames[4] = {"switching", "listing", "task list", "task box"};

} // namespace

TEST(TaskRule, EachRuleSetCountsItsWindows) {
    for (const Case &c : kCases) {
        for (int r = 0; r < 4; r++) {
            TaskFacts f = Plain(c.cls, c.title);
            f.visible = c.change != HIDDEN;
            f.hasParent = c.change == PARENT;
            if (c.change == ZERO_WIDTH)
                f.width = 0;
            if (c.change == ZERO_HEIGHT)
                f.height = 0;
            f.isShell = c.change == SHELL;
            f.isOwn = c.change == OWN;
            int counts = IsTaskWindow(kRules[r], kCursor, &f);
            EXPECT_EQ(c.counts[r], counts != 0)
                << kRuleNames[r] << ": class " << std::wstring(c.cls).size() << " "
                << testing::PrintToString(std::wstring(c.cls)) << " title "
                << testing::PrintToString(std::wstring(c.title));
            if (r > 0 && counts && c.listedTitle[0]) {
                EXPECT_EQ(std::wstring(c.listedTitle), f.title) << kRuleNames[r];
            }
        }
    }
}

// The cursor window's title is the one of the string table in use, not a fixed text.
TEST(TaskRule, TheCursorTitleIsTheTablesOwn) {
    TaskFacts f = Plain(L"Any", L"CursorWindow");
    EXPECT_EQ(1, IsTaskWindow(&kListTaskRules, L"Zeiger", &f));
    f = Plain(L"Any", L"Zeiger");
    EXPECT_EQ(0, IsTaskWindow(&kListTaskRules, L"Zeiger", &f));
}

TEST(TaskGauge, BatteryLeftOfTheRatedLife) {
    const unsigned kHour = 3600000u;
    struct {
        uint32_t usedMs;
        int16_t life;
        int expected;
    } cases[] = {
        {0, 10, 99},               // nothing used yet
        {5 * kHour, 10, 49},       // half of ten hours
        {10 * kHour, 10, 0},       // all of it
        {25 * kHour, 10, 0},       // more than the rated life
        {kHour * 49 / 100, 1, 50}, // 49 % of one hour
        {720000, 100, 49},         // 100/250 hour = 1,440,000 ms, half used
        {200000000, 32000, 56},    // 100 x used passes 32 bits: 43 % used
        {4000000000u, 30000, 0},   // far beyond
        {kHour, 49, 97},           // 49 is still whole hours
        {kHour, 50, 0},            // 50 is 50/250 hour: 12 minutes
        {12345, 0, 99},            // no rated life: 8 hours
        {4 * kHour, 0, 49},        // half of those 8 hours
        {kHour, -5, 87},           // a damaged record: 8 hours, 12.5 % used
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, BatteryGaugeValue(c.usedMs, c.life))
            << c.usedMs << " ms of " << c.life;
}

TEST(TaskGauge, MemoryLeftOfTheLoad) {
    struct {
        uint32_t load;
        int expected;
    } cases[] = {{0, 99}, {1, 98}, {40, 59}, {99, 0}, {100, 0}, {250, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, MemoryGaugeValue(c.load)) << c.load;
}

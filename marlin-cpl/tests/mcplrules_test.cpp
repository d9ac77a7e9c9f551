// The shell-properties applet's rules: layout clamps, tap-action words, the start-up boxes
// and the shortcuts they lead to, and the small texts of its pages.
#include <gtest/gtest.h>
#include "mcplrules.h"
#include <string.h>

// Out-of-range values move to the nearest limit: a left of 10 becomes 21, and 300 becomes 187.
// Free positioning is asked for by both spacings being zero; one zero alone, as in the third row,
// is only a spacing below the limit and becomes 32.
TEST(McplRules, LayoutClampsAndFreePositioning) {
    struct {
        long left, top, x, y;
        int16_t wantLeft, wantTop, wantX, wantY;
        int free;
    } cases[] = {
        {10, 2, 75, 80, 21, 2, 75, 80, 0},    {300, 500, 75, 80, 187, 230, 75, 80, 0},
        {50, 1, 0, 50, 50, 2, 32, 50, 0},     {21, 2, 500, 10, 21, 2, 166, 22, 0},
        {-5, -5, 20, 300, 21, 2, 32, 240, 0}, {100, 100, 0, 0, 100, 100, 99, 98, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.x << " " << c.y);
        ShellSettings s;
        memset(&s, 0, sizeof(s));
        s.iconSpacingX = 99;
        s.iconSpacingY = 98;
        // The flag starts opposite to the wanted result, so a call that left it untouched would
        // fail in every row.
        s.viewFlags = c.free ? 0 : MCPL_VIEW_FREE | MCPL_VIEW_SCROLL;
        McplStoreLayout(&s, c.left, c.top, c.x, c.y);
        EXPECT_EQ(c.wantLeft, s.iconLeft);
        EXPECT_EQ(c.wantTop, s.iconTop);
        EXPECT_EQ(c.wantX, s.iconSpacingX);
        EXPECT_EQ(c.wantY, s.iconSpacingY);
        EXPECT_EQ(c.free, (s.viewFlags & MCPL_VIEW_FREE) != 0);
    }
}

// In a current word the top bit is set, bits 0 to 3 hold the single tap's action and bits 4 to 7
// the double tap's. In the older rows action n is bit n for the single tap and bit n + 6 for the
// double: 0x0404 has bits 2 and 10, so it becomes 0x8042.
TEST(McplRules, TapActionWords) {
    struct {
        uint16_t stored, current;
        int single, twice;
    } cases[] = {
        {0x0082, 0x8011, 1, 1}, // older form: one bit for each tap
        {0x0404, 0x8042, 2, 4}, // older: single action 2, double 4
        {0x0000, 0x8077, 7, 7}, // older, no bit for either tap: no action, not "Marlin"
        {0x0008, 0x8073, 3, 7}, // older, no bit for the double tap
        {0x8073, 0x8073, 3, 7},
        {0x80F3, 0x80F3, 3, 7}, // a current action beyond the list is the last one
    };
    for (const auto &c : cases) {
        uint16_t w = McplTapWordCurrent(c.stored);
        EXPECT_EQ(c.current, w) << c.stored;
        EXPECT_EQ(c.single, McplTapAction(w, 0)) << c.stored;
        EXPECT_EQ(c.twice, McplTapAction(w, 1)) << c.stored;
    }
    uint16_t w = McplSetTapAction(0x8011, 1, 6);
    EXPECT_EQ(0x8061, w);
    EXPECT_EQ(0x8065, McplSetTapAction(w, 0, 5));
    // Action 8 is past the last one, 7, so the word comes back unchanged.
    EXPECT_EQ(0x8061, McplSetTapAction(w, 0, 8));
}

// Without hibernate, minimized is cleared and inactive; with hibernate and watch, both boxes are
// forced on and inactive; with hibernate alone, both keep their values and stay active.
TEST(McplRules, StartupBoxes) {
    struct {
        int hibernate, watch, enable, minimized;
        int wantEnable, wantMinimized, enableActive, minimizedActive;
    } cases[] = {
        {0, 0, 1, 1, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 1, 0}, {1, 1, 0, 0, 1, 1, 0, 0},
        {1, 0, 1, 0, 1, 0, 1, 1}, {1, 0, 0, 1, 0, 1, 1, 1},
    };
    for (const auto &c : cases) {
        // -1 is neither answer, so an active flag left unset would show.
        McplStartupBoxes b = {c.enable, c.minimized, -1, -1};
        McplStartupRule(c.hibernate, c.watch, &b);
        EXPECT_EQ(c.wantEnable, b.enable);
        EXPECT_EQ(c.wantMinimized, b.minimized);
        EXPECT_EQ(c.enableActive, b.enableActive);
        EXPECT_EQ(c.minimizedActive, b.minimizedActive);
    }
}

// With enable set, or forced on by hibernate with watch, hibernate decides which shortcut is
// written. Minimized drops out of the returned start bits when hibernate or enable is off, as in
// the last row.
TEST(McplRules, StartupShortcutPlans) {
    const uint16_t E = MCPL_START_ENABLE, M = MCPL_START_MINIMIZED;
    struct {
        int hibernate, watch;
        uint16_t start;
        int onCard;
        int voltmind, marlin, viaCard;
        uint16_t after;
    } cases[] = {
        {0, 0, E, 0, MCPL_DELETE, MCPL_WRITE, 0, E},
        {0, 0, E, 1, MCPL_DELETE, MCPL_WRITE, 1, E},
        {0, 1, E | M, 0, MCPL_KEEP, MCPL_WRITE, 0, E},
        {1, 1, 0, 0, MCPL_WRITE, MCPL_DELETE, 0, E | M},
        {1, 0, E | M, 0, MCPL_WRITE, MCPL_DELETE, 0, E | M},
        {0, 0, 0, 0, MCPL_DELETE, MCPL_DELETE, 0, 0},
        {1, 0, M, 0, MCPL_DELETE, MCPL_DELETE, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.hibernate << c.watch << " " << c.start);
        McplStartupPlan p;
        McplPlanStartup(c.hibernate, c.watch, c.start, c.onCard, &p);
        EXPECT_EQ(c.voltmind, p.voltmind);
        EXPECT_EQ(c.marlin, p.marlin);
        EXPECT_EQ(c.viaCard, p.viaCard);
        EXPECT_EQ(c.after, p.start);
    }
}

// The folder must match as whole path parts, ignoring case and a backslash at its end. An empty
// folder holds nothing, and a folder is not inside itself.
TEST(McplRules, PathsOnTheCard) {
    EXPECT_EQ(1, McplPathInFolder(L"\\Storage Card\\Marlin\\Marlin.exe", L"\\Storage Card"));
    EXPECT_EQ(1, McplPathInFolder(L"\\STORAGE card\\m.exe", L"\\Storage Card\\"));
    EXPECT_EQ(0, McplPathInFolder(L"\\Storage Cards\\m.exe", L"\\Storage Card"));
    EXPECT_EQ(0, McplPathInFolder(L"\\Program Files\\Marlin\\Marlin.exe", L""));
    EXPECT_EQ(0, McplPathInFolder(L"\\Storage Card", L"\\Storage Card"));
}

TEST(McplRules, PageTexts) {
    wchar_t text[64];
    EXPECT_EQ(1, McplFormatText(L"Start with: %s", L"beach", text, 64));
    EXPECT_STREQ(L"Start with: beach", text);
    // Only the first %s takes the argument; %d and a later %s are copied as they stand.
    EXPECT_EQ(1, McplFormatText(L"%d %s %s 100%%", L"x", text, 64));
    EXPECT_STREQ(L"%d x %s 100%", text);
    // The fixed part alone is 12 characters, which leaves no room for the terminator.
    EXPECT_EQ(0, McplFormatText(L"Start with: %s", L"a long name", text, 12));
    McplFileTitle(L"\\Windows\\asterisk.wav", 0, text, 64);
    EXPECT_STREQ(L"asterisk", text);
    // With 1 the name is cut at its first dot, with 0 at its last.
    McplFileTitle(L"\\My Documents\\sea.side.bmp", 1, text, 64);
    EXPECT_STREQ(L"sea", text);
    McplFileTitle(L"\\My Documents\\sea.side.bmp", 0, text, 64);
    EXPECT_STREQ(L"sea.side", text);
    McplFileTitle(L"(none)", 0, text, 64);
    EXPECT_STREQ(L"(none)", text);
}

// Trayglyph's bindings and tap state machine on tables: the current and older binding forms,
// the actions that do nothing, and event sequences of single, double and held taps with the
// hold switch on and off.
#include <gtest/gtest.h>
#include "tapstate.h"
#include <string>

namespace {

TEST(TrayBindings, CurrentAndOlderForms) {
    const struct {
        uint16_t word, switches;
        int single, twice, holdOff;
    } cases[] = {
        {0x8000 | 0x23, 0, 3, 2, 0}, {0x8000 | 0x7A, 0, 10, 7, 0},  {0x8000 | 0xFF, 0, 15, 15, 0},
        {0x8000, 0x0100, 0, 0, 1},   {0x0082, 0, 1, 1, 0},          {0x0008, 0, 3, -1, 0},
        {0x0000, 0, -1, -1, 0},      {0x0020 | 0x0400, 0, 5, 4, 0}, {0x0001 | 0x0040, 0, 0, 0, 0},
        {0x000C, 0, 2, -1, 0},       {0x7000, 0xFEFF, -1, -1, 0},   {0x0800, 0x0100, -1, 5, 1},
    };
    for (const auto &c : cases) {
        TrayBindings b = TrayDecodeBindings(c.word, c.switches);
        EXPECT_EQ(c.single, b.single) << std::hex << c.word;
        EXPECT_EQ(c.twice, b.twice) << std::hex << c.word;
        EXPECT_EQ(c.holdOff, b.holdOff) << std::hex << c.word;
    }
}

TEST(TrayBindings, ActionsThatDoNothing) {
    for (int action = -2; action <= 16; action++) {
        bool does = action >= 0 && action <= 10 && action != 7;
        EXPECT_EQ(does, TrayActionDoes(action) != 0) << action;
    }
}

// A sequence of events: d down, u up, 2 double tap, t the timer; what the window is asked
// to do, written the same way: S start the timer, X stop it, M the menu, a digit or '*'
// (action 10) an action, '-' nothing; one letter group an event, separated by blanks.
std::string RunTaps(const char *events, int single, int twice, int holdOff) {
    TrayBindings b = {single, twice, holdOff};
    TrayTapState state = {0};
    std::string out;
    for (const char *e = events; *e; e++) {
        TrayTapResult r;
        switch (*e) {
        case 'd':
            TrayOnDown(&state, &b, &r);
            break;
        case 'u':
            TrayOnUp(&state, &b, &r);
            break;
        case '2':
            TrayOnDoubleTap(&state, &b, &r);
            break;
        case 't':
            TrayOnTimer(&state, &b, &r);
            break;
        default:
            continue;
        }
        std::string step;
        if (r.stopTimer)
            step += 'X';
        if (r.startTimer)
            step += 'S';
        if (r.openMenu)
            step += 'M';
        if (r.action >= 0)
            step += r.action == 10 ? '*' : (char)('0' + r.action);
        if (r.action < -1 || r.action > 10)
            step += '?';
        out += (out.empty() ? "" : " ") + (step.empty() ? std::string("-") : step);
    }
    return out;
}

TEST(TrayTaps, SequencesOfSingleDoubleAndHeldTaps) {
    const struct {
        const char *events;
        int single, twice, holdOff;
        const char *expect;
    } cases[] = {
        // With the double tap disabled, a single tap acts on lifting the stylus.
        {"du", 2, 7, 0, "S X2"},
        // Otherwise it waits for the timer, unless a double tap comes first.
        {"dut", 2, 6, 0, "S - X2"},
        {"du2u", 2, 6, 0, "S - X6 -"},
        // Held for the wait: the menu instead of the single tap.
        {"dtu", 2, 6, 0, "S XM -"},
        {"dtu", 2, 7, 0, "S XM -"},
        // The hold switch: no timer, no menu; a single tap acts only with the double tap off.
        {"du", 2, 6, 1, "- -"},
        {"du", 2, 7, 1, "- X2"},
        {"du2u", 3, 5, 1, "- - X5 -"},
        // Older binding 0x82: actions 1 and 1.
        {"dut", 1, 1, 0, "S - X1"},
        // Unbound taps (-1) ask for no action.
        {"dut", -1, -1, 0, "S - X"},
        {"du2u", -1, -1, 0, "S - X -"},
        // A lift with no press before it does nothing, even with the double tap disabled.
        {"u", 2, 7, 0, "-"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expect, RunTaps(c.events, c.single, c.twice, c.holdOff))
            << c.events << " single " << c.single << " double " << c.twice << " hold off "
            << c.holdOff;
}

} // namespace

// Closing the suite's programs before the copy and before removal: windows of every program
// (stand-ins on a thread of their own) are asked to close in the suite's order; one that does
// not close is waited for five seconds and reported, and the others are closed all the same.
#include "setup_fixture.h"
#include "windowthread.h"
#include <gtest/gtest.h>

namespace {

struct Named {
    const wchar_t *cls;
    const wchar_t *title;
};

const Named kOrder[] = {
    {L"MrlVoltmind", L"Wren Voltmind"},
    {L"MrlDialwatch", L"Wren Dialwatch"},
    {L"Mrl", L"Marlin"},
    {L"MrlExplorer", L"Wren Explorer"},
    {L"MrlPictor", L"Wren Pictor"},
    {L"MrlHivewright", L"Wren Hivewright"},
    {L"WBPhrase", L"Snippet"},
    {L"Dialog", L"Jobtray"},
    {L"MrlTasks", L"Wren Tasks"},
    {L"MrlTrayglyph", L"Wren Trayglyph"},
    {L"MrlUnZip", L"Wren UnZip"},
    {L"ThmProps", L"Theme Properties"},
    {L"Dialog", L"Marlin Properties"},
    {L"Dialog", L"System Information"},
};
const int kWindows = sizeof(kOrder) / sizeof(kOrder[0]);

// The programs' windows, one of them (or none) staying open.
std::vector<wt::WindowSpec> Programs(int staysOpen) {
    std::vector<wt::WindowSpec> specs;
    for (int i = 0; i < kWindows; i++)
        specs.push_back({kOrder[i].cls, kOrder[i].title, i == staysOpen});
    return specs;
}

TEST(SetupClosing, EveryProgramIsClosedInTheSuitesOrder) {
    wt::WindowThread programs;
    ASSERT_TRUE(programs.Open(Programs(-1)));
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(setup.installInit(NULL, TRUE, FALSE, L"\\Program Files\\Marlin"),
              SETUP_INIT_CONTINUE);
    std::vector<wt::CloseRequest> closes = programs.Closes();
    ASSERT_EQ(closes.size(), (size_t)kWindows);
    for (int i = 0; i < kWindows; i++) {
        EXPECT_EQ(closes[i].window, i) << "close request " << i;
        EXPECT_FALSE(IsWindow(programs.Window(i))) << i;
    }
}

TEST(SetupClosing, AProgramThatStaysOpenIsWaitedForAndReported) {
    const int kStubborn = 3; // the file manager
    wt::WindowThread programs;
    ASSERT_TRUE(programs.Open(Programs(kStubborn)));
    st::SetupLibrary setup;
    ASSERT_TRUE(st::LoadSetup(&setup));
    EXPECT_EQ(setup.uninstallInit(NULL, L"\\Program Files\\Marlin"), SETUP_INIT_CANCEL);
    std::vector<wt::CloseRequest> closes = programs.Closes();
    ASSERT_EQ(closes.size(), (size_t)kWindows);
    for (int i = 0; i < kWindows; i++)
        EXPECT_EQ(closes[i].window, i) << "close request " << i;
    DWORD waited = closes[kStubborn + 1].tick - closes[kStubborn].tick;
    EXPECT_GE(waited, 5000u);
    EXPECT_LT(waited, 8000u);
    EXPECT_TRUE(IsWindow(programs.Window(kStubborn)));
    for (int i = kStubborn + 1; i < kWindows; i++)
        EXPECT_FALSE(IsWindow(programs.Window(i))) << i;
}

} // namespace

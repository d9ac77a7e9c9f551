// Start-up and shut-down of the desktop in a fresh device: one instance, the installation
// folders, the settings it keeps, the saved folder, and the messages of the other programs.
#include "desk_fixture.h"

using desk::Desktop;

TEST(DeskStart, FreshDeviceShowsTheDefaultButtons) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    EXPECT_TRUE(IsWindowVisible(d.main));
    EXPECT_TRUE(d.tool != NULL);
    RECT r;
    GetWindowRect(d.main, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(320, r.bottom);
    EXPECT_EQ(0u, d.Close());
}

TEST(DeskStart, SecondStartBringsTheFirstForwardAndEnds) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    wt::Program second;
    ASSERT_TRUE(wt::Start(desk::kMarlin, L"", &second));
    EXPECT_EQ(0u, second.Wait());
    EXPECT_TRUE(d.program.Running());
    EXPECT_EQ(d.main, FindWindowW(L"Mrl", L"Marlin"));
}

// The tool control and its stand-ins: its buttons, hiding and showing it by the edge of the
// desktop and by key, the slide-in on activation, and the command bands that replace it when
// wrenctrl.dll is missing.
#include "desk_fixture.h"
#include "wrenctrl.h"
#include "ceplatform.h"

using desk::Desktop;

static bool WaitVisible(HWND w, bool visible, DWORD ms = 3000) {
    DWORD start = GetTickCount();
    while ((IsWindowVisible(w) != FALSE) != visible) {
        if (GetTickCount() - start > ms)
            return false;
        wt::Pump(30);
    }
    return true;
}

static bool WaitLabels(const Desktop &d, const std::wstring &labels) {
    for (int i = 0; i < 100 && desk::Labels(d) != labels; i++)
        wt::Pump(30);
    return desk::Labels(d) == labels;
}

// The buttons send their commands, at the places of each platform: at the bottom of the
// screen on version-3 platforms (Delete x 43-63, Undo 143-163), at the top on older ones
// (Delete 51-74, Undo 166-189). Delete, then a tap on Clock, deletes it; Undo brings it back.
TEST(DeskTool, ButtonsSendTheirCommandsWhereThePlatformPutsThem) {
    struct Case {
        const wchar_t *version;
        int deleteX, undoX;
        bool atTop;
    } cases[] = {{L"3.0", 50, 150, false}, {L"2.11", 70, 180, true}};
    for (const Case &c : cases) {
        wt::SetPlatformVersion(c.version);
        Desktop d;
        ASSERT_TRUE(d.Start()) << c.version;
        ASSERT_TRUE(d.tool != NULL);
        RECT tool, list;
        GetWindowRect(d.tool, &tool);
        GetWindowRect(d.list, &list);
        if (c.atTop) {
            EXPECT_EQ(0, tool.top);
            EXPECT_EQ(tool.bottom, list.top);
        } else {
            EXPECT_EQ(320, tool.bottom);
            EXPECT_EQ(tool.top, list.bottom);
        }
        wt::PostTap(d.tool, c.deleteX, 12);
        d.TapItem(d.Find(L"Clock"));
        EXPECT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle")) << c.version;
        wt::PostTap(d.tool, c.undoX, 12);
        EXPECT_TRUE(WaitLabels(d, L"Tasks|Explorer|Control Panel|Recycle|Clock")) << c.version;
        EXPECT_EQ(0u, d.Close());
    }
}

TEST(DeskTool, EachOfTheTenButtonsHasATooltip) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND tip = NULL;
    for (HWND w : wt::TopLevelWindows())
        if (wt::ClassName(w) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == d.main)
            tip = w;
    ASSERT_TRUE(tip != NULL);
    EXPECT_EQ(10, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
}

// The tooltip of the Menu button stays out of the menu the button opens.
TEST(DeskTool, NoTooltipCoversTheMenuOfTheMenuButton) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(desk::WaitSteady()); // the slide-in of the start is over
    HWND tip = NULL;
    for (HWND w : wt::TopLevelWindows())
        if (wt::ClassName(w) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == d.main)
            tip = w;
    ASSERT_TRUE(tip != NULL);
    RECT tool;
    GetWindowRect(d.tool, &tool);
    wt::RealTap(tool.left + 12, tool.top + 12);
    HWND menu = NULL;
    for (int i = 0; i < 60 && !menu; i++, wt::Pump(50))
        for (HWND w : wt::TopLevelWindows())
            if (wt::ClassName(w) == L"#32768" && IsWindowVisible(w))
                menu = w;
    ASSERT_TRUE(menu != NULL);
    wt::Pump(2000); // longer than a tooltip waits before it shows
    EXPECT_FALSE(IsWindowVisible(tip));
    wt::RealKey(VK_ESCAPE);
    wt::RealKey(VK_ESCAPE);
    EXPECT_TRUE(wt::WaitWindowGone(menu));
}

TEST(DeskTool, ATapAtTheBottomEdgeTogglesTheToolControlWhenToolHideIsSet) {
    desk::StoreSettings({{54, 0xFE00 | 0x20}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    ASSERT_TRUE(IsWindowVisible(d.tool));
    RECT r;
    GetClientRect(d.list, &r);
    wt::PostTap(d.list, 200, r.bottom - 3);
    EXPECT_TRUE(WaitVisible(d.tool, false));
    desk::Settings s;
    d.Close();
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(1, s.Word(26) & 1);
}

// A hidden tool control leaves the bottom of the screen to the desktop and its wallpaper;
// the T key shows it again, with its room back, and hides it once more.
TEST(DeskTool, AHiddenToolControlLeavesTheWholeHeightToTheList) {
    desk::StoreSettings({{26, 1}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Settle();
    ASSERT_FALSE(IsWindowVisible(d.tool));
    RECT list;
    GetWindowRect(d.list, &list);
    EXPECT_EQ(320, list.bottom);
    EXPECT_NE(RGB(255, 255, 255), wt::ScreenPixel(120, 310) & 0xFFFFFF);
    PostMessageW(d.list, WM_KEYDOWN, 'T', 0);
    EXPECT_TRUE(WaitVisible(d.tool, true));
    GetWindowRect(d.list, &list);
    EXPECT_EQ(295, list.bottom);
    // The slide-in ends before the next T: a T during the slide shows the control once more
    // while the new slide runs.
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    PostMessageW(d.list, WM_KEYDOWN, 'T', 0);
    EXPECT_TRUE(wt::WaitUntil([&] {
        GetWindowRect(d.list, &list);
        return !IsWindowVisible(d.tool) && list.bottom == 320;
    }));
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    GetWindowRect(d.list, &list);
    EXPECT_EQ(320, list.bottom);
    EXPECT_NE(RGB(255, 255, 255), wt::ScreenPixel(120, 310) & 0xFFFFFF);
}

// Without Tool Hide a tap in the bottom edge is a tap like any other: with the widest
// spacing Control Panel stands in the second row, its name reaching into the edge, and a
// tap on its name there opens it while the tool control stays.
TEST(DeskTool, ATapAtTheBottomEdgeRunsTheItemWithoutToolHide) {
    desk::StoreSettings({{4, 166}, {6, 240}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    RECT r;
    GetClientRect(d.list, &r);
    int cpl = d.Find(L"Control Panel");
    ASSERT_GE(cpl, 0);
    POINT p = d.Position(cpl);
    ASSERT_EQ(242, p.y);
    wt::PostTap(d.list, p.x + 16, r.bottom - 5);
    d.Settle();
    for (int i = 0; i < 100 && d.Find(L"Parent") < 0; i++)
        wt::Pump(30);
    EXPECT_GE(d.Find(L"Parent"), 0) << desk::Labels(d);
    EXPECT_TRUE(IsWindowVisible(d.tool));
}

// The desktop's letter keys are its own: typed into the list they select no item by name.
TEST(DeskTool, TheTKeySelectsNoItemByItsName) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // The key as the keyboard gives it: the key itself, then the character it types.
    PostMessageW(d.list, WM_KEYDOWN, 'T', 1);
    PostMessageW(d.list, WM_CHAR, 't', 1);
    EXPECT_TRUE(WaitVisible(d.tool, false));
    d.Settle();
    EXPECT_EQ(0, SendMessageW(d.list, LVM_GETSELECTEDCOUNT, 0, 0));
}

TEST(DeskTool, ArrowKeysWalkTheItems) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    auto selected = [&]() {
        return (int)SendMessageW(d.list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
    };
    PostMessageW(d.list, WM_KEYDOWN, VK_RIGHT, 0);
    d.Settle();
    EXPECT_EQ(0, selected());
    PostMessageW(d.list, WM_KEYDOWN, VK_RIGHT, 0);
    d.Settle();
    EXPECT_EQ(1, selected());
    PostMessageW(d.list, WM_KEYDOWN, VK_DOWN, 0);
    d.Settle();
    EXPECT_EQ(4, selected()); // Clock, below Explorer
    PostMessageW(d.list, WM_KEYDOWN, VK_UP, 0);
    PostMessageW(d.list, WM_KEYDOWN, VK_RIGHT, 0);
    d.Settle();
    EXPECT_EQ(2, selected());                // Control Panel
    PostMessageW(d.list, WM_KEYUP, 0x86, 0); // the action key runs it
    d.Settle();
    EXPECT_GE(d.Find(L"Parent"), 0) << desk::Labels(d);
}

TEST(DeskTool, ActivationSlidesTheToolControlInAndItEndsShown) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // The start's own slide-in is over once the Run button shows steadily.
    COLORREF before = wt::ScreenPixel(31, 308); // inside the Run button
    for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; wt::Pump(100)) {
        COLORREF now = wt::ScreenPixel(31, 308);
        if (now == before && GetTickCount() - start > 1300)
            break;
        before = now;
    }
    PostMessageW(d.main, WM_ACTIVATE, WA_ACTIVE, 0);
    // While it slides in the button is drawn anew (it starts empty), and it ends as it was.
    bool changed = false;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; wt::Pump(20)) {
        COLORREF now = wt::ScreenPixel(31, 308);
        changed = changed || now != before;
        if (changed && now == before)
            break;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(before, wt::ScreenPixel(31, 308));
    EXPECT_TRUE(IsWindowVisible(d.tool));
    EXPECT_TRUE(d.program.Running());
}

TEST(DeskTool, WithoutWrenctrlTheCommandBandsStandIn) {
    ASSERT_TRUE(DeleteFileW(L"C:\\windows\\wrenctrl.dll"));
    Desktop d;
    d.expectMessage = L"I'm Sorry.";
    ASSERT_TRUE(d.Start());
    EXPECT_NE(std::wstring::npos, d.messageText.find(L"wrenctrl.dll")) << d.messageText;
    EXPECT_TRUE(d.tool == NULL);
    HWND bands = GetDlgItem(d.main, 2002);
    ASSERT_TRUE(bands != NULL);
    EXPECT_EQ(L"ReBarWindow32", wt::ClassName(bands));
    EXPECT_EQ(2, (int)SendMessageW(bands, RB_GETBANDCOUNT, 0, 0));
    RECT list, band;
    GetWindowRect(d.list, &list);
    GetWindowRect(bands, &band);
    EXPECT_GE(list.top, band.bottom);
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    EXPECT_EQ(0u, d.Close());
}

TEST(DeskTool, TheCloseButtonSendsTheDesktopBack) {
    HWND other = desk::MakeOtherTask();
    Desktop d;
    ASSERT_TRUE(d.Start());
    SetForegroundWindow(d.main);
    for (int i = 0; i < 100 && desk::ZOrderOf(d.main) > desk::ZOrderOf(other); i++)
        wt::Pump(20);
    ASSERT_LT(desk::ZOrderOf(d.main), desk::ZOrderOf(other));
    wt::PostTap(d.tool, 190, 12); // Close, 183-203
    for (int i = 0; i < 100 && desk::ZOrderOf(d.main) < desk::ZOrderOf(other); i++)
        wt::Pump(20);
    EXPECT_TRUE(d.program.Running());
    EXPECT_GT(desk::ZOrderOf(d.main), desk::ZOrderOf(other));
    DestroyWindow(other);
}

TEST(DeskTool, TheInputPanelButtonIsHiddenWhileTheDesktopIsActive) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"MS_SIPBUTTON";
    RegisterClassW(&wc);
    HWND sip = CreateWindowExW(0, L"MS_SIPBUTTON", L"MS_SIPBUTTON", WS_POPUP | WS_VISIBLE, 200, 300,
                               20, 20, NULL, NULL, GetModuleHandleW(NULL), NULL);
    Desktop d;
    ASSERT_TRUE(d.Start());
    // The activation is sent: it has been handled when the call returns.
    SendMessageW(d.main, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(IsWindowVisible(sip));
    SendMessageW(d.main, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_TRUE(IsWindowVisible(sip));
    DestroyWindow(sip);
}

// The bottom edge of the list once the change of the input panel has reached the desktop
// (the panel tells every window in turn, so a busy device may take a moment).
static LONG ListBottomBecomes(const Desktop &d, LONG expected) {
    RECT list = {};
    for (int i = 0; i < 50; i++, wt::Pump(100)) {
        GetWindowRect(d.list, &list);
        if (list.bottom == expected)
            break;
    }
    return list.bottom;
}

TEST(DeskTool, TheListMakesRoomForTheInputPanel) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    RECT list;
    GetWindowRect(d.list, &list);
    EXPECT_EQ(295, list.bottom);
    HMODULE ayg = LoadLibraryW(L"aygshell");
    ASSERT_TRUE(ayg != NULL);
    typedef BOOL(WINAPI * SipInfo)(UINT, UINT, PVOID, UINT);
    SipInfo sip = (SipInfo)GetProcAddress(ayg, "SHSipInfo");
    ASSERT_TRUE(sip != NULL);
    struct {
        DWORD cbSize, fdwFlags;
        RECT visible, panel;
        DWORD dataSize;
        void *data;
    } info = {sizeof(info)};
    ASSERT_TRUE(sip(SPI_GETSIPINFO, 0, &info, 0));
    info.fdwFlags |= 1;
    ASSERT_TRUE(sip(SPI_SETSIPINFO, 0, &info, 0));
    EXPECT_EQ(240, ListBottomBecomes(d, 240));
    info.fdwFlags &= ~1u;
    ASSERT_TRUE(sip(SPI_SETSIPINFO, 0, &info, 0));
    EXPECT_EQ(295, ListBottomBecomes(d, 295));
}

static bool WaitForeground(HWND w) {
    for (int i = 0; i < 100; i++, wt::Pump(50))
        if (GetForegroundWindow() == w)
            return true;
    return false;
}

static bool WaitSelected(const Desktop &d, int item) {
    for (int i = 0; i < 60; i++, wt::Pump(50))
        if ((int)SendMessageW(d.list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == item)
            return true;
    return false;
}

// The device keys act at once, without a tap first: after start-up and after every
// activation the list has the keyboard focus. The keys come through the input queue.
TEST(DeskTool, TheKeysReachTheListAfterStartAndEachActivation) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    ASSERT_TRUE(WaitForeground(d.main));
    wt::RealKey(VK_RIGHT);
    EXPECT_TRUE(WaitSelected(d, 0));
    HWND other = desk::MakeOtherTask();
    for (int round = 1; round <= 2; round++) {
        SetForegroundWindow(other);
        ASSERT_TRUE(WaitForeground(other));
        SetForegroundWindow(d.main);
        ASSERT_TRUE(WaitForeground(d.main));
        wt::RealKey(VK_RIGHT);
        EXPECT_TRUE(WaitSelected(d, round)) << round;
    }
    wt::RealKey('T');
    EXPECT_TRUE(WaitVisible(d.tool, false));
    DestroyWindow(other);
}

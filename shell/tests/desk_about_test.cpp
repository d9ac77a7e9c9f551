// The About dialog: its version line, its scrolling text, and how it closes.
#include "desk_fixture.h"

using desk::Desktop;

static HWND OpenAbout(const Desktop &d) {
    PostMessageW(d.main, WM_COMMAND, 1169, 0);
    HWND about = NULL;
    for (int i = 0; i < 60 && !about; i++, wt::Pump(50))
        about = FindWindowW(NULL, L"About Marlin");
    return about;
}

TEST(DeskAbout, ShowsTheVersionAndScrollsItsText) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND about = OpenAbout(d);
    ASSERT_TRUE(about != NULL);
    EXPECT_EQ(L"Marlin for the Microsoft Windows CE Palm Size PC, Version 4.93.06 of 5-14-2001.",
              wt::WindowText(GetDlgItem(about, 1020)));
    HWND frame = GetDlgItem(about, 2085);
    HWND text = GetDlgItem(frame, 2086);
    ASSERT_TRUE(text != NULL);
    RECT r1, r2;
    GetWindowRect(text, &r1);
    wt::Pump(1100);
    GetWindowRect(text, &r2);
    EXPECT_LT(r2.top, r1.top); // one pixel every 200 ms, upward
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(about, 3000));
}

TEST(DeskAbout, TwoQuickTapsInTheFrameCloseIt) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND about = OpenAbout(d);
    ASSERT_TRUE(about != NULL);
    RECT frame;
    GetWindowRect(GetDlgItem(about, 2085), &frame);
    POINT p = {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    ScreenToClient(about, &p);
    wt::PostTap(about, p.x, p.y);
    wt::PostTap(about, p.x, p.y);
    EXPECT_TRUE(wt::WaitWindowGone(about, 3000));
    EXPECT_TRUE(d.program.Running());
}

static std::wstring LastHelpRequest(const std::wstring &before) {
    std::wstring request;
    for (int i = 0; i < 60; i++, wt::Pump(50))
        if (wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"LastRequest",
                              &request) &&
            request != before)
            break;
    return request;
}

TEST(DeskAbout, TheHelpCommandsOpenTheirPages) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    const struct {
        UINT command;
        const wchar_t *request;
    } cases[] = {{1167, L"Marlin.htm#Marlin.htc"},
                 {1168, L"Marlin.htm#Marlin29.htp"},
                 {1722, L"Marlin.htm#Marlin30.htp"}};
    std::wstring before;
    for (const auto &c : cases) {
        PostMessageW(d.main, WM_COMMAND, c.command, 0);
        std::wstring now = LastHelpRequest(before);
        EXPECT_NE(std::wstring::npos, now.find(c.request)) << c.command << " " << now;
        before = now;
    }
}

// The About dialog: its version line, its scrolling text, and how it closes.
#include "desk_fixture.h"

using desk::Desktop;

// Posts the command, so the test is not held up while the dialog is open. Looks for the window up
// to 60 times, 50 ms apart, which is about 3 seconds, and returns NULL if it never appears.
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
    // The text is a child of the frame, not of the dialog, so it has to be looked up there.
    HWND text = GetDlgItem(frame, 2086);
    ASSERT_TRUE(text != NULL);
    RECT r1, r2;
    GetWindowRect(text, &r1);
    // Long enough for about five steps of 200 ms, so one late timer tick does not fail the test.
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
    // GetWindowRect gives screen coordinates, but the taps are posted in the dialog's client
    // coordinates.
    ScreenToClient(about, &p);
    wt::PostTap(about, p.x, p.y);
    wt::PostTap(about, p.x, p.y);
    EXPECT_TRUE(wt::WaitWindowGone(about, 3000));
    EXPECT_TRUE(d.program.Running());
}

// Polls until the stored request differs from `before`. After about 3 seconds it returns whatever
// was read last, so asking for the same page twice in a row cannot be told from no request at all.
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

// Stays 0 as long as the counter has not been written.
static DWORD HelpRequests() {
    DWORD n = 0;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"Requests", &n);
    return n;
}

// A dialog's help request, as the "?" of its caption sends it.
static void AskHelp(HWND dialog) {
    HELPINFO info = {sizeof(info)};
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = dialog;
    SendMessageW(dialog, WM_HELP, 0, (LPARAM)&info);
}

// Opening a dialog only sets its help topic; the page opens on the dialog's help request.
TEST(DeskAbout, ItsHelpPageOpensOnlyOnItsHelpRequest) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND about = OpenAbout(d);
    ASSERT_TRUE(about != NULL);
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(about, 3000));
    // Contents is asked for after About has come and gone: it is the first request.
    PostMessageW(d.main, WM_COMMAND, 1167, 0);
    EXPECT_NE(std::wstring::npos, LastHelpRequest(L"").find(L"Marlin.htm#Marlin.htc"));
    // Still 1 although About was opened first, so opening it made no request of its own.
    EXPECT_EQ(1u, HelpRequests());

    about = OpenAbout(d);
    ASSERT_TRUE(about != NULL);
    AskHelp(about);
    // The contents page is passed as the old request, so that the wait goes on until About's page
    // replaces it.
    EXPECT_NE(std::wstring::npos,
              LastHelpRequest(L"Marlin.htm#Marlin.htc").find(L"Marlin.htm#Marlin58.htp"));
    EXPECT_EQ(2u, HelpRequests());
    PostMessageW(about, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(about, 3000));
}

TEST(DeskAbout, TheRecycleBinQuestionAnswersItsHelpRequest) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Command(1138);
    int bin = d.Find(L"Recycle");
    ASSERT_GE(bin, 0);
    d.TapItem(bin);
    HWND which = NULL;
    for (int i = 0; i < 100 && !which; i++, wt::Pump(50))
        which = desk::FindMessageBox(L"Which is it?");
    ASSERT_TRUE(which != NULL);
    AskHelp(which);
    EXPECT_NE(std::wstring::npos, LastHelpRequest(L"").find(L"Marlin.htm#Marlin88.htp"));
    PostMessageW(which, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(which, 3000));
    // Cancelling must leave the bin in the list, at the index it had before.
    EXPECT_EQ(bin, d.Find(L"Recycle"));
}

// The help viewer: pages to text, and the viewer started on the device with a request.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "helppage.h"

namespace {

std::wstring Text(const wchar_t *html, std::wstring *title = nullptr) {
    // One page object serves every call, so the text and title are handed back as string copies.
    // It also means a parse has to clear what the previous one left, or one table row would spoil
    // the next.
    static HelpPage page;
    HelpPageFromHtml(html, wcslen(html), &page);
    if (title)
        *title = page.title;
    return page.text;
}

const wchar_t kViewer[] = L"C:\\Windows\\PegHelp.exe";

std::wstring ViewerText(HWND viewer) {
    return wt::WindowText(GetDlgItem(viewer, 100));
}

std::wstring Stored(const wchar_t *name) {
    std::wstring v;
    wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", name, &v);
    return v;
}

DWORD Requests() {
    // Starting from 0 lets a count that the viewer has not written yet read as no requests, which
    // is what the polling below relies on.
    DWORD n = 0;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, L"Software\\WrenDevice\\Help", L"Requests", &n);
    return n;
}

// The viewer records a request once its window shows the page.
bool WaitRequests(DWORD n) {
    DWORD start = GetTickCount();
    while (Requests() < n) {
        // Gives up after 10 seconds, so a viewer that never records fails the test instead of
        // hanging it. The unsigned subtraction stays right when the tick count wraps round to 0.
        if (GetTickCount() - start > 10000)
            return false;
        wt::Pump(20);
    }
    return true;
}

} // namespace

TEST(HelpPage, TagsEntitiesAndBlanks) {
    // The rows fix the parser's less obvious choices: a tag ends at the first ">", even inside a
    // quoted attribute; "<" before a blank is plain text; an unknown entity closed by ";"
    // vanishes, while "&" without one stays. In the fish row two entities drop out and the blanks
    // around them join into one, giving "fish & done".
    struct Case {
        const wchar_t *html;
        const wchar_t *text;
    } cases[] = {
        {L"plain text", L"plain text"},
        {L"<b>bold</b>  and\r\n  <i>more</i>", L"bold and more"},
        {L"one<br>two<P>three</p>", L"one\r\ntwo\r\nthree\r\n"},
        {L"<h1>Head</h1>body", L"\r\nHead\r\nbody"},
        {L"a &amp; b &lt;c&gt; &quot;d&quot; &#65;&#x42;", L"a & b <c> \"d\" AB"},
        {L"fish &chips; &unknown; & done", L"fish & done"},
        {L"AT&T here", L"AT&T here"},
        {L"<a href=\"x>y\">link</a>", L"y\">link"},
        {L"<script>var a = 1 < 2;</script>shown<style>p {}</style>", L"shown"},
        {L"<img src=x/>after", L"after"},
        {L"if 1 < 2 then", L"if 1 < 2 then"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, Text(c.html)) << c.html;
}

TEST(HelpPage, TitleIsTakenApartAndLimitsHold) {
    std::wstring title;
    EXPECT_EQ(L"Body", Text(L"<html><head><title>Wren  Help</title></head>Body", &title));
    EXPECT_EQ(L"Wren Help", title);
    // Twice the limit goes in and HELP_TEXT_MAX - 1 characters come out: overlong input is cut,
    // not refused.
    std::wstring big(HELP_TEXT_MAX * 2, L'x');
    EXPECT_EQ((size_t)HELP_TEXT_MAX - 1, Text(big.c_str()).size());
}

TEST(PegHelp, ShowsTheAskedForPageAndRecordsTheRequest) {
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Windows\\Marlin70.htp",
                                   "<html><title>Buttons</title><p>Tap a button to run it.</p>"));
    wt::Program first;
    ASSERT_TRUE(wt::Start(kViewer, L"Marlin.htm#Marlin70.htp", &first));
    HWND viewer = wt::WaitForWindow(L"PegHelp", L"Help");
    ASSERT_TRUE(viewer != NULL);
    // The window can be found before its page is in place, so the checks wait for the record. This
    // needs Requests to start at 0: a count left over would end the wait at once.
    ASSERT_TRUE(WaitRequests(1));
    EXPECT_EQ(L"\r\nTap a button to run it.\r\n", ViewerText(viewer));
    EXPECT_EQ(L"Marlin.htm#Marlin70.htp", Stored(L"LastRequest"));
    EXPECT_EQ(L"\\Windows\\Marlin70.htp", Stored(L"LastPage"));

    // A second start hands its request to the open viewer.
    wt::Program second;
    ASSERT_TRUE(wt::Start(kViewer, L"Marlin.htm#Missing.htp", &second));
    // Waiting for the second program takes the place of WaitRequests here: the checks below rely
    // on the request having been handed over by the time it ends.
    EXPECT_EQ(0u, second.Wait());
    EXPECT_EQ(viewer, FindWindowW(L"PegHelp", L"Help"));
    EXPECT_EQ(L"Cannot find the help page Missing.htp.", ViewerText(viewer));
    // A request whose page is missing is still recorded and counted, which is why the total below
    // is 2.
    EXPECT_EQ(L"Marlin.htm#Missing.htp", Stored(L"LastRequest"));
    EXPECT_EQ(L"", Stored(L"LastPage"));
    EXPECT_EQ(2u, Requests());
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, first.Wait());
}

// A long paragraph is wrapped to the screen's width, not cut off at its right edge.
TEST(PegHelp, LongLinesWrapOnTheScreen) {
    std::string para = "<p>";
    for (int i = 0; i < 12; i++)
        para += "Tap and hold a button to change its properties or move it. ";
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Windows\\Marlin71.htp",
                                   "<html><title>Holding</title>" + para + "</p>"));
    wt::Program viewerProgram;
    ASSERT_TRUE(wt::Start(kViewer, L"Marlin.htm#Marlin71.htp", &viewerProgram));
    HWND viewer = wt::WaitForWindow(L"PegHelp", L"Help");
    ASSERT_TRUE(viewer != NULL);
    ASSERT_TRUE(WaitRequests(1));
    wt::Pump(300);
    wt::Screenshot(L"C:\\peghelp.bmp");
    RECT r;
    GetWindowRect(viewer, &r);
    EXPECT_LE(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    HWND text = GetDlgItem(viewer, 100);
    // A multi-line edit control with ES_AUTOHSCROLL scrolls sideways instead of wrapping.
    EXPECT_FALSE(GetWindowLongW(text, GWL_STYLE) & ES_AUTOHSCROLL);
    // The paragraph holds no breaks of its own, so unwrapped it would give only about three lines,
    // counting the breaks around it; more than 12 proves the wrapping.
    EXPECT_GT(SendMessageW(text, EM_GETLINECOUNT, 0, 0), 12);
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, viewerProgram.Wait());
}

// Started without a page (as the Start menu's Help does), the viewer opens the help contents:
// the suite's contents page, or the Windows folder's when the device has one.
TEST(PegHelp, WithoutAPageTheContentsOpen) {
    const struct {
        const char *windowsContents; // written as "\Windows\Device.htc" first, when given
        const wchar_t *page;
    } cases[] = {
        {nullptr, L"\\Program Files\\Marlin\\Marlin.htc"},
        {"<html><title>Device Help</title><p>The device's own help.</p>", L"\\Windows\\Device.htc"},
    };
    // Runs on across both cases, because the viewer's count does too: the first waits for 1, the
    // second for 2.
    DWORD requests = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.page, c.page + wcslen(c.page)));
        // The file stays once written, so the case without it has to come first.
        if (c.windowsContents)
            ASSERT_TRUE(wt::WriteFileBytes(L"\\Windows\\Device.htc", c.windowsContents));
        wt::Program viewerProgram;
        ASSERT_TRUE(wt::Start(kViewer, L"", &viewerProgram));
        HWND viewer = wt::WaitForWindow(L"PegHelp", L"Help");
        ASSERT_TRUE(viewer != NULL);
        ASSERT_TRUE(WaitRequests(++requests));
        EXPECT_EQ(c.page, Stored(L"LastPage"));
        std::string source;
        ASSERT_TRUE(wt::ReadFileBytes(c.page, &source));
        // Widens byte by byte, which is right only for ASCII pages.
        std::wstring wide(source.begin(), source.end());
        // The expected text comes from the same parser, so this checks which page was opened, not
        // how it was parsed.
        EXPECT_EQ(Text(wide.c_str()), ViewerText(viewer));
        PostMessageW(viewer, WM_CLOSE, 0, 0);
        EXPECT_EQ(0u, viewerProgram.Wait());
    }
}

// The control-panel host: its command line, and the test applet cplprobe.cpl opened through
// "\Windows\CtlPnl.exe" on the asked-for applet and page; missing applets get the host's page.
#include <gtest/gtest.h>
#include "wrentest.h"
#include <commctrl.h>
#include <algorithm>
#include "cplargs.h"
#include "cplprobe.h"

namespace {

const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";

struct ArgsCase {
    const wchar_t *text;
    int ok;
    const wchar_t *file;
    int applet;
    int hasPage;
    int page;
    const wchar_t *pageText;
};

std::vector<std::string> LogLines() {
    std::string bytes;
    std::vector<std::string> lines;
    if (!wt::ReadFileBytes(L"C:\\cplprobe.log", &bytes))
        return lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); i++) {
        if (bytes[i] == '\n') {
            lines.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// A window found once it is shown: a dialog is found before its WM_INITDIALOG has run.
HWND WaitShown(const wchar_t *cls, const wchar_t *title) {
    HWND window = wt::WaitForWindow(cls, title);
    for (int i = 0; window && !IsWindowVisible(window) && i < 100; i++)
        wt::Pump(50);
    return window;
}

// The sheet's current page, read through its tab control.
int SheetPage(HWND sheet) {
    HWND tab = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
    return tab ? (int)SendMessageW(tab, TCM_GETCURSEL, 0, 0) : -1;
}

// Opens the host with args, expects the probe's sheet titled title on page, closes it and
// returns the host's exit code.
DWORD OpenProbe(const std::wstring &args, const wchar_t *title, int page) {
    wt::Program host;
    EXPECT_TRUE(wt::Start(kHost, args, &host));
    HWND sheet = WaitShown(NULL, title);
    EXPECT_TRUE(sheet != NULL) << "no sheet for " << std::string(args.begin(), args.end());
    if (!sheet) {
        host.Kill();
        return 255;
    }
    EXPECT_EQ(page, SheetPage(sheet));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    return host.Wait();
}

std::wstring UnavailableText(HWND page) {
    wchar_t text[512] = L"";
    GetDlgItemTextW(page, 101, text, 512);
    return text;
}

} // namespace

TEST(CtlPnlArgs, ParsesFileAppletAndPage) {
    const ArgsCase cases[] = {
        {L"wrensi.cpl", 1, L"wrensi.cpl", 0, 0, 0, L""},
        {L"\\Windows\\cplmain.cpl,5,0", 1, L"\\Windows\\cplmain.cpl", 5, 1, 0, L"0"},
        {L"\\Windows\\passwrd.cpl,x,1,0", 1, L"\\Windows\\passwrd.cpl", 0, 1, 1, L"1,0"},
        {L"  \"\\My Documents\\a, b.cpl\" ,12", 1, L"\\My Documents\\a, b.cpl", 12, 0, 0, L""},
        {L"cplmain.cpl,18", 1, L"cplmain.cpl", 18, 0, 0, L""},
        {L"probe.cpl ,3,2", 1, L"probe.cpl", 3, 1, 2, L"2"},
        {L"", 0, L"", 0, 0, 0, L""},
        {L"   ", 0, L"", 0, 0, 0, L""},
        {L",1,2", 0, L"", 1, 1, 2, L"2"},
        // A number too large for any file is kept large, never taken for the first applet.
        {L"cplmain.cpl,123456789012,0", 1, L"cplmain.cpl", CPL_ARGS_APPLET_LIMIT, 1, 0, L"0"},
    };
    for (const ArgsCase &c : cases) {
        CplArgs a;
        SCOPED_TRACE(std::wstring(L"[") + c.text + L"]");
        EXPECT_EQ(c.ok, ParseCplArgs(c.text, &a));
        EXPECT_STREQ(c.file, a.file);
        EXPECT_EQ(c.applet, a.applet);
        EXPECT_EQ(c.hasPage, a.hasPage);
        EXPECT_EQ(c.page, a.page);
        EXPECT_STREQ(c.pageText, a.pageText);
    }
    std::wstring tooLong(CPL_ARGS_PATH_MAX + 5, L'a');
    CplArgs a;
    EXPECT_EQ(0, ParseCplArgs(tooLong.c_str(), &a));
    EXPECT_STREQ(L"", a.file);
}

// The applet and page of the command line, in the forms the suite writes: with a page the
// applet starts with its parameters, without one it is double-clicked, and the older form
// "file,x,1,0" opens the first applet on page 1.
TEST(CtlPnl, OpensTheAskedForAppletOnTheAskedForPage) {
    struct Case {
        const wchar_t *args;
        const wchar_t *title;
        int page;
        const char *opening; // the applet's fifth call
    } cases[] = {
        {L"cplprobe.cpl,1,2", CPLPROBE_TITLE_1, 2, "STARTWPARMS 1 2"},
        {L"\\Windows\\cplprobe.cpl", CPLPROBE_TITLE_0, 0, "DBLCLK 0 500"},
        {L"\\Windows\\cplprobe.cpl,x,1,0", CPLPROBE_TITLE_0, 1, "STARTWPARMS 0 1,0"},
    };
    for (const Case &c : cases) {
        DeleteFileW(L"C:\\cplprobe.log");
        EXPECT_EQ(0u, OpenProbe(c.args, c.title, c.page)) << c.args;
        std::vector<std::string> expected = {"INIT wrennls", "GETCOUNT", "NEWINQUIRE 0",
                                             "NEWINQUIRE 1", c.opening,  "STOP 0 500",
                                             "STOP 1 501",   "EXIT"};
        EXPECT_EQ(expected, LogLines()) << c.args;
    }
}

TEST(CtlPnl, QuotedPathWithBlanksOnTheHostsDrive) {
    std::string applet;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Windows\\cplprobe.cpl", &applet));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\probe copy.cpl", applet));
    EXPECT_EQ(0u, OpenProbe(L"\"\\My Documents\\probe copy.cpl\",1", CPLPROBE_TITLE_1, 0));
}

TEST(CtlPnl, AppletsThatCannotOpenGetTheHostsPage) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\bogus.cpl", "not a library"));
    std::wstring longName(CPL_ARGS_PATH_MAX - 5, L'n');
    struct {
        const wchar_t *args;
        DWORD code;
        const wchar_t *says;
    } cases[] = {
        {L"nosuch.cpl,5,0", 1, L"\"\\Windows\\nosuch.cpl\" is not available on this device"},
        {L"cplmain.cpl,5,0", 3, L"Applet 5 of \"\\Windows\\cplmain.cpl\" is not available"},
        {L"\\Windows\\bogus.cpl", 2, L"is not a control-panel applet"},
        {L"cplprobe.cpl,7", 3, L"Applet 7 of \"\\Windows\\cplprobe.cpl\" is not available"},
        {L"cplprobe.cpl,4294967296", 3, L"of \"\\Windows\\cplprobe.cpl\" is not available"},
        {L",1,2", 4, L"No control-panel applet was named."},
        // A bare name that fits the command line but not behind "\Windows\": reported whole,
        // never cut down to some other file's name.
        {longName.c_str(), 1, longName.c_str()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::wstring(L"[") + c.args + L"]");
        wt::Program host;
        ASSERT_TRUE(wt::Start(kHost, c.args, &host));
        HWND page = WaitShown(L"Dialog", L"Control Panel");
        ASSERT_TRUE(page != NULL);
        EXPECT_NE(std::wstring::npos, UnavailableText(page).find(c.says)) << UnavailableText(page);
        if (c.code == 1) {
            EXPECT_TRUE(wt::Screenshot(L"C:\\unavailable.bmp"));
        }
        PostMessageW(page, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(c.code, host.Wait());
    }
    // The applet asked for a number it does not have is still let go properly.
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("EXIT", lines.back());
}

TEST(CtlPnl, ALongAppletPathIsShownWhole) {
    // Paths without blanks cannot wrap at words: they are broken where a line ends, and the
    // whole text stays inside the page: a path of the longest length with folders, and the
    // longest bare name (which is looked for in "\Windows\").
    std::wstring path = L"\\Program_Files\\Some_Vendor_With_A_Long_Name\\Control_Panel_Applets";
    path += L"\\A_Really_Long_Applet_File_Name_For_The_Settings_Of_Something";
    path += std::wstring(CPL_ARGS_PATH_MAX - 1 - 4 - path.size(), L'x') + L".cpl";
    for (const std::wstring &name : {path, std::wstring(CPL_ARGS_PATH_MAX - 1, L'n')}) {
        wt::Program host;
        ASSERT_TRUE(wt::Start(kHost, L"\"" + name + L"\"", &host));
        HWND page = WaitShown(L"Dialog", L"Control Panel");
        ASSERT_TRUE(page != NULL);
        std::wstring shown = UnavailableText(page);
        EXPECT_NE(std::wstring::npos, shown.find(name));
        wt::Pump(300);
        EXPECT_TRUE(wt::Screenshot(name[0] == L'n' ? L"C:\\longname.bmp" : L"C:\\longpath.bmp"));
        RECT dialog;
        GetWindowRect(page, &dialog);
        EXPECT_LE(dialog.right - dialog.left, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(dialog.bottom - dialog.top, GetSystemMetrics(SM_CYSCREEN));
        // Nothing is drawn up to the text's right edge (a cut-off line would run into it), and
        // the broken text is not taller than its box.
        HWND text = GetDlgItem(page, 101);
        RECT box;
        GetWindowRect(text, &box);
        int touching = 0;
        for (int y = box.top; y < box.bottom; y++) {
            COLORREF c = wt::ScreenPixel(box.right - 1, y);
            touching += GetRValue(c) + GetGValue(c) + GetBValue(c) < 384;
        }
        EXPECT_EQ(0, touching);
        HDC dc = GetDC(text);
        // The page's font (8-point Tahoma), made here: the host's own font handle is its own.
        HFONT pageFont = CreateFontW(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0,
                                     FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        HGDIOBJ font = SelectObject(dc, pageFont);
        RECT need = {0, 0, box.right - box.left, 0};
        DrawTextW(dc, shown.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
        SelectObject(dc, font);
        DeleteObject(pageFont);
        ReleaseDC(text, dc);
        EXPECT_LE(need.bottom, box.bottom - box.top);
        PostMessageW(page, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(1u, host.Wait());
    }
}

// The names of a list view's items (another process's: read through the harness).
std::vector<std::wstring> ItemNames(HWND list) {
    std::vector<std::wstring> names;
    int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (int i = 0; i < n; i++)
        names.push_back(wt::ListViewItemText(list, i));
    return names;
}

bool Has(const std::vector<std::wstring> &names, const wchar_t *name) {
    return std::find(names.begin(), names.end(), std::wstring(name)) != names.end();
}

// How many shown windows bear the title.
int SheetsTitled(const wchar_t *title) {
    int n = 0;
    for (HWND w : wt::TopLevelWindows())
        n += IsWindowVisible(w) && wt::WindowText(w) == title;
    return n;
}

// Started without an applet, as the Start menu's Control Panel does, the host shows the
// folder of the device's applets, the platform's and the suite's; a tap on one opens it.
TEST(CtlPnl, WithoutAnAppletTheFolderOfTheDevicesAppletsOpens) {
    wt::Program host;
    ASSERT_TRUE(wt::Start(kHost, L"", &host));
    HWND folder = WaitShown(L"WrenCtlPnlFolder", L"Control Panel");
    ASSERT_TRUE(folder != NULL);
    HWND list = FindWindowExW(folder, NULL, L"SysListView32", NULL);
    ASSERT_TRUE(list != NULL);
    std::vector<std::wstring> names;
    ASSERT_TRUE(wt::WaitUntil([&] {
        names = ItemNames(list);
        return Has(names, CPLPROBE_TITLE_1);
    }));
    for (const wchar_t *name : {L"Owner Information", L"Power", L"Clock", L"Marlin", L"SysInfo",
                                L"Themes", CPLPROBE_TITLE_0, CPLPROBE_TITLE_1})
        EXPECT_TRUE(Has(names, name)) << std::string(name, name + wcslen(name));
    EXPECT_TRUE(wt::Screenshot(L"C:\\appletfolder.bmp"));
    // The asked applets were let go again.
    std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("EXIT", lines.back());
    int index = (int)(std::find(names.begin(), names.end(), std::wstring(CPLPROBE_TITLE_1)) -
                      names.begin());
    RECT r = {};
    r.left = LVIR_ICON;
    {
        wt::RemoteBuffer remote(list, sizeof(r));
        remote.Write(&r, sizeof(r));
        SendMessageW(list, LVM_GETITEMRECT, index, (LPARAM)remote.address);
        remote.Read(&r, sizeof(r));
    }
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &at);
    // A tap opens it, and so does a double tap, once: two of its sheets would each keep their
    // own settings.
    for (int taps : {1, 2}) {
        SCOPED_TRACE(taps);
        ASSERT_TRUE(wt::RealTapOn(list, at.x, at.y));
        if (taps == 2)
            wt::RealTap(at.x, at.y);
        HWND sheet = WaitShown(NULL, CPLPROBE_TITLE_1);
        ASSERT_TRUE(sheet != NULL);
        EXPECT_FALSE(wt::WaitUntil([&] { return SheetsTitled(CPLPROBE_TITLE_1) > 1; }, 3000));
        for (HWND w : wt::TopLevelWindows())
            if (wt::WindowText(w) == CPLPROBE_TITLE_1)
                PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(wt::WaitUntil([&] { return SheetsTitled(CPLPROBE_TITLE_1) == 0; }));
    }
    PostMessageW(folder, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, host.Wait());
}

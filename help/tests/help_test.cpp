// The suite's help: every topic number and page name a program of the suite opens has its
// page on the device, and the topics of the built programs open their pages in the viewer.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "helppage.h"
#include "nlsbind.h"
#include <string>

namespace {

const wchar_t kHelpKey[] = L"Software\\WrenDevice\\Help";

// The context-help topics of the dialogs, by program. Topic n opens page n + 50.
const int kDesktopTopics[] = {4, 5, 6, 7, 8, 10, 11, 38, 42};
const int kExplorerTopics[] = {1, 2, 9, 12, 14, 15, 16, 39};
const int kUnZipTopics[] = {13, 36, 37};
const int kHivewrightTopics[] = {18, 19, 32, 34};
const int kAppletTopics[] = {20, 21, 23, 24, 25, 26, 27, 28, 29, 35, 40, 41};
// Pages opened by name: the contents (desktop, Tasks), release notes, questions, Explorer.
const wchar_t *const kNamedPages[] = {L"Marlin.htc", L"Marlin29.htp", L"Marlin30.htp",
                                      L"Marlin08.htp"};

std::wstring TopicPage(int topic) {
    wchar_t name[32];
    swprintf(name, 32, L"Marlin%02d.htp", (topic & 0xFF) + 50);
    return name;
}

// The page as the viewer reads it: its title, and whether it has any text.
bool ReadPage(const std::wstring &name, std::wstring *title) {
    std::string bytes;
    if (!wt::ReadFileBytes(L"C:\\Windows\\" + name, &bytes))
        return false;
    std::wstring wide(bytes.begin(), bytes.end());
    static HelpPage page;
    HelpPageFromHtml(wide.c_str(), wide.size(), &page);
    *title = page.title;
    return page.length > 40;
}

DWORD Requests() {
    DWORD n = 0;
    wt::RegReadDword(HKEY_LOCAL_MACHINE, kHelpKey, L"Requests", &n);
    return n;
}

bool WaitRequests(DWORD n) {
    for (int i = 0; i < 200; i++, wt::Pump(25))
        if (Requests() >= n)
            return true;
    return false;
}

std::wstring Stored(const wchar_t *name) {
    std::wstring v;
    wt::RegReadString(HKEY_LOCAL_MACHINE, kHelpKey, name, &v);
    return v;
}

} // namespace

TEST(HelpPages, EveryTopicAndPageOfTheSuiteIsThere) {
    std::vector<std::wstring> names(std::begin(kNamedPages), std::end(kNamedPages));
    for (int t : kDesktopTopics)
        names.push_back(TopicPage(t));
    for (int t : kExplorerTopics)
        names.push_back(TopicPage(t));
    for (int t : kUnZipTopics)
        names.push_back(TopicPage(t));
    for (int t : kHivewrightTopics)
        names.push_back(TopicPage(t));
    for (int t : kAppletTopics)
        names.push_back(TopicPage(t));
    for (const std::wstring &name : names) {
        std::wstring title;
        EXPECT_TRUE(ReadPage(name, &title)) << name;
        EXPECT_FALSE(title.empty()) << name;
    }
}

// The desktop and Hivewright ask for these; the viewer finds and shows each.
TEST(HelpPages, TheBuiltProgramsTopicsOpenTheirPages) {
    SetDllDirectoryW(wt::SuiteDir().c_str());
    ASSERT_EQ(1, BindNls());
    SetDllDirectoryW(NULL);
    Nls.InitNLS();
    struct Ask {
        int topic;           // -1: the page by name
        const wchar_t *page; // what the viewer is to show
    } asks[] = {{8, L"Marlin58.htp"},  {38, L"Marlin88.htp"}, {34, L"Marlin84.htp"},
                {18, L"Marlin68.htp"}, {19, L"Marlin69.htp"}, {32, L"Marlin82.htp"},
                {-1, L"Marlin.htc"},   {-1, L"Marlin29.htp"}, {-1, L"Marlin30.htp"}};
    DWORD n = 0;
    HWND viewer = NULL;
    for (const Ask &a : asks) {
        if (a.topic >= 0)
            EXPECT_EQ(1, Nls.ContextHelpD(NULL, a.topic)) << a.page;
        else
            EXPECT_EQ(1, Nls.HelpGannetD(a.page, NULL)) << a.page;
        ASSERT_TRUE(WaitRequests(++n)) << a.page;
        EXPECT_EQ(std::wstring(L"\\Windows\\") + a.page, Stored(L"LastPage")) << a.page;
        viewer = wt::WaitForWindow(L"PegHelp", L"Help");
        ASSERT_TRUE(viewer != NULL);
        std::wstring text = wt::WindowText(GetDlgItem(viewer, 100));
        EXPECT_EQ(std::wstring::npos, text.find(L"Cannot find")) << a.page;
        if (a.topic == 8)
            wt::Screenshot(L"C:\\help-about.bmp");
    }
    PostMessageW(viewer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wt::WaitWindowGone(viewer));
    Nls.CloseNLS();
    ReleaseNls();
}

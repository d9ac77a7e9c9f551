// The suite's help: every topic number and page name a program of the suite opens has its
// page on the device, and the topics of the built programs open their pages in the viewer.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "helppage.h"
#include "nlsbind.h"
#include <string>
#include <vector>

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
    if (!wt::ReadFileBytes(wt::SuitePath(name), &bytes))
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

// Every topic number of the programs, with the page it opens, and the pages opened by name.
struct Ask {
    int topic; // -1: the page by name
    std::wstring page;
};
std::vector<Ask> AllAsks() {
    std::vector<Ask> asks;
    for (const wchar_t *name : kNamedPages)
        asks.push_back({-1, name});
    for (const auto &topics :
         {std::vector<int>(std::begin(kDesktopTopics), std::end(kDesktopTopics)),
          std::vector<int>(std::begin(kExplorerTopics), std::end(kExplorerTopics)),
          std::vector<int>(std::begin(kUnZipTopics), std::end(kUnZipTopics)),
          std::vector<int>(std::begin(kHivewrightTopics), std::end(kHivewrightTopics)),
          std::vector<int>(std::begin(kAppletTopics), std::end(kAppletTopics))})
        for (int t : topics)
            asks.push_back({t, TopicPage(t)});
    return asks;
}

} // namespace

TEST(HelpPages, EveryTopicAndPageOfTheSuiteIsThere) {
    for (const Ask &a : AllAsks()) {
        std::wstring title;
        EXPECT_TRUE(ReadPage(a.page, &title)) << a.page;
        EXPECT_FALSE(title.empty()) << a.page;
    }
}

// The programs ask for these through the library; the viewer finds and shows each in the
// installation folder, which the desktop stores at its start.
TEST(HelpPages, EveryTopicOpensItsPageInTheViewer) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szExePath",
                                   L"\\Program Files\\Marlin\\"));
    SetDllDirectoryW(wt::SuiteDir().c_str());
    ASSERT_EQ(1, BindNls());
    SetDllDirectoryW(NULL);
    Nls.InitNLS();
    DWORD n = 0;
    HWND viewer = NULL;
    for (const Ask &a : AllAsks()) {
        if (a.topic >= 0)
            EXPECT_EQ(1, Nls.ContextHelpD(NULL, a.topic)) << a.page;
        else
            EXPECT_EQ(1, Nls.HelpGannetD(a.page.c_str(), NULL)) << a.page;
        ASSERT_TRUE(WaitRequests(++n)) << a.page;
        EXPECT_EQ(L"\\Program Files\\Marlin\\" + a.page, Stored(L"LastPage")) << a.page;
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

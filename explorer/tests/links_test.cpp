// Walks never go into a linked folder: with a link back to the top of the tree (a loop) and a
// link to a folder outside it, Properties counts, Find searches and Zip 'Em! packs only what
// lies in the tree, and each says that it left the linked folders out.
#include "explorer_fixture.h"
#include "listtaps.h"
#include <commctrl.h>
#include <algorithm>

using ex::Explorer;
using Names = std::vector<std::wstring>;

namespace {

class ExplorerLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        ex::MakeTree(L"C:\\Walk\\", {{L"a.txt", 10, 0}, {L"sub\\", 0, 0}, {L"sub\\b.txt", 20, 0}});
        ex::MakeTree(L"C:\\Outside\\", {{L"big.txt", 1000, 0}});
        // The device's platform cannot make links: the host makes them.
        std::string walk = ex::DeviceUnixPath("Walk");
        ASSERT_EQ(0u, ex::RunHost("ln -s '" + walk + "' '" + walk + "/loop' && ln -s '" +
                                  ex::DeviceUnixPath("Outside") + "' '" + walk + "/sub/out'"));
        DWORD attributes = GetFileAttributesW(L"C:\\Walk\\loop");
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, attributes);
        ASSERT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
        ASSERT_TRUE(e.Start(L"\\Walk\\"));
        ASSERT_TRUE(e.WaitCount(3));
        ASSERT_TRUE(e.WaitWorkerEnded());
    }
    Explorer e;
};

} // namespace

// Folders sub, loop and out and files a.txt and b.txt: 30 bytes, nothing of Outside's.
TEST_F(ExplorerLinks, PropertiesCountsOnlyTheTreeAndSaysSo) {
    RECT r;
    GetClientRect(e.tree, &r);
    POINT p = {r.right - 10, r.bottom - 10};
    ClientToScreen(e.tree, &p);
    ASSERT_TRUE(ex::TapForFocus(e.tree, p));
    e.Post(1173);
    EXPECT_EQ(L"Linked folders were not counted: the totals leave out what they hold.",
              e.TakeMessage());
    HWND dialog = e.WaitDialog(L"Walk");
    ASSERT_NE(nullptr, dialog);
    std::wstring value = ex::ControlText(GetDlgItem(dialog, 2086));
    EXPECT_EQ(0u, value.find(L"3\r\n2\r\n30\r\n")) << std::string(value.begin(), value.end());
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

TEST_F(ExplorerLinks, FindSearchesOnlyTheTreeAndSaysSo) {
    e.Post(1179);
    HWND dialog = e.WaitDialog(L"Find Files");
    ASSERT_NE(nullptr, dialog);
    SendMessageW(GetDlgItem(dialog, 2099), WM_SETTEXT, 0, (LPARAM)L"*.txt");
    ex::Press(dialog, 1058);
    EXPECT_EQ(L"Linked folders were not searched.", e.TakeMessage());
    ASSERT_TRUE(lt::WaitUntil(
        [&] { return ex::ControlText(GetDlgItem(dialog, 1056)) == L"In: \\Walk\\"; }));
    Names found = lt::Rows(GetDlgItem(dialog, 2098));
    std::sort(found.begin(), found.end());
    EXPECT_EQ((Names{L"a.txt", L"b.txt"}), found);
    ex::Press(dialog, 1061);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

TEST_F(ExplorerLinks, ZipPacksOnlyTheTreeAndSaysSo) {
    e.Command(1189); // Select All
    e.Post(1621);
    HWND browse = e.WaitDialog(L"Select Zip File:");
    ASSERT_NE(nullptr, browse);
    SendMessageW(GetDlgItem(browse, 2229), WM_SETTEXT, 0, (LPARAM)L"walk");
    ex::Press(browse, 1606);
    EXPECT_EQ(L"Linked folders went into the archive without what they hold.", e.TakeMessage());
    ASSERT_TRUE(wt::FileExists(L"C:\\walk.zip"));
    std::string zip = ex::DeviceUnixPath("walk.zip"), listing = ex::DeviceUnixPath("names.txt");
    ASSERT_EQ(0u, ex::RunHost("unzip -Z1 '" + zip + "' | LC_ALL=C sort > '" + listing + "'"));
    std::string names;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\names.txt", &names));
    EXPECT_EQ("a.txt\nloop/\nsub/\nsub/b.txt\nsub/out/\n", names);
}

// The list and the folder it shows never drift apart: after a collapse of an ancestor, a
// hand-over of a folder that does not exist, a Refresh of a folder another program removed
// and a tree drag of the shown folder, Delete removes the file the list shows and no other; a
// folder too deep to name shows nothing and moves nothing; the shown folder's subfolders open
// from the list after a Refresh.
#include "explorer_fixture.h"
#include "listtaps.h"
#include <commctrl.h>

using ex::Explorer;
using Names = std::vector<std::wstring>;

namespace {

const unsigned short kNoDeleteQuestion = 0x0040;

std::wstring SavedPath() {
    std::wstring path;
    wt::RegReadString(HKEY_CURRENT_USER, ex::kSuiteKey, L"szExpPath", &path);
    return path;
}

HTREEITEM Next(HWND tree, UINT how, HTREEITEM from) {
    return (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, how, (LPARAM)from);
}

using ex::Child;
using ex::NodePoint;

// The node of a path below "My Computer" (each part's node must be in the tree already).
HTREEITEM NodeOf(HWND tree, const Names &parts) {
    HTREEITEM node = Next(tree, TVGN_ROOT, NULL);
    for (const std::wstring &part : parts)
        node = node ? Child(tree, node, part) : NULL;
    return node;
}

using ex::NodeTextRect;

UINT HitFlags(HWND tree, POINT client) {
    wt::RemoteBuffer remote(tree, sizeof(TVHITTESTINFO));
    TVHITTESTINFO hit = {};
    hit.pt = client;
    remote.Write(&hit, sizeof(hit));
    SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)remote.address);
    remote.Read(&hit, sizeof(hit));
    return hit.flags;
}

// The screen point of a node's plus or minus button, found by the tree's own hit test.
bool ButtonPoint(HWND tree, HTREEITEM node, POINT *screen) {
    RECT r = NodeTextRect(tree, node);
    for (int x = r.left - 1; x >= 0; x--) {
        POINT p = {x, (r.top + r.bottom) / 2};
        if (HitFlags(tree, p) & TVHT_ONITEMBUTTON) {
            *screen = p;
            ClientToScreen(tree, screen);
            return true;
        }
    }
    return false;
}

class ExplorerShown : public ::testing::Test {
  protected:
    void SetUp() override {
        ex::MakeTree(L"C:\\A\\", {{L"B\\", 0, 0},
                                  {L"B\\C\\", 0, 0},
                                  {L"victim.txt", 1, 0},
                                  {L"B\\victim.txt", 2, 0},
                                  {L"B\\C\\victim.txt", 3, 0}});
        ex::MakeTree(L"C:\\Other\\", {});
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\victim.txt", "root"));
        ex::WriteViewRecord(0, kNoDeleteQuestion);
    }
    void StartOnC() {
        ASSERT_TRUE(e.Start(L"\\A\\B\\C\\"));
        ASSERT_TRUE(e.WaitCount(1));
        ASSERT_TRUE(e.WaitWorkerEnded());
    }
    // A second Explorer hands a folder over and ends; the first has taken it once it saved it.
    void HandOver(const std::wstring &folder = L"\\Other\\") {
        wt::Program second;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Explorer.exe"), folder, &second));
        EXPECT_EQ(0u, second.Wait(10000));
        ASSERT_TRUE(lt::WaitUntil([&] { return SavedPath() == folder; }));
    }
    // Once Explorer has settled, the first paths are there and the others are not.
    void ExpectFiles(const Names &there, const Names &gone) {
        ASSERT_TRUE(lt::Settled(e.main));
        for (const std::wstring &p : there)
            EXPECT_TRUE(wt::FileExists(p)) << std::string(p.begin(), p.end());
        for (const std::wstring &p : gone)
            EXPECT_FALSE(wt::FileExists(p)) << std::string(p.begin(), p.end());
    }
    // Taps the list's victim.txt, deletes it with the bar's command, and waits until the list
    // no longer shows it.
    void DeleteListedVictim() {
        ASSERT_TRUE(lt::Settled(e.main));
        int row = lt::RowOf(e.list, L"victim.txt");
        ASSERT_GE(row, 0);
        ASSERT_TRUE(ex::TapForFocus(e.list, lt::RowCentre(e.list, row)));
        ASSERT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(e.list) == row; }));
        e.Post(1174);
        ASSERT_TRUE(lt::WaitUntil([&] { return lt::RowOf(e.list, L"victim.txt") < 0; }));
    }
    // Deletes the listed victim; then which of the victims are still there ("1" for each one
    // left) must be as expected, and the root's one is never touched.
    void DeleteListedAndExpect(const Names &victims, const std::string &expected) {
        DeleteListedVictim();
        std::string left;
        for (const std::wstring &p : victims)
            left += wt::FileExists(p) ? "1" : "0";
        EXPECT_EQ(expected, left);
        EXPECT_TRUE(wt::FileExists(L"C:\\victim.txt"));
    }
    Explorer e;
};

} // namespace

TEST_F(ExplorerShown, CollapsingAnAncestorShowsItAndDeleteTakesItsFile) {
    StartOnC();
    HTREEITEM a = NodeOf(e.tree, {L"A"});
    ASSERT_NE(nullptr, a);
    POINT minus;
    ASSERT_TRUE(ButtonPoint(e.tree, a, &minus));
    ASSERT_TRUE(ex::TapOn(e.tree, minus));
    ASSERT_TRUE(lt::WaitRows(e.list, {L"B", L"victim.txt"}));
    EXPECT_EQ(L"\\A\\", SavedPath());
    EXPECT_EQ(a, Next(e.tree, TVGN_CARET, NULL));
    DeleteListedAndExpect(
        {L"C:\\A\\victim.txt", L"C:\\A\\B\\victim.txt", L"C:\\A\\B\\C\\victim.txt"}, "011");
}

TEST_F(ExplorerShown, AHandOverOfAMissingFolderKeepsTheShownOne) {
    StartOnC();
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Explorer.exe"), L"\\Mx\\", &second));
    EXPECT_EQ(0u, second.Wait(10000));
    // The hand-over stored the missing folder; the shown folder comes back once it is read.
    ASSERT_TRUE(lt::WaitUntil([] { return SavedPath() == L"\\A\\B\\C\\"; }));
    EXPECT_EQ(Names{L"victim.txt"}, lt::Rows(e.list));
    DeleteListedAndExpect(
        {L"C:\\A\\victim.txt", L"C:\\A\\B\\victim.txt", L"C:\\A\\B\\C\\victim.txt"}, "110");
}

TEST_F(ExplorerShown, RefreshOfAFolderRemovedElsewhereShowsTheNearestOneLeft) {
    StartOnC();
    ASSERT_TRUE(MoveFileW(L"C:\\A\\B\\C", L"C:\\Other\\C"));
    e.Post(1209); // Refresh
    ASSERT_TRUE(lt::WaitUntil([] { return SavedPath() == L"\\A\\B\\"; }));
    ASSERT_TRUE(lt::WaitRows(e.list, {L"victim.txt"}));
    DeleteListedAndExpect(
        {L"C:\\A\\victim.txt", L"C:\\A\\B\\victim.txt", L"C:\\Other\\C\\victim.txt"}, "101");
}

TEST_F(ExplorerShown, DraggingTheShownFolderAwayShowsItsParent) {
    StartOnC();
    HTREEITEM c = NodeOf(e.tree, {L"A", L"B", L"C"}), other = NodeOf(e.tree, {L"Other"});
    ASSERT_NE(nullptr, c);
    ASSERT_NE(nullptr, other);
    ASSERT_TRUE(ex::DragOn(e.tree, NodePoint(e.tree, c), NodePoint(e.tree, other)));
    ASSERT_TRUE(lt::WaitUntil([] { return wt::FileExists(L"C:\\Other\\C\\victim.txt"); }));
    ASSERT_TRUE(lt::WaitUntil([] { return SavedPath() == L"\\A\\B\\"; }));
    ASSERT_TRUE(lt::WaitRows(e.list, {L"victim.txt"}));
    DeleteListedAndExpect(
        {L"C:\\A\\victim.txt", L"C:\\A\\B\\victim.txt", L"C:\\Other\\C\\victim.txt"}, "101");
}

// The sixth folder's path would need more than 259 characters: tapped, it lists nothing (not
// its parent), and dragged, it moves nothing (not its parent with everything in it).
TEST_F(ExplorerShown, AFolderTooDeepToNameShowsAndMovesNothing) {
    std::wstring path = L"C:\\Deep", shown = L"\\Deep\\";
    Names parts = {L"Deep"};
    CreateDirectoryW(path.c_str(), NULL);
    for (int level = 0; level < 6; level++) {
        std::wstring name(48, (wchar_t)(L'a' + level));
        path += L"\\" + name;
        parts.push_back(name);
        if (level < 5)
            shown += name + L"\\";
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    ASSERT_TRUE(e.Start(shown));
    ASSERT_TRUE(e.WaitCount(1));
    ASSERT_TRUE(e.WaitWorkerEnded());
    HTREEITEM sixth = NodeOf(e.tree, parts), other = NodeOf(e.tree, {L"Other"});
    ASSERT_NE(nullptr, sixth);
    ASSERT_NE(nullptr, other);
    SendMessageW(e.tree, TVM_ENSUREVISIBLE, 0, (LPARAM)sixth);
    ASSERT_TRUE(ex::TapOn(e.tree, NodePoint(e.tree, sixth)));
    ASSERT_TRUE(e.WaitCount(0));
    EXPECT_EQ(sixth, Next(e.tree, TVGN_CARET, NULL));
    SendMessageW(e.tree, TVM_ENSUREVISIBLE, 0, (LPARAM)other);
    ASSERT_TRUE(ex::DragOn(e.tree, NodePoint(e.tree, sixth), NodePoint(e.tree, other)));
    ASSERT_TRUE(lt::Settled(e.main));
    EXPECT_TRUE(wt::FileExists(path));
    EXPECT_FALSE(wt::FileExists(L"C:\\Other\\" + parts[5]));
    EXPECT_FALSE(wt::FileExists(L"C:\\Other\\" + parts[4]));
}

// Refresh reads the tree afresh; the shown folder's subfolders still open from the list.
TEST_F(ExplorerShown, AfterRefreshASubfolderOpensFromTheList) {
    ASSERT_TRUE(e.Start(L"\\A\\"));
    ASSERT_TRUE(e.WaitCount(2));
    e.Post(1209);
    ASSERT_TRUE(lt::Settled(e.main));
    ASSERT_TRUE(e.WaitWorkerEnded());
    ASSERT_TRUE(lt::WaitRows(e.list, {L"B", L"victim.txt"}));
    ASSERT_TRUE(lt::DoubleTapRow(e.list, 0));
    ASSERT_TRUE(lt::WaitRows(e.list, {L"C", L"victim.txt"}));
    EXPECT_EQ(L"\\A\\B\\", SavedPath());
    HTREEITEM b = NodeOf(e.tree, {L"A", L"B"});
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(b, Next(e.tree, TVGN_CARET, NULL));
    EXPECT_NE(nullptr, Child(e.tree, b, L"C")); // its button is there
}

// A folder handed over while Delete asks refills the list under the question: the answer then
// deletes nothing, neither the file asked about nor the new list's file of that name.
TEST_F(ExplorerShown, AHandOverDuringTheDeleteQuestionDeletesNothing) {
    ex::WriteViewRecord(0, 0); // Delete asks
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Other\\victim.txt", "other"));
    StartOnC();
    int row = lt::RowOf(e.list, L"victim.txt");
    ASSERT_TRUE(ex::TapForFocus(e.list, lt::RowCentre(e.list, row)));
    ASSERT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(e.list) == row; }));
    e.Post(1174);
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    HandOver();
    ex::Press(ask, 1608); // Yes
    ASSERT_TRUE(wt::WaitWindowGone(ask));
    ASSERT_TRUE(lt::Settled(e.main));
    EXPECT_TRUE(wt::FileExists(L"C:\\A\\B\\C\\victim.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\Other\\victim.txt"));
}

// A letter typed in the list selects the first row whose name starts with it, and the
// commands then act on that row: the list holds no rows of its own, so it asks Explorer.
TEST_F(ExplorerShown, ALetterTypedInTheListSelectsTheRowTheCommandsActOn) {
    for (const wchar_t *name : {L"alpha.txt", L"bravo.txt", L"Charlie.txt", L"cedar.txt"})
        ASSERT_TRUE(wt::WriteFileBytes(std::wstring(L"C:\\Other\\") + name, "x"));
    ASSERT_TRUE(e.Start(L"\\Other\\"));
    ASSERT_TRUE(e.WaitCount(4));
    ASSERT_TRUE(e.WaitWorkerEnded());
    ASSERT_TRUE(lt::Settled(e.main));
    int first = lt::RowOf(e.list, L"alpha.txt");
    ASSERT_TRUE(ex::TapForFocus(e.list, lt::RowCentre(e.list, first)));
    ASSERT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(e.list) == first; }));
    wt::RealKey('C');
    int row = lt::RowOf(e.list, L"cedar.txt");
    ASSERT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(e.list) == row; }))
        << lt::SelectedRow(e.list);
    e.Post(1174);
    ASSERT_TRUE(lt::WaitUntil([&] { return lt::RowOf(e.list, L"cedar.txt") < 0; }));
    EXPECT_TRUE(wt::FileExists(L"C:\\Other\\alpha.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\Other\\Charlie.txt"));
}

// A folder handed over while Paste asks whether to write over a file: the answer was given
// looking at another folder, so the paste writes nothing more, neither into the folder it
// started in nor into the one now shown.
TEST_F(ExplorerShown, AHandOverDuringThePasteQuestionWritesNothing) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\A\\B\\C\\z.txt", "z")); // after victim.txt
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Other\\victim.txt", "other"));
    ASSERT_TRUE(e.Start(L"\\A\\B\\C\\"));
    ASSERT_TRUE(e.WaitCount(2));
    e.Select({e.IndexOf(L"victim.txt"), e.IndexOf(L"z.txt")});
    DWORD_PTR r;
    ASSERT_TRUE(SendMessageTimeoutW(e.main, WM_COMMAND, 1185, 0, SMTO_NORMAL, 10000, &r)); // Copy
    ASSERT_TRUE(e.Show(L"\\A\\B\\", 2));
    e.Post(1186); // Paste: victim.txt is there already
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    HandOver();
    ex::Press(ask, 1040); // Yes to All
    ASSERT_TRUE(wt::WaitWindowGone(ask));
    ASSERT_TRUE(lt::Settled(e.main));
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\A\\B\\victim.txt", &bytes));
    EXPECT_EQ("xx", bytes);
    EXPECT_FALSE(wt::FileExists(L"C:\\A\\B\\z.txt"));
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\Other\\victim.txt", &bytes));
    EXPECT_EQ("other", bytes);
    EXPECT_FALSE(wt::FileExists(L"C:\\Other\\z.txt"));
}

// A folder handed over while a name is being edited in place refills the list under the edit:
// the name typed then renames nothing, neither the file it was typed for nor the new list's
// file in that row.
TEST_F(ExplorerShown, AHandOverDuringARenameInPlaceRenamesNothing) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Other\\keep.txt", "other"));
    StartOnC();
    e.Select({e.IndexOf(L"victim.txt")});
    e.Post(1656); // Rename
    HWND edit = NULL;
    ASSERT_TRUE(lt::WaitUntil([&] {
        edit = (HWND)SendMessageW(e.list, LVM_GETEDITCONTROL, 0, 0);
        return edit != NULL;
    }));
    SendMessageW(edit, WM_SETTEXT, 0, (LPARAM)L"renamed.txt");
    HandOver();
    ASSERT_TRUE(e.WaitCount(1));
    if (IsWindow(edit))
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(wt::WaitWindowGone(edit));
    ExpectFiles({L"C:\\Other\\keep.txt", L"C:\\A\\B\\C\\victim.txt"},
                {L"C:\\Other\\renamed.txt", L"C:\\A\\B\\C\\renamed.txt"});
}

// Properties names the file it was opened on; a hand-over that refills the list while it is
// open leaves OK setting that file's boxes, built from that file's own attributes.
TEST_F(ExplorerShown, PropertiesAfterAHandOverSetsTheFileItNames) {
    StartOnC();
    e.Select({e.IndexOf(L"victim.txt")});
    e.Post(1173);
    HWND dialog = e.WaitDialog(L"victim.txt");
    ASSERT_NE(nullptr, dialog);
    SendMessageW(GetDlgItem(dialog, 1049), BM_SETCHECK, BST_CHECKED, 0); // Read Only
    HandOver();
    ASSERT_TRUE(e.WaitCount(0));
    PostMessageW(dialog, WM_COMMAND, 1606, 0);
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
    ASSERT_TRUE(lt::Settled(e.main));
    DWORD a = GetFileAttributesW(L"C:\\A\\B\\C\\victim.txt");
    SetFileAttributesW(L"C:\\A\\B\\C\\victim.txt", FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY));
}

// A tree folder dropped on a folder of the list while the drop asks first: a hand-over that
// refills the list under the question leaves the row dropped on meaning another folder, so the
// drop moves nothing.
TEST_F(ExplorerShown, AHandOverDuringTheDropQuestionMovesNothing) {
    ex::MakeTree(L"C:\\Third\\", {{L"T\\", 0, 0}});
    ex::WriteViewRecord(0, 0x0020); // ask before a drop
    ASSERT_TRUE(e.Start(L"\\A\\B\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    HTREEITEM other = NodeOf(e.tree, {L"Other"});
    ASSERT_NE(nullptr, other);
    ASSERT_TRUE(
        ex::DragOn(e.tree, NodePoint(e.tree, other), ex::ItemPoint(e.list, e.IndexOf(L"C"))));
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    HandOver(L"\\Third\\");
    PostMessageW(ask, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(wt::WaitWindowGone(ask));
    ExpectFiles({L"C:\\Other"}, {L"C:\\Third\\T\\Other", L"C:\\A\\B\\C\\Other"});
}

// A close asked for (Close Task) while Delete asks leaves the question up until it is
// answered; the answer is carried out and Explorer then closes.
TEST_F(ExplorerShown, ACloseDuringTheDeleteQuestionWaitsForTheAnswer) {
    ex::WriteViewRecord(0, 0); // Delete asks
    StartOnC();
    e.Select({e.IndexOf(L"victim.txt")});
    e.Post(1174);
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    PostMessageW(e.main, WM_CLOSE, 0, 0);
    DWORD_PTR r;
    ASSERT_TRUE(SendMessageTimeoutW(e.main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r));
    ASSERT_TRUE(SendMessageTimeoutW(ask, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r));
    ASSERT_TRUE(IsWindowVisible(ask));
    EXPECT_TRUE(wt::FileExists(L"C:\\A\\B\\C\\victim.txt"));
    ex::Press(ask, 1608); // Yes
    EXPECT_EQ(0u, e.program.Wait(10000));
    EXPECT_FALSE(wt::FileExists(L"C:\\A\\B\\C\\victim.txt"));
}

// Copy walks a selected folder letting messages through: a close asked for meanwhile ends
// Explorer (the walk stops taking from a list that is gone), without hanging.
TEST_F(ExplorerShown, ACloseDuringCopysWalkEndsExplorer) {
    ASSERT_EQ(0u, ex::RunHost("cd '" + ex::DeviceUnixPath("A/B/C") +
                              "' && for i in $(seq 3000); do : > f$i; done"));
    ASSERT_TRUE(e.Start(L"\\A\\B\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    e.Select({e.IndexOf(L"C")});
    e.Post(1185); // Copy: walks C's 3,000 files
    PostMessageW(e.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, e.program.Wait(20000));
}

// Explorer's window in a device: the sort orders of the columns, the texts of the list, the
// hand-over to a running Explorer, the view kept over a restart, and the pane arrangements.
#include "explorer_fixture.h"
#include "listtaps.h"
#include <commctrl.h>
#include <algorithm>

using ex::Explorer;
using Names = std::vector<std::wstring>;

namespace {

// The entries stand in an order that matches none of the sorted columns, so a list that is not
// sorted cannot pass. The last number is an age: 0 (z.bin) is the newest and 6 (k.dat) the oldest.
// inner.txt lies inside beta, so the root shows 7 rows, not 8.
const std::vector<ex::FixtureFile> kTree = {
    {L"beta\\", 0, 5},  {L"Alpha\\", 0, 1}, {L"b.txt", 5, 3},    {L"a.c", 100, 2},
    {L"readme", 50, 4}, {L"z.bin", 7, 0},   {L"k.dat", 1234, 6}, {L"beta\\inner.txt", 3, 0},
};

// Taps a column header of the list through the input queue.
bool TapColumn(const Explorer &e, int x) {
    POINT p = {x, 6};
    ClientToScreen(e.list, &p);
    return ex::TapOn(e.list, p);
}

bool WaitFirstName(const Explorer &e, const std::wstring &name, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (wt::ListViewItemText(e.list, 0, 0) == name)
            return true;
        wt::Pump(50);
    }
    return false;
}

// The tree is made before each test body, but e is not started. A test can therefore change the
// registry, the icons or the DLLs before it calls Start.
class ExplorerWindow : public ::testing::Test {
  protected:
    void SetUp() override { ex::MakeTree(L"C:\\Tree\\", kTree); }
    Explorer e;
};

} // namespace

TEST_F(ExplorerWindow, EachColumnSortsByItsKeyWithFoldersFirst) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    EXPECT_EQ(Names({L"Alpha", L"beta", L"a.c", L"b.txt", L"k.dat", L"readme", L"z.bin"}),
              e.Column(0));
    struct {
        int x;
        Names order;
    } columns[] = {
        // Type: names without an extension first (folders before files), then by extension.
        {8, {L"Alpha", L"beta", L"readme", L"z.bin", L"a.c", L"k.dat", L"b.txt"}},
        // Date: folders first, newest first.
        {183, {L"Alpha", L"beta", L"z.bin", L"a.c", L"b.txt", L"readme", L"k.dat"}},
        // Name.
        {58, {L"Alpha", L"beta", L"a.c", L"b.txt", L"k.dat", L"readme", L"z.bin"}},
    };
    for (const auto &c : columns) {
        ASSERT_TRUE(TapColumn(e, c.x));
        ASSERT_TRUE(WaitFirstName(e, c.order[0]));
        for (DWORD waited = 0; waited < 10000 && e.Column(0) != c.order; waited += 50)
            wt::Pump(50);
        EXPECT_EQ(c.order, e.Column(0)) << "column at x " << c.x;
    }
    // Size: folders (equal keys) first, then ascending.
    ASSERT_TRUE(TapColumn(e, 120));
    for (DWORD waited = 0; waited < 10000 && e.Column(0)[2] != L"b.txt"; waited += 50)
        wt::Pump(50);
    Names bySize = e.Column(0);
    ASSERT_EQ(7u, bySize.size());
    EXPECT_EQ(Names({L"b.txt", L"z.bin", L"readme", L"a.c", L"k.dat"}),
              Names(bySize.begin() + 2, bySize.end()));
    EXPECT_EQ(Names({L"Fold", L"Fold", L"5b", L"7b", L"50b", L"100b", L"1.2K"}), e.Column(2));
}

TEST_F(ExplorerWindow, ASecondExplorerHandsItsFolderToTheFirst) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    wt::Program second;
    // The path is quoted, in another case and without a closing backslash, so the running Explorer
    // has to match it to the folder beta. The second process must then end by itself with code 0.
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Explorer.exe"), L"\"\\tree\\BETA\"", &second));
    EXPECT_EQ(0u, second.Wait(10000));
    ASSERT_TRUE(e.WaitCount(1));
    EXPECT_EQ(L"inner.txt", wt::ListViewItemText(e.list, 0, 0));
    std::wstring saved;
    // The first Explorer is still running here, so the folder must have been saved at the
    // hand-over and not just on closing.
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, ex::kSuiteKey, L"szExpPath", &saved));
    EXPECT_EQ(L"\\Tree\\beta\\", saved); // the folder as the tree names it
}

TEST_F(ExplorerWindow, TheFolderAndViewComeBackAfterARestart) {
    ASSERT_TRUE(e.Start(L"\\Tree\\beta"));
    ASSERT_TRUE(e.WaitCount(1));
    e.Command(1191); // Large Icons
    e.Command(1198); // Tree Right
    // The record is read after the program has closed, when the view has been written.
    ASSERT_TRUE(e.Close());
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, ex::kExplorerKey, L"riRegInfo", &record));
    ASSERT_EQ(20u, record.size());
    EXPECT_EQ(0x0500, wt::Word(record, 0) & 0x0500);
    // The splitter's position. Side by side, the bar reaches 5 pixels to either side of it: 120
    // gives 115 to 125, as in the pane arrangement test.
    EXPECT_EQ(120, wt::Word(record, 4));
    // The view is stored as its list style plus one. LVS_ICON is 0, so Large Icons is kept as 1.
    EXPECT_EQ(LVS_ICON + 1, wt::Word(record, 6));

    Explorer again;
    // No folder is passed, so the folder and the view can come only from what the first run saved.
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.WaitCount(1));
    EXPECT_EQ(L"inner.txt", wt::ListViewItemText(again.list, 0, 0));
    EXPECT_EQ(LVS_ICON, GetWindowLongW(again.list, GWL_STYLE) & LVS_TYPEMASK);
    EXPECT_LT(again.ChildRect(again.list).right, again.ChildRect(again.tree).left);
}

TEST_F(ExplorerWindow, ASavedFolderThatIsGoneShowsAnEmptyList) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, ex::kSuiteKey, L"szExpPath", L"\\Gone\\"));
    ASSERT_TRUE(e.Start());
    EXPECT_EQ(0, (int)SendMessageW(e.list, LVM_GETITEMCOUNT, 0, 0));
    // The same window shows a folder that exists.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, ex::kSuiteKey, L"szExpPath", L"\\Tree\\"));
    // The test changed the registry from outside, so the command has to make the window read the
    // saved folder again.
    e.Command(41001);
    EXPECT_TRUE(e.WaitCount(7));
}

TEST_F(ExplorerWindow, EachPaneArrangementPlacesTreeBarAndList) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    HWND bar = FindWindowExW(e.main, NULL, L"TaskTools", NULL);
    ASSERT_NE(nullptr, bar);
    // The command bar takes the top 25 pixels of the 240 x 320 screen.
    const RECT top = {0, 25, 240, 155}, stackedBar = {0, 155, 240, 175},
               bottom = {0, 175, 240, 320};
    // Stacked, the bar runs from 5 above the splitter to 15 below it: 160 gives 155 to 175. Side
    // by side it is 5 and 5: 120 gives 115 to 125.
    const RECT left = {0, 25, 115, 320}, sideBar = {115, 25, 125, 320}, right = {125, 25, 240, 320};
    struct {
        UINT command;
        RECT tree, bar, list;
    } cases[] = {
        {1195, top, stackedBar, bottom},
        {1196, bottom, stackedBar, top},
        {1197, left, sideBar, right},
        {1198, right, sideBar, left},
    };
    // The commands run one after another in one window, so each arrangement is reached from the
    // one before. The step from 1196 to 1197 also turns the splitter from a height into a column.
    for (const auto &c : cases) {
        e.Command(c.command);
        RECT t = e.ChildRect(e.tree), b = e.ChildRect(bar), l = e.ChildRect(e.list);
        EXPECT_TRUE(EqualRect(&c.tree, &t))
            << c.command << " tree " << t.left << "," << t.top << "," << t.right << "," << t.bottom;
        EXPECT_TRUE(EqualRect(&c.bar, &b))
            << c.command << " bar " << b.left << "," << b.top << "," << b.right << "," << b.bottom;
        EXPECT_TRUE(EqualRect(&c.list, &l))
            << c.command << " list " << l.left << "," << l.top << "," << l.right << "," << l.bottom;
    }
}

TEST_F(ExplorerWindow, Screenshot) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    wt::Pump(1000); // the icons arrive from the worker
    EXPECT_TRUE(ex::Shot(L"explorer.bmp"));
}

namespace {

struct IconGroup {
    int id;
    std::vector<int> images; // the icon images the group names
};

BOOL CALLBACK CollectGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param) {
    // A group with a text name has no number to report. TRUE skips it and lets the enumeration go
    // on.
    if (!IS_INTRESOURCE(name))
        return TRUE;
    IconGroup g = {(int)(UINT_PTR)name, {}};
    HRSRC found = FindResourceW(module, name, (LPCWSTR)RT_GROUP_ICON);
    const BYTE *dir = found ? (const BYTE *)LockResource(LoadResource(module, found)) : NULL;
    if (dir) {
        // A group resource has a 6-byte header with the count at offset 4, then entries of 14
        // bytes with the image's number at offset 12. The first number is thus at byte 18 and the
        // second at byte 32.
        int count = *(const WORD *)(dir + 4);
        for (int i = 0; i < count; i++)
            g.images.push_back(*(const WORD *)(dir + 6 + i * 14 + 12));
    }
    ((std::vector<IconGroup> *)param)->push_back(g);
    return TRUE;
}

// The bytes of the one image of an icon file.
std::string IconFileImage(const std::string &bytes) {
    // An icon file starts with a 6-byte header and a 16-byte entry, 22 bytes in total. Within the
    // entry the image's size is at 8 and its position at 12, so they are read at 14 and 18.
    if (bytes.size() < 22)
        return "";
    DWORD size = *(const DWORD *)(bytes.data() + 14), at = *(const DWORD *)(bytes.data() + 18);
    return at + size <= bytes.size() ? bytes.substr(at, size) : "";
}

} // namespace

// The program's icons and the Browse dialog's list icons that it carries: every icon keeps
// images of its own, so the tree's and list's folder icon is the folder, not another icon.
TEST(ExplorerIcons, EveryIconKeepsItsOwnImages) {
    // Loaded as data, the program's resources can be read without running its code.
    HMODULE module =
        LoadLibraryExW(wt::SuitePath(L"Explorer.exe").c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    std::vector<IconGroup> groups;
    EnumResourceNamesW(module, (LPCWSTR)RT_GROUP_ICON, CollectGroup, (LONG_PTR)&groups);
    // Without this lower bound, an enumeration that found nothing would pass the loop below.
    EXPECT_GE(groups.size(), 10u);
    std::vector<int> seen;
    for (const IconGroup &g : groups)
        for (int image : g.images) {
            EXPECT_TRUE(std::find(seen.begin(), seen.end(), image) == seen.end())
                << "icon " << g.id << " shares image " << image;
            seen.push_back(image);
        }
    const struct {
        int id;
        const char *file;
    } carried[] = {{2224, "browsedocument.ico"}, {2225, "browsefolder.ico"}};
    for (const auto &c : carried) {
        std::string file;
        ASSERT_TRUE(wt::ReadFileBytes(
            wt::DevicePathOfHostFile((std::string(EXPLORER_COMMON_RES) + "/" + c.file).c_str()),
            &file));
        HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(c.id), (LPCWSTR)RT_GROUP_ICON);
        ASSERT_NE(nullptr, group) << c.id;
        PBYTE dir = (PBYTE)LockResource(LoadResource(module, group));
        // The group holds just a directory. This call picks the image that suits 16 x 16 best and
        // returns its number, under which the RT_ICON resource with the actual bytes is found.
        int image = LookupIconIdFromDirectoryEx(dir, TRUE, 16, 16, LR_DEFAULTCOLOR);
        HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(image), (LPCWSTR)RT_ICON);
        ASSERT_NE(nullptr, found) << c.id;
        std::string bytes((const char *)LockResource(LoadResource(module, found)),
                          SizeofResource(module, found));
        EXPECT_TRUE(bytes == IconFileImage(file)) << c.id << " is not " << c.file;
    }
    FreeLibrary(module);
}

TEST_F(ExplorerWindow, ShowIconsSavesTheSettingAndStartsAFreshExplorer) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    EXPECT_NE(0, (int)SendMessageW(e.list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    e.Post(1208);
    HWND box = e.WaitDialog(L"Restart Marlin");
    ASSERT_NE(nullptr, box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE((DWORD)STILL_ACTIVE, e.program.Wait(10000));
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, ex::kExplorerKey, L"riRegInfo", &record));
    EXPECT_EQ(0x0200, wt::Word(record, 0) & 0x0200);
    // The new Explorer: another process, its window shown (its panes made and filled).
    HWND fresh = NULL;
    for (DWORD w = 0; w < 10000 && !fresh; w += 50) {
        fresh = FindWindowW(L"MrlExplorer", L"Wren Explorer");
        DWORD pid = 0;
        if (fresh)
            GetWindowThreadProcessId(fresh, &pid);
        if (fresh && (pid == e.program.pi.dwProcessId || !IsWindowVisible(fresh)))
            fresh = NULL;
        if (!fresh)
            wt::Pump(50);
    }
    ASSERT_NE(nullptr, fresh);
    HWND list = GetDlgItem(fresh, 2096);
    ASSERT_NE(nullptr, list);
    for (DWORD w = 0; w < 10000 && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) != 7; w += 50)
        wt::Pump(50);
    EXPECT_EQ(7, (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); // the same folder
    EXPECT_EQ(0, (int)SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    PostMessageW(fresh, WM_CLOSE, 0, 0);
    wt::WaitWindowGone(fresh);
}

TEST_F(ExplorerWindow, WithoutTheToolControlTheCommandBandsStandIn) {
    // The DLL must be out of the way before Start, because the bar is made at startup:
    // CreateWrenMap fails to load it and CreateCommandBands builds the menu band and the button
    // band.
    ASSERT_TRUE(MoveFileW(L"C:\\windows\\wrenctrl.dll", L"C:\\windows\\wrenctrl.gone"));
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    HWND bands = GetDlgItem(e.main, 2002);
    ASSERT_NE(nullptr, bands);
    EXPECT_EQ(L"ReBarWindow32", wt::ClassName(bands));
    EXPECT_EQ(2, (int)SendMessageW(bands, RB_GETBANDCOUNT, 0, 0));
    RECT bar = e.ChildRect(bands), list = e.ChildRect(e.list);
    EXPECT_GE(list.top, bar.bottom);
    ex::Shot(L"bands.bmp");
}

TEST_F(ExplorerWindow, TheMainMenuOpensFromTheBar) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    e.Post(1690);
    HWND menu = ex::WaitPopupMenu();
    ASSERT_NE(nullptr, menu);
    // The menu window exists before it is placed and shown: its place is read once it shows.
    RECT r = {};
    EXPECT_TRUE(wt::WaitUntil([&] {
        GetWindowRect(menu, &r);
        return IsWindowVisible(menu) && r.top == 24;
    })) << r.top;
    EXPECT_EQ(0, r.left);
    ex::Shot(L"menu.bmp");
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

// With the platform's task bar at the top of the screen, the window begins below it and ends
// at the bottom, the command bar ends at the bottom of the screen and the lower pane ends
// where the command bar begins: no strip of the window is dead, none lies under the task bar.
TEST_F(ExplorerWindow, TheTaskBarLeavesNoDeadStrip) {
    wt::Program taskbar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &taskbar));
    HWND platformBar = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_NE(nullptr, platformBar);
    ASSERT_TRUE(wt::WaitUntil([&] { return IsWindowVisible(platformBar) != 0; }));
    RECT taskRect;
    GetWindowRect(platformBar, &taskRect);
    ASSERT_GT(taskRect.bottom, 13);
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    RECT main, bar, list, tree;
    GetWindowRect(e.main, &main);
    HWND commandBar = FindWindowExW(e.main, NULL, L"WrenMap", NULL);
    ASSERT_NE(nullptr, commandBar);
    GetWindowRect(commandBar, &bar);
    GetWindowRect(e.list, &list);
    GetWindowRect(e.tree, &tree);
    EXPECT_EQ(taskRect.bottom, main.top);
    EXPECT_EQ(320, main.bottom);
    EXPECT_EQ(320, bar.bottom);
    EXPECT_EQ(bar.top, tree.bottom); // the tree is the lower pane
    EXPECT_EQ(main.top, list.top);
    POINT middle = {(list.left + list.right) / 2, (list.top + list.bottom) / 2};
    EXPECT_TRUE(ex::WaitShown(e.list, middle));
    for (HWND w : {e.list, e.tree, commandBar})
        ASSERT_TRUE(lt::InputHandled(w));
    ex::Shot(L"taskbar.bmp");
    taskbar.Kill();
}

using ex::Mouse;

// The bar follows the stylus while both panes keep their room, and stops short of the edge.
TEST_F(ExplorerWindow, DraggingTheBarMovesTheSplitter) {
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    HWND bar = FindWindowExW(e.main, NULL, L"TaskTools", NULL);
    ASSERT_NE(nullptr, bar);
    ASSERT_TRUE(ex::WaitShown(bar, {200, 165}));
    Mouse(200, 165, MOUSEEVENTF_LEFTDOWN);
    for (int y = 170; y <= 220; y += 10)
        Mouse(200, y, 0);
    Mouse(200, 220, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(lt::InputHandled(bar));
    RECT list = e.ChildRect(e.list), tree = e.ChildRect(e.tree);
    EXPECT_EQ(210, list.bottom); // the splitter at 215
    EXPECT_EQ(230, tree.top);
    ASSERT_TRUE(ex::WaitShown(bar, {200, 225}));
    Mouse(200, 225, MOUSEEVENTF_LEFTDOWN);
    for (int y = 230; y <= 310; y += 10)
        Mouse(200, y, 0);
    Mouse(200, 310, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(lt::InputHandled(bar));
    tree = e.ChildRect(e.tree);
    EXPECT_GE(320 - (tree.top - 15), 30); // at least 30 pixels stay below the splitter
    ASSERT_TRUE(e.Close());
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, ex::kExplorerKey, L"riRegInfo", &record));
    EXPECT_EQ(tree.top - 15, (int)(short)wt::Word(record, 4));
}

namespace {

// A 32 x 32 icon file of 16 colours, every pixel of it red.
std::string RedIcon() {
    std::string f;
    auto put16 = [&f](unsigned v) { f += (char)(v & 0xFF), f += (char)(v >> 8); };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF), put16(v >> 16); };
    // 40 for the bitmap header, 64 for 16 colours of 4 bytes, 512 for 32 rows of 16 bytes and 128
    // for 32 mask rows of 4 bytes: 744. The image begins at 22, after the file header and its one
    // entry.
    const unsigned bytes = 40 + 64 + 32 * 16 + 32 * 4;
    put16(0), put16(1), put16(1);                              // header: one image
    f += (char)32, f += (char)32, f += (char)16, f += (char)0; // 32 x 32, 16 colours
    put16(1), put16(4), put32(bytes), put32(22);
    // The height is given as 64 because an icon's bitmap counts the colour rows and the mask rows
    // together.
    put32(40), put32(32), put32(64), put16(1), put16(4); // the image's bitmap header
    put32(0), put32(32 * 16 + 32 * 4), put32(0), put32(0), put32(0), put32(0);
    put32(0);          // colour 0: black
    put32(0x00FF0000); // colour 1: red (stored blue, green, red, 0)
    for (int i = 2; i < 16; i++)
        put32(0);
    f += std::string(32 * 16, (char)0x11); // every pixel colour 1
    f += std::string(32 * 4, (char)0);     // the mask: all opaque
    return f;
}

} // namespace

TEST_F(ExplorerWindow, AnIconFileInTheIconsFolderReplacesTheFolderIcon) {
    CreateDirectoryW(L"C:\\Program Files\\Marlin\\Icons", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Program Files\\Marlin\\Icons\\Folder.ico", RedIcon()));
    ASSERT_TRUE(e.Start(L"\\Tree\\"));
    ASSERT_TRUE(e.WaitCount(7));
    e.Command(1191); // Large Icons
    int at = e.IndexOf(L"Alpha");
    wt::RemoteBuffer remote(e.list, sizeof(RECT));
    RECT r = {LVIR_ICON, 0, 0, 0};
    remote.Write(&r, sizeof(r));
    SendMessageW(e.list, LVM_GETITEMRECT, at, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(e.list, &p);
    COLORREF c = 0;
    for (DWORD w = 0; w < 10000; w += 50) {
        c = wt::ScreenPixel(p.x, p.y);
        if (GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60)
            break;
        InvalidateRect(e.list, NULL, TRUE);
        wt::Pump(50);
    }
    EXPECT_GT(GetRValue(c), 200);
    EXPECT_LT(GetGValue(c), 60);
    EXPECT_LT(GetBValue(c), 60);
    ex::Shot(L"largeicons.bmp");
}

// A folder whose path is too long to name shows in the tree without children of its own (not
// the folders of the one above it, over and over).
TEST(ExplorerTree, AFolderTooDeepToNameHasNoChildren) {
    std::wstring path = L"C:\\Deep", shown = L"\\Deep\\";
    CreateDirectoryW(path.c_str(), NULL);
    for (int level = 0; level < 6; level++) {
        std::wstring name(48, (wchar_t)(L'a' + level));
        path += L"\\" + name;
        if (level < 5)
            shown += name + L"\\";
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    ex::Explorer e;
    ASSERT_TRUE(e.Start(shown));
    ASSERT_TRUE(e.WaitCount(1)); // the sixth folder, whose own path would need 300 characters
    HTREEITEM fifth = NULL;
    for (DWORD waited = 0; waited < 10000 && !fifth; waited += 50) {
        fifth = (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
        wt::Pump(50);
    }
    ASSERT_NE(nullptr, fifth);
    SendMessageW(e.tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)fifth);
    HTREEITEM sixth = (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)fifth);
    ASSERT_NE(nullptr, sixth);
    EXPECT_EQ(nullptr, (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)sixth));
    SendMessageW(e.tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)sixth);
    EXPECT_EQ(nullptr, (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)sixth));
}

namespace {

// The pixels of a list row's small icon on the screen.
std::vector<COLORREF> RowIconPixels(HWND list, int row) {
    wt::RemoteBuffer remote(list, sizeof(RECT));
    RECT r = {LVIR_ICON, 0, 0, 0};
    remote.Write(&r, sizeof(r));
    SendMessageW(list, LVM_GETITEMRECT, row, (LPARAM)remote.address);
    remote.Read(&r, sizeof(r));
    POINT at = {r.left + (r.right - r.left - 16) / 2, r.top + (r.bottom - r.top - 16) / 2};
    ClientToScreen(list, &at);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            pixels.push_back(wt::ScreenPixel(at.x + x, at.y + y));
    return pixels;
}

} // namespace

// A program without icons gives its documents the icon of "no association", not a blank: the
// count the extraction answers is what tells. Pictor, Snippet and the help viewer carry icons.
TEST(ExplorerIcons, AProgramWithoutIconsGivesTheFallbackIcon) {
    for (const wchar_t *program :
         {L"C:\\Program Files\\Marlin\\Pictor.exe", L"C:\\Program Files\\Marlin\\Snippet.exe",
          L"C:\\Windows\\PegHelp.exe"})
        EXPECT_LE(1u, ExtractIconExW(program, -1, NULL, NULL, 0))
            << std::string(program, program + wcslen(program));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.noi", L"Default", L"noifile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE,
                                   L"Software\\Classes\\noifile\\Shell\\Open\\Command", L"Default",
                                   L"\\Windows\\irsquirt.exe %1"));
    ASSERT_EQ(0u, ExtractIconExW(L"C:\\Windows\\irsquirt.exe", -1, NULL, NULL, 0));
    ex::MakeTree(L"C:\\Noi\\", {{L"a.noi", 1, 0}, {L"b.zzz", 1, 0}});
    ex::Explorer e;
    ASSERT_TRUE(e.Start(L"\\Noi\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    POINT middle = ex::ItemPoint(e.list, 0);
    ASSERT_TRUE(ex::WaitShown(e.list, middle));
    InvalidateRect(e.list, NULL, TRUE);
    ASSERT_TRUE(lt::InputHandled(e.list));
    std::vector<COLORREF> program = RowIconPixels(e.list, 0), none = RowIconPixels(e.list, 1);
    EXPECT_TRUE(program == none) << "a.noi does not show the no-association icon";
    COLORREF window = program.front();
    EXPECT_NE(program.end(), std::find_if(program.begin(), program.end(),
                                          [window](COLORREF c) { return c != window; }))
        << "a.noi shows a blank icon";
    ex::Shot(L"fallbackicon.bmp");
}

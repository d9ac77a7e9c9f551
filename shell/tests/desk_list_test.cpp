// The desktop list: positions of the icons, small icons, taps in each tap mode, double
// tap, tap-and-hold, and the Recycle Bin with undo.
#include "desk_fixture.h"

using desk::Desktop;

// The root's labels in list order, as desk::Labels joins them; comparing with it checks both the
// items and their order.
static const wchar_t kRoot[] = L"Tasks|Explorer|Control Panel|Recycle|Clock";

TEST(DeskList, LargeIconsStartAt21x2AndWrapAtTheScreenEdge) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    ASSERT_EQ(5, d.ItemCount());
    // Columns are 75 apart and rows 80: 21, 96, 171, then the fourth item, which would stand at
    // 246, starts the next row at 2 + 80 = 82.
    const POINT expected[] = {{21, 2}, {96, 2}, {171, 2}, {21, 82}, {96, 82}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(expected[i].x, d.Position(i).x) << i;
        EXPECT_EQ(expected[i].y, d.Position(i).y) << i;
    }
}

TEST(DeskList, TheFirstItemIsAt21x2WhateverTheOrigin) {
    // Words 0 and 2 hold the origin and word 4 the column width. The origin shows only from the
    // second item on, while the first keeps its fixed place.
    desk::StoreSettings({{0, 40}, {2, 30}, {4, 60}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(21, d.Position(0).x);
    EXPECT_EQ(2, d.Position(0).y);
    EXPECT_EQ(100, d.Position(1).x); // 40 + 60
    EXPECT_EQ(30, d.Position(1).y);
}

TEST(DeskList, SmallIconsUseThe110x26Grid) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // The command toggles: this one turns small icons on, and the same command further down brings
    // the large ones back.
    d.Command(1159);
    ASSERT_TRUE(d.WaitForItems(5));
    EXPECT_EQ(LVS_SMALLICON, GetWindowLongW(d.list, GWL_STYLE) & LVS_TYPEMASK);
    // Two columns 110 apart, 21 and 131, with rows 26 apart: 2, 28 and 54.
    const POINT expected[] = {{21, 2}, {131, 2}, {21, 28}, {131, 28}, {21, 54}};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(expected[i].x, d.Position(i).x) << i;
        EXPECT_EQ(expected[i].y, d.Position(i).y) << i;
    }
    // The record is read while the desktop still runs, so the change must be stored at once and
    // not only on closing.
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(0x0800, s.Word(8) & 0x0800);
    EXPECT_EQ(110, s.Word(4));
    EXPECT_EQ(26, s.Word(6));
    // Back with large icons the columns must be 75 apart again, so the 110 of the small ones must
    // not stick.
    d.Command(1159);
    EXPECT_EQ(LVS_ICON, GetWindowLongW(d.list, GWL_STYLE) & LVS_TYPEMASK);
    EXPECT_EQ(75, d.Position(1).x - d.Position(0).x);
}

TEST(DeskList, RunOpensAFolderAndParentGoesBack) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.TapItem(d.Find(L"Control Panel"));
    int parent = d.Find(L"Parent");
    ASSERT_GE(parent, 0) << desk::Labels(d);
    d.TapItem(parent);
    EXPECT_EQ(kRoot, desk::Labels(d));
}

TEST(DeskList, DeleteMovesAnItemIntoTheRecycleBinAndUndoBringsItBack) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // Puts the list into delete mode for the next tap.
    d.Command(1138);
    d.TapItem(d.Find(L"Clock"));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle", desk::Labels(d));
    d.TapItem(d.Find(L"Explorer")); // the tap mode went back to Run: nothing is deleted
    EXPECT_EQ(4, d.ItemCount());
    d.TapItem(d.Find(L"Recycle"));
    EXPECT_EQ(L"Clock|Parent", desk::Labels(d)); // the bin gets its Parent link when shown
    d.TapItem(d.Find(L"Parent"));
    // Undo is given in the root after the bin was opened and left, so it has to survive moving
    // between folders. Clock returns to its old place at the end.
    d.Command(1156);
    EXPECT_EQ(kRoot, desk::Labels(d));
    d.Close();
    // A second start reads the stored buttons, which shows that the undo reached the file and not
    // just the list on screen.
    Desktop again;
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(kRoot, desk::Labels(again));
}

TEST(DeskList, ParentLinksAreNotDeleted) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.TapItem(d.Find(L"Control Panel"));
    int before = d.ItemCount();
    d.Command(1138);
    // The message box runs a message loop of its own, so the desktop keeps dispatching and TapItem
    // can return while the box is still open.
    d.TapItem(d.Find(L"Parent"));
    HWND box = desk::FindMessageBox(L"I Don't Think So!");
    ASSERT_TRUE(box != NULL);
    EXPECT_EQ(L"You can't delete a Parent folder! (You can rename it, though.)",
              desk::MessageText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(box));
    d.Settle();
    EXPECT_EQ(before, d.ItemCount());
    EXPECT_GE(d.Find(L"Parent"), 0);
}

TEST(DeskList, CutMarksTheItemAndPasteMovesItIntoAnotherFolder) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // Cut mode: the next tap marks an item instead of running it. The item stays in the list until
    // it is pasted.
    d.Command(1157);
    int clock = d.Find(L"Clock");
    d.TapItem(clock);
    EXPECT_EQ(LVIS_CUT, SendMessageW(d.list, LVM_GETITEMSTATE, clock, LVIS_CUT));
    // This tap opens the folder, so the cut mode lasted for one tap only.
    d.TapItem(d.Find(L"Control Panel"));
    d.Command(1158);
    // The pasted item is expected last, behind the folder's own items. At least one other item
    // must be there for that to mean anything.
    int n = d.ItemCount();
    ASSERT_GT(n, 1);
    EXPECT_EQ(L"Clock", d.Label(n - 1));
    d.TapItem(d.Find(L"Parent"));
    // Clock is gone from the root, so it was moved and not copied.
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle", desk::Labels(d));
}

TEST(DeskList, PropertiesModeReturnsToRunAfterTheTap) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Command(1139);
    d.TapItem(d.Find(L"Control Panel"));
    EXPECT_EQ(kRoot, desk::Labels(d)); // not opened
    d.TapItem(d.Find(L"Control Panel"));
    EXPECT_GE(d.Find(L"Parent"), 0);
}

TEST(DeskList, WithDoubleTapASingleTapOnlySelects) {
    // Bit 0x8000 of word 26 turns double tap on.
    desk::StoreSettings({{26, 0x8000}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    int cpl = d.Find(L"Control Panel");
    d.TapItem(cpl);
    EXPECT_EQ(kRoot, desk::Labels(d));
    EXPECT_EQ(LVIS_SELECTED, SendMessageW(d.list, LVM_GETITEMSTATE, cpl, LVIS_SELECTED));
    POINT p = d.Position(cpl);
    LPARAM at = MAKELPARAM(p.x + 16, p.y + 16);
    // The double-click message is posted ready-made, so the test does not depend on the system's
    // double-click time. The point is 16 pixels into the item, on its icon.
    PostMessageW(d.list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(d.list, WM_LBUTTONUP, 0, at);
    d.Settle();
    EXPECT_GE(d.Find(L"Parent"), 0) << desk::Labels(d);
}

// Menus are top-level windows of the system class "#32768". Hidden ones are passed over, so a
// result means that a menu is on screen. NULL lets callers poll.
static HWND FindPopupMenu() {
    for (HWND w : wt::TopLevelWindows())
        if (wt::ClassName(w) == L"#32768" && IsWindowVisible(w))
            return w;
    return NULL;
}

TEST(DeskList, HoldingTheStylusOpensTheContextMenu) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    POINT p = d.Position(d.Find(L"Clock"));
    // No button-up follows, so to the list the stylus stays down.
    PostMessageW(d.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + 16, p.y + 16));
    DWORD start = GetTickCount();
    HWND menu = NULL;
    while (!menu && GetTickCount() - start < 3000) {
        wt::Pump(50);
        menu = FindPopupMenu();
    }
    ASSERT_TRUE(menu != NULL);
    // The menu must not come sooner than 450 ms, or an ordinary tap could open it.
    EXPECT_GE(GetTickCount() - start, 450u);
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    wt::RealKey(VK_ESCAPE);
    EXPECT_TRUE(wt::WaitWindowGone(menu));
    d.Settle();
    EXPECT_TRUE(d.program.Running());
    // Escape chooses nothing, and the held item must be neither run nor removed.
    EXPECT_EQ(kRoot, desk::Labels(d));
}

// Delete chosen from the tap-and-hold menu is the tap mode of the next tap, then Run again.
TEST(DeskList, DeleteFromTheHoldMenuDeletesTheNextTappedItem) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    POINT p = d.Position(d.Find(L"Tasks"));
    PostMessageW(d.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + 16, p.y + 16));
    HWND menu = NULL;
    for (int i = 0; i < 60 && !menu; i++) {
        wt::Pump(50);
        menu = FindPopupMenu();
    }
    ASSERT_TRUE(menu != NULL);
    wt::RealKey(VK_DOWN); // Run
    wt::RealKey(VK_DOWN); // Delete
    wt::RealKey(VK_RETURN);
    EXPECT_TRUE(wt::WaitWindowGone(menu));
    d.Settle();
    EXPECT_EQ(kRoot, desk::Labels(d)); // the held item stays
    d.TapItem(d.Find(L"Clock"));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle", desk::Labels(d));
    d.TapItem(d.Find(L"Recycle")); // Run again: the bin opens
    EXPECT_EQ(L"Clock|Parent", desk::Labels(d));
}

TEST(DeskList, TheDesktopMenuOpensAtTheTopLeft) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // Posted directly and not through Command, which would wait for the desktop to settle; here
    // the test polls for the menu instead.
    PostMessageW(d.main, WM_COMMAND, 1691, 0);
    HWND menu = NULL;
    DWORD start = GetTickCount();
    while (!menu && GetTickCount() - start < 3000) {
        wt::Pump(50);
        menu = FindPopupMenu();
    }
    ASSERT_TRUE(menu != NULL);
    RECT r;
    GetWindowRect(menu, &r);
    EXPECT_LE(abs(r.left), 1) << r.left; // the menu's frame may stand one pixel out
    // With the same one pixel of play, a top from 23 to 25 passes.
    EXPECT_LE(abs(r.top - 24), 1) << r.top;
    wt::RealKey(VK_ESCAPE);
    EXPECT_TRUE(wt::WaitWindowGone(menu));
}

// With double tap on, a tap-mode button acts at once on the selected item, in its own mode,
// also while the tool control slides in after an activation.
TEST(DeskList, ATapModeChosenWhileTheToolControlSlidesInActsInThatMode) {
    desk::StoreSettings({{26, 0x8000}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    int explorer = d.Find(L"Explorer");
    d.TapItem(explorer);
    ASSERT_EQ(LVIS_SELECTED, SendMessageW(d.list, LVM_GETITEMSTATE, explorer, LVIS_SELECTED));
    // Another window has to be in front first; otherwise bringing the desktop forward would be no
    // activation and nothing would slide in.
    HWND other = desk::MakeOtherTask();
    SetForegroundWindow(other);
    for (int i = 0; i < 100 && GetForegroundWindow() != other; i++)
        wt::Pump(20);
    // The activation starts the slide-in (1.2 s); Delete comes while it runs.
    SetForegroundWindow(d.main);
    // Posted without waiting for the desktop to settle, so that it arrives during the slide-in. No
    // tap follows: the command itself must delete the selected Explorer.
    PostMessageW(d.main, WM_COMMAND, 1138, 0);
    std::wstring left = L"Tasks|Control Panel|Recycle|Clock";
    // The deletion may come late, so the labels are polled; the check after the loop reports what
    // was left if it never came.
    for (int i = 0; i < 100 && desk::Labels(d) != left; i++)
        wt::Pump(30);
    EXPECT_EQ(left, desk::Labels(d));
    DestroyWindow(other);
}

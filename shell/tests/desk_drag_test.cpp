// Dragging desktop items with the stylus: onto a folder, onto the Parent link, onto Tasks,
// and between items.
#include "desk_fixture.h"

using desk::Desktop;

// Drags item `from` of the list to the list point `to` with stylus messages, the stylus
// still down: down and a move on the list start the drag, the rest goes to the main window
// that holds the stylus. The point in the main window.
static POINT DragTo(const Desktop &d, int from, POINT to) {
    POINT p = d.Position(from);
    int x = p.x + 16, y = p.y + 16;
    // The list watches the stylus for a drag before it takes other messages: the moves come
    // behind the press at once.
    PostMessageW(d.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int step = 1; step <= 3; step++)
        PostMessageW(d.list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 4 * step, y + 4 * step));
    d.Settle();
    POINT at = to;
    MapWindowPoints(d.list, d.main, &at, 1);
    PostMessageW(d.main, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    d.Settle();
    return at;
}

// The whole drag: the stylus is lifted at `to`.
static void Drag(const Desktop &d, int from, POINT to) {
    POINT at = DragTo(d, from, to);
    PostMessageW(d.main, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    d.Settle();
}

static POINT OnIcon(const Desktop &d, int i) {
    POINT p = d.Position(i);
    p.x += 16;
    p.y += 16;
    return p;
}

// While an item is dragged across the desktop, only its image moves: the corner of the
// screen that the drag passes nowhere near keeps the desktop's colour.
TEST(DeskDrag, TheDragImageLeavesTheRestOfTheScreenAlone) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(desk::WaitSteady());
    const COLORREF corner = wt::ScreenPixel(4, 4) & 0xFFFFFF;
    const COLORREF inside = wt::ScreenPixel(60, 60) & 0xFFFFFF;
    ASSERT_NE(0u, corner);
    POINT clock = d.Position(d.Find(L"Clock"));
    POINT at = DragTo(d, d.Find(L"Clock"), POINT{clock.x + 36, clock.y + 56});
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_EQ(corner, wt::ScreenPixel(4, 4) & 0xFFFFFF);
    EXPECT_EQ(inside, wt::ScreenPixel(60, 60) & 0xFFFFFF);
    PostMessageW(d.main, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    d.Settle();
    EXPECT_TRUE(desk::WaitSteady());
    EXPECT_EQ(corner, wt::ScreenPixel(4, 4) & 0xFFFFFF);
}

TEST(DeskDrag, OntoAFolderMovesTheItemToItsEnd) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    Drag(d, d.Find(L"Clock"), OnIcon(d, d.Find(L"Control Panel")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle", desk::Labels(d));
    d.TapItem(d.Find(L"Control Panel"));
    EXPECT_EQ(L"Clock", d.Label(d.ItemCount() - 1)) << desk::Labels(d);
}

TEST(DeskDrag, OntoTheParentLinkMovesTheItemUpALevel) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.TapItem(d.Find(L"Control Panel"));
    int parent = d.Find(L"Parent");
    ASSERT_GE(parent, 0);
    int n = d.ItemCount();
    int item = parent == 0 ? 1 : 0;
    std::wstring moved = d.Label(item);
    Drag(d, item, OnIcon(d, parent));
    EXPECT_EQ(n - 1, d.ItemCount());
    d.TapItem(d.Find(L"Parent"));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock|" + moved, desk::Labels(d));
}

TEST(DeskDrag, OntoTasksIsRefusedAndChangesNothing) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    Drag(d, d.Find(L"Clock"), OnIcon(d, d.Find(L"Tasks")));
    HWND box = NULL;
    for (int i = 0; i < 50 && !box; i++, wt::Pump(50))
        box = desk::FindMessageBox(L"I Don't Think So!");
    ASSERT_TRUE(box != NULL);
    EXPECT_EQ(L"You can't drop onto a shortcut like this (Tasks, or Show Tools).",
              desk::MessageText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(box));
    d.Settle();
    EXPECT_TRUE(d.program.Running());
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
}

TEST(DeskDrag, BetweenItemsReordersAndTheOrderSurvivesARestart) {
    {
        Desktop d;
        ASSERT_TRUE(d.Start());
        POINT behindTasks = d.Position(0);
        behindTasks.x += 50; // right of the Tasks icon, before Explorer
        behindTasks.y += 16;
        Drag(d, d.Find(L"Clock"), behindTasks);
        EXPECT_EQ(L"Tasks|Clock|Explorer|Control Panel|Recycle", desk::Labels(d));
        EXPECT_EQ(0u, d.Close());
    }
    Desktop again;
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(L"Tasks|Clock|Explorer|Control Panel|Recycle", desk::Labels(again));
}

TEST(DeskDrag, WithFreePositioningTheItemStaysWhereItWasDropped) {
    desk::StoreSettings({{58, 0x0008 | 0x0010}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    int clock = d.Find(L"Clock");
    Drag(d, clock, POINT{150, 200});
    clock = d.Find(L"Clock");
    EXPECT_EQ(134, d.Position(clock).x);
    EXPECT_EQ(184, d.Position(clock).y);
    std::string table;
    EXPECT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"spShortPos", &table));
    EXPECT_EQ(8u, table.size());
}

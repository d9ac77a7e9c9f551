// Explorer started the way a user starts it: from the desktop's Explorer item.
#include "desk_fixture.h"
#include "wrentest.h"

TEST(ExplorerFromTheDesktop, TheExplorerItemStartsExplorer) {
    desk::StoreSettings({});
    desk::Desktop desktop;
    ASSERT_TRUE(desktop.Start());
    int item = desktop.Find(L"Explorer");
    ASSERT_GE(item, 0);
    desktop.TapItem(item);
    HWND explorer = wt::WaitForWindow(L"MrlExplorer", L"Wren Explorer");
    ASSERT_NE(nullptr, explorer);
    // The main window comes first; its list and tree are made while it sets itself up.
    EXPECT_TRUE(wt::WaitUntil(
        [&] { return GetDlgItem(explorer, 2096) != NULL && GetDlgItem(explorer, 2097) != NULL; }));
    PostMessageW(explorer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wt::WaitWindowGone(explorer));
}

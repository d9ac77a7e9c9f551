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
    // Found as soon as it is made: it is shown once its panes are made and filled.
    EXPECT_TRUE(wt::WaitUntil([explorer] { return IsWindowVisible(explorer) != 0; }));
    EXPECT_NE(nullptr, GetDlgItem(explorer, 2096));
    EXPECT_NE(nullptr, GetDlgItem(explorer, 2097));
    PostMessageW(explorer, WM_CLOSE, 0, 0);
    EXPECT_TRUE(wt::WaitWindowGone(explorer));
}

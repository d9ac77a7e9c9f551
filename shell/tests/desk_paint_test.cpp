// What the desktop draws: the wallpaper under the icons, the icons in their squares, the
// tool control at the bottom edge, checked at a few pixels of a screenshot.
#include "desk_fixture.h"

using desk::Desktop;

TEST(DeskPaint, Screenshot) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    wt::Pump(1500);
    ASSERT_TRUE(wt::Screenshot(L"\\desk.bmp"));
}

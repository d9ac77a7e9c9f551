// The "WrenMap" tool control of wrenctrl.dll in a window of the test: its bitmap, taps on
// its hot spots, buttons shown held down, tooltips and the frames of a slide animation.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "wrenctrl.h"
#include <commctrl.h>

namespace {

// Puts the map control into a pop-up window of the test and checks it from outside, by the
// commands its parent receives and the colours on the screen. SetUp gives each test a fresh
// control with a blue bitmap and two hot spots, and ParentProc keeps the last command in
// gLastCommand, where 0 stands for none. Tests that look for a command set it back to 0 first, and
// those that read the screen pump messages so that the control can paint.
UINT gLastCommand;

LRESULT CALLBACK ParentProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND)
        gLastCommand = LOWORD(wp);
    return DefWindowProcW(w, msg, wp, lp);
}

// A bitmap of width x 25 in one colour.
HBITMAP SolidBitmap(int width, int height, COLORREF c) {
    HDC screen = GetDC(NULL);
    // Made to match the screen, because a new memory DC holds a monochrome bitmap and one made to
    // match that would have no colours. The caller owns the result.
    HBITMAP bmp = CreateCompatibleBitmap(screen, width, height);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    HBRUSH brush = CreateSolidBrush(c);
    RECT r = {0, 0, width, height};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    // The bitmap has to leave this DC before it can be selected into another one.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    return bmp;
}

// Allows for screens that store fewer bits a colour: 248 read back as 240 still passes, 239 does
// not.
bool Near(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}

struct MapTest : ::testing::Test {
    HMODULE lib = NULL;
    HWND parent = NULL, map = NULL;
    void SetUp() override {
        lib = LoadLibraryW(L"wrenctrl");
        ASSERT_TRUE(lib != NULL);
        InitWrenControlsProc init = (InitWrenControlsProc)GetProcAddress(lib, "InitWrenControls");
        ASSERT_TRUE(init != NULL);
        // The library's start function runs before a window of the control's class is created.
        ASSERT_TRUE(init(GetModuleHandleW(NULL), 1));
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"MapParent";
        // From the second test on the class exists already and this call fails, which does no
        // harm: the first registration still serves.
        RegisterClassW(&wc);
        parent = CreateWindowExW(0, L"MapParent", L"Map", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                 NULL, NULL, GetModuleHandleW(NULL), NULL);
        // The parent stands at the screen's corner and the control 100 below it, so screen pixel
        // (100, 110) is the control's point (100, 10).
        map = CreateWindowExW(0, WRENMAP_CLASS, NULL, WS_CHILD | WS_VISIBLE, 0, 100, 240, 25,
                              parent, NULL, GetModuleHandleW(NULL), NULL);
        ASSERT_TRUE(map != NULL);
        SendMessageW(map, WMM_SETIMAGE, IMAGE_BITMAP, (LPARAM)SolidBitmap(240, 25, RGB(0, 0, 248)));
        WrenMapSpot spots[2] = {};
        const wchar_t *tips[2] = {L"First", L"Second"};
        for (int i = 0; i < 2; i++) {
            // The first spot spans 10 to 30 and the second 40 to 60, with a gap between them and
            // bare bitmap on both sides.
            spots[i].left = 10 + 30 * i;
            spots[i].right = 30 + 30 * i;
            spots[i].top = 1;
            spots[i].bottom = 23;
            spots[i].tip = tips[i];
            spots[i].command = 500 + i;
            spots[i].active = 1;
        }
        EXPECT_EQ(1, SendMessageW(map, WMM_SETSPOTS, 2, (LPARAM)spots));
        gLastCommand = 0;
        wt::Pump(100);
    }
    void TearDown() override { DestroyWindow(parent); }
};

TEST_F(MapTest, ATapOnAHotSpotSendsItsCommandToTheParent) {
    const struct {
        int x;
        UINT command;
    } cases[] = {{15, 500}, {45, 501}, {5, 0}, {100, 0}};
    for (const auto &c : cases) {
        gLastCommand = 0;
        wt::SendTap(map, c.x, 12);
        EXPECT_EQ(c.command, gLastCommand) << c.x;
    }
    // A stylus that leaves the spot before it goes up sends nothing.
    gLastCommand = 0;
    // The stylus goes up in the other spot, which must not send its command either.
    SendMessageW(map, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 12));
    SendMessageW(map, WM_LBUTTONUP, 0, MAKELPARAM(45, 12));
    EXPECT_EQ(0u, gLastCommand);
}

TEST_F(MapTest, ShowsItsBitmapAndAHeldButtonSunken) {
    wt::Pump(100);
    EXPECT_TRUE(Near(RGB(0, 0, 248), wt::ScreenPixel(100, 110)));
    WrenMapSpot state = {};
    state.pressed = 1;
    state.stateValid = 1;
    state.redraw = 1;
    // wParam is the spot's index. The pixel checked below, (10, 101) on the screen, is the
    // control's (10, 1), the upper left corner of spot 0.
    EXPECT_EQ(1, SendMessageW(map, WMM_SETSPOTSTATE, 0, (LPARAM)&state));
    wt::Pump(100);
    EXPECT_FALSE(Near(RGB(0, 0, 248), wt::ScreenPixel(10, 101))); // the sunken edge
    state.pressed = 0;
    SendMessageW(map, WMM_SETSPOTSTATE, 0, (LPARAM)&state);
    wt::Pump(100);
    EXPECT_TRUE(Near(RGB(0, 0, 248), wt::ScreenPixel(10, 101)));
    EXPECT_EQ(0, SendMessageW(map, WMM_SETSPOTSTATE, 7, (LPARAM)&state)); // no such spot
}

TEST_F(MapTest, EachHotSpotHasItsTooltip) {
    HWND tip = NULL;
    // The tooltip window is a top-level one owned by the parent, so it is looked for by class and
    // owner.
    for (HWND w : wt::TopLevelWindows())
        if (wt::ClassName(w) == TOOLTIPS_CLASSW && GetWindow(w, GW_OWNER) == parent)
            tip = w;
    ASSERT_TRUE(tip != NULL);
    EXPECT_EQ(2, SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0));
}

TEST_F(MapTest, AnAnimationShowsTheFramesOfItsStripThenTheBitmapAgain) {
    // Two frames: red, then green.
    HBITMAP strip = SolidBitmap(240, 50, RGB(248, 0, 0));
    // The strip is 50 high: the upper 25 rows stay red as frame one, the lower 25 become green as
    // frame two.
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, strip);
    RECT lower = {0, 25, 240, 50};
    HBRUSH green = CreateSolidBrush(RGB(0, 248, 0));
    FillRect(dc, &lower, green);
    DeleteObject(green);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The handle is needed again to start and to stop the animation.
    LRESULT handle = SendMessageW(map, WMM_ANIMPREPARE, 0, 0);
    ASSERT_NE(0, handle);
    WrenMapAnimation a = {};
    a.strip = strip;
    a.frameWidth = a.destWidth = 240;
    a.frameHeight = a.destHeight = 25;
    // The next frame lies 25 rows further down the strip. Two frames of 400 ms make 800 ms in all.
    a.stepY = 25;
    a.msPerFrame = 400;
    a.frameCount = 2;
    a.startTick = GetTickCount();
    a.flags = 1;
    auto waitFor = [](COLORREF c) {
        // Looks about each 20 ms, far more often than the frames change, so the red one is not
        // missed. The difference of ticks stays right when the counter wraps.
        for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; wt::Pump(20))
            if (Near(c, wt::ScreenPixel(100, 110)))
                return true;
        return false;
    };
    EXPECT_EQ(1, SendMessageW(map, WMM_ANIMSTART, handle, (LPARAM)&a));
    EXPECT_TRUE(waitFor(RGB(248, 0, 0)));
    EXPECT_TRUE(waitFor(RGB(0, 248, 0)));
    wt::Pump(600); // two frames' time and more: the last frame stays
    EXPECT_TRUE(Near(RGB(0, 248, 0), wt::ScreenPixel(100, 110)));
    SendMessageW(map, WMM_ANIMSTOP, handle, 0);
    EXPECT_TRUE(waitFor(RGB(0, 0, 248)));
    // The strip still belongs to the test and is deleted after the animation has been stopped and
    // the bitmap is back.
    DeleteObject(strip);
}

} // namespace

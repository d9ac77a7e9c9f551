// Pictor in a device: started on real pictures, found by its window, driven with taps and
// keys, and its screen compared with ImageMagick's decoding of the same picture.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include "fixturedir.h"
#include <shellapi.h>
#include <string>

namespace {

const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const int kGrey = 192;

std::wstring Fixture(const std::wstring &name) {
    return PIC_FIXTURE_DIR + name;
}

void CopyFixture(const std::wstring &name, const std::wstring &to) {
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(name), &bytes));
    ASSERT_TRUE(wt::WriteFileBytes(to, bytes));
}

// The settings record with the viewer's options.
void WriteSettings(uint16_t viewFlags = 0, int16_t pause = 0, uint16_t viewerFlags = 0) {
    ShellSettings s = {};
    s.iconLeft = 21;
    s.iconTop = 2;
    s.flags = 4;
    s.viewFlags = viewFlags;
    s.viewerFlags = viewerFlags;
    s.slidePause = pause;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

HWND WaitProcessWindow(const wt::Program &p, const wchar_t *title, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        HWND w = wt::FindProcessWindow(p.pi.dwProcessId, nullptr, title);
        if (w && IsWindowVisible(w))
            return w;
        wt::Pump(50);
    }
    return nullptr;
}

// Waits until the screen pixel turns (or stops being) the light grey of the view.
bool WaitGrey(int x, int y, bool grey, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        COLORREF c = wt::ScreenPixel(x, y);
        // The screen has 16 bits per pixel: the grey comes back within a few levels.
        bool isGrey = abs(GetRValue(c) - kGrey) <= 8 && abs(GetGValue(c) - kGrey) <= 8 &&
                      abs(GetBValue(c) - kGrey) <= 8;
        if (isGrey == grey)
            return true;
        wt::Pump(50);
    }
    return false;
}

// Watches a screen pixel for ms milliseconds: true when it stayed grey (or not grey) all along.
bool StaysGrey(int x, int y, bool grey, DWORD ms) {
    return !WaitGrey(x, y, !grey, ms);
}

// Waits until the window is the foreground window, where real keys go.
bool WaitFront(HWND window) {
    return wt::WaitUntil([window] { return GetForegroundWindow() == window; });
}

// Returns once the window's thread has handled what was sent and posted to it so far and
// has painted the window afresh: a sent message is handled after those sent before it and
// between two messages, and a repaint only once no posted message or input waits.
bool Handled(HWND window) {
    DWORD_PTR answer = 0;
    auto settled = [window, &answer] {
        return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer) != 0;
    };
    if (!settled() || !InvalidateRect(window, nullptr, FALSE))
        return false;
    return wt::WaitUntil([window] { return !GetUpdateRect(window, nullptr, FALSE); }) &&
           settled(); // the painting, begun when the update went, is over
}

// ImageMagick's pixels of the 640 x 480 photo.
struct Reference {
    std::string rgb;
    int Channel(int x, int y, int c) const { return (unsigned char)rgb[(y * 640 + x) * 3 + c]; }
};

// The screen at (sx, sy) shows photo pixel (px, py), within the tolerance of a 16-bit screen.
void ExpectShows(const Reference &ref, int sx, int sy, int px, int py) {
    COLORREF c = wt::ScreenPixel(sx, sy);
    int got[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    for (int ch = 0; ch < 3; ch++)
        EXPECT_NEAR(ref.Channel(px, py, ch), got[ch], 24)
            << "screen " << sx << "," << sy << " photo " << px << "," << py;
}

// Waits until the screen at (sx, sy) shows photo pixel (px, py).
bool WaitShows(const Reference &ref, int sx, int sy, int px, int py, DWORD ms = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; wt::Pump(50)) {
        COLORREF c = wt::ScreenPixel(sx, sy);
        int got[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        bool fits = true;
        for (int ch = 0; ch < 3; ch++)
            fits = fits && abs(ref.Channel(px, py, ch) - got[ch]) <= 24;
        if (fits)
            return true;
    }
    return false;
}

class PictorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteSettings();
        CopyFixture(L"photo.jpg", L"\\My Documents\\photo.jpg");
        ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"photo.jpg.rgb"), &photo.rgb));
    }
    HWND Open(const std::wstring &path, const wchar_t *title) {
        EXPECT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), path, &program));
        HWND view = WaitProcessWindow(program, title);
        EXPECT_NE(nullptr, view);
        // Shown is not yet drawn: until the view has painted, the screen holds what was there.
        if (view)
            EXPECT_TRUE(Handled(view));
        return view;
    }
    wt::Program program;
    Reference photo;
};

} // namespace

// The 640 x 480 photo on 240 x 320 at half size (320 x 240), grey bands of 40 above and below.
static void ExpectPhotoAtHalfSize(const Reference &photo, HWND view) {
    RECT client;
    GetClientRect(view, &client);
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    EXPECT_EQ(0, origin.x);
    EXPECT_EQ(0, origin.y);
    EXPECT_EQ(240, client.right);
    EXPECT_EQ(320, client.bottom);
    ASSERT_TRUE(WaitShows(photo, 120, 160, 240, 240));
    ASSERT_TRUE(WaitGrey(120, 300, true));
    ASSERT_TRUE(WaitGrey(120, 160, false));
    EXPECT_TRUE(WaitGrey(10, 39, true));
    EXPECT_TRUE(WaitGrey(10, 280, true));
    for (int y : {41, 100, 160, 278})
        for (int x : {1, 60, 120, 238})
            ExpectShows(photo, x, y, 2 * x, 2 * (y - 40));
}

// 640 x 480 on 240 x 320 opens at half size, the fitting zoom.
TEST_F(PictorTest, ShowsThePhotoFullScreenAtTheFittingZoom) {
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, wt::FindProcessWindow(program.pi.dwProcessId, L"MrlPictor", L"Wren Pictor"));
    ExpectPhotoAtHalfSize(photo, view);
    wt::Screenshot(L"\\pictor-photo.bmp");
}

// A PNG picture opens like the others: the same photo, losslessly, shows the same pixels.
TEST_F(PictorTest, ShowsAPngPictureLikeTheOthers) {
    CopyFixture(L"photo.png", L"\\My Documents\\photo.png");
    Reference png;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"photo.png.rgb"), &png.rgb));
    HWND view = Open(L"\\My Documents\\photo.png", L"photo.png");
    ASSERT_NE(nullptr, view);
    ExpectPhotoAtHalfSize(png, view);
    wt::Screenshot(L"\\pictor-png.bmp");
}

// A tap zooms in one level about the tapped point; a double tap zooms out one level and
// the first tap's pending zoom does not follow it.
TEST_F(PictorTest, TapZoomsInAndDoubleTapZoomsOut) {
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 20, true));
    wt::PostTap(view, 120, 160);
    // Level -2: 384 x 288, bands of 16.
    ASSERT_TRUE(WaitGrey(120, 20, false));
    EXPECT_TRUE(WaitGrey(120, 10, true));
    // The zoom came 500 ms after the tap: these taps are not taken as the second of it.
    wt::PostTap(view, 120, 160);
    wt::PostTap(view, 120, 160);
    ASSERT_TRUE(WaitGrey(120, 20, true));
    EXPECT_TRUE(StaysGrey(120, 20, true, 1200)) << "the pending single tap zoomed in again";
    EXPECT_TRUE(WaitGrey(120, 45, false));
}

TEST_F(PictorTest, DragPansByTheDraggedDistance) {
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 160, false));
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 160));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(170, 160));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(140, 160));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(140, 160));
    // 60 window pixels left at half size: the view starts 120 photo pixels further right. The
    // part scrolled in on the right is painted after the rest has moved: each point is waited
    // for.
    for (int x : {0, 100, 200}) {
        EXPECT_TRUE(WaitShows(photo, x, 160, 2 * x + 120, 240)) << x;
        ExpectShows(photo, x, 160, 2 * x + 120, 240);
    }
}

TEST_F(PictorTest, NoZoomOpensAtFullSizeAndTapsDoNotZoom) {
    WriteSettings(0x0001);
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 160, false));
    EXPECT_TRUE(WaitGrey(120, 5, false));
    EXPECT_TRUE(WaitShows(photo, 10, 10, 10, 10));
    ExpectShows(photo, 10, 10, 10, 10);
    wt::PostTap(view, 100, 100);
    ASSERT_TRUE(Handled(view));
    // A zoom would come 500 ms after the tap: watched for longer, the picture stays.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 1200; wt::Pump(50))
        ASSERT_TRUE(WaitShows(photo, 10, 10, 10, 10, 50)) << "the tap zoomed";
    ExpectShows(photo, 10, 10, 10, 10);
    ExpectShows(photo, 200, 300, 200, 300);
}

// Auto Rotate turns the landscape photo a quarter anticlockwise: 480 x 640 at half size
// fills the screen, its left column being the photo's top row.
TEST_F(PictorTest, AutoRotateTurnsLandscapePictures) {
    WriteSettings(0, 0, 0x0001);
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 160, false));
    EXPECT_TRUE(WaitShows(photo, 120, 200, 639 - 400, 240));
    for (int y : {1, 100, 200, 318})
        for (int x : {1, 120, 238})
            ExpectShows(photo, x, y, 639 - 2 * y, 2 * x);
    EXPECT_TRUE(WaitGrey(120, 2, false));
    EXPECT_TRUE(WaitGrey(120, 317, false));
}

// Best Color: the picture gets its 256-colour palette, and dragging up the lower half of the
// right edge lowers the brightness setting, which lightens every colour of it.
TEST_F(PictorTest, BestColorBrightnessFollowsTheRightEdge) {
    ShellSettings s = {};
    s.flags = 4;
    s.startFlags = 0x4000;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 160, false));
    const int x = 60, y = 150;
    // The picture is drawn once the pixel holds still.
    COLORREF before = wt::ScreenPixel(x, y);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000;) {
        wt::Pump(150);
        COLORREF now = wt::ScreenPixel(x, y);
        if (now == before)
            break;
        before = now;
    }
    PostMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 300));
    PostMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(230, 260));
    PostMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(230, 255));
    auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    int sumAfter = sum(wt::ScreenPixel(x, y));
    for (DWORD start = GetTickCount();
         sumAfter <= sum(before) + 30 && GetTickCount() - start < 10000; wt::Pump(50))
        sumAfter = sum(wt::ScreenPixel(x, y));
    EXPECT_GT(sumAfter, sum(before) + 30);
    EXPECT_TRUE(wt::FindProcessWindow(program.pi.dwProcessId, nullptr, L"photo.jpg"));
}

TEST_F(PictorTest, StepsThroughTheFolderWithWrapAround) {
    CreateDirectoryW(L"\\My Documents\\Steps", nullptr);
    CopyFixture(L"rose.gif", L"\\My Documents\\Steps\\b.gif");
    CopyFixture(L"rgb24_bu.bmp", L"\\My Documents\\Steps\\A.bmp");
    CopyFixture(L"base.jpg", L"\\My Documents\\Steps\\c.jpg");
    CopyFixture(L"grey.2bp", L"\\My Documents\\Steps\\D.2bp");
    CopyFixture(L"rose.png", L"\\My Documents\\Steps\\e.PNG");
    wt::WriteFileBytes(L"\\My Documents\\Steps\\notes.txt", "not a picture");
    HWND view = Open(L"\\My Documents\\Steps\\c.jpg", L"c.jpg");
    ASSERT_NE(nullptr, view);
    const struct {
        WORD key;
        const wchar_t *title;
    } steps[] = {{VK_DOWN, L"D.2bp"}, {VK_DOWN, L"e.PNG"}, {VK_DOWN, L"A.bmp"}, {VK_DOWN, L"b.gif"},
                 {VK_DOWN, L"c.jpg"}, {VK_UP, L"b.gif"},   {VK_UP, L"A.bmp"},   {VK_UP, L"e.PNG"},
                 {VK_UP, L"D.2bp"},   {VK_UP, L"c.jpg"}};
    // Real key strokes: after each loading dialog the keys still reach the view.
    for (auto &s : steps) {
        ASSERT_TRUE(WaitFront(view));
        wt::RealKey(s.key);
        ASSERT_NE(nullptr, WaitProcessWindow(program, s.title, 10000))
            << std::string(s.title, s.title + wcslen(s.title));
    }
    EXPECT_EQ(view, WaitProcessWindow(program, L"c.jpg"));
}

TEST_F(PictorTest, CornerTapAndOtherKeysClose) {
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(wt::RealTapOn(view, 230, 10, 10000));
    EXPECT_EQ(0u, program.Wait(10000));
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\photo.jpg", &second));
    view = WaitProcessWindow(second, L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitFront(view));
    wt::RealKey(VK_ESCAPE);
    EXPECT_EQ(0u, second.Wait(10000));
}

// A path may come in one pair of quotes: typed so, or handed over by an association whose
// command quotes "%1". A folder and file name with blanks open all the same.
TEST_F(PictorTest, APathInQuotesOpensThePicture) {
    ASSERT_TRUE(CreateDirectoryW(L"\\My Documents\\Sea View", nullptr));
    CopyFixture(L"photo.jpg", L"\\My Documents\\Sea View\\photo one.jpg");
    for (const wchar_t *line : {L"\"\\My Documents\\Sea View\\photo one.jpg\"",
                                L"  \"\\My Documents\\Sea View\\photo one.jpg\"  "}) {
        wt::Program p;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), line, &p));
        HWND shown = WaitProcessWindow(p, L"photo one.jpg");
        ASSERT_NE(nullptr, shown) << line;
        ASSERT_TRUE(WaitFront(shown)) << line;
        wt::RealKey(VK_ESCAPE);
        EXPECT_EQ(0u, p.Wait(10000)) << line;
    }
    const std::wstring command = L"\"" + wt::SuitePath(L"Pictor.exe") + L"\" \"%1\"";
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".jpg", L"", L"jpegfile"));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CLASSES_ROOT, L"jpegfile\\shell\\open\\command", L"", command));
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = L"C:\\My Documents\\Sea View\\photo one.jpg";
    info.nShow = SW_SHOW;
    ASSERT_TRUE(ShellExecuteExW(&info));
    ASSERT_NE(nullptr, info.hProcess);
    HWND view = nullptr;
    for (int i = 0; i < 200 && !view; i++, wt::Pump(50)) {
        view = FindWindowW(nullptr, L"photo one.jpg");
        if (view && !IsWindowVisible(view))
            view = nullptr;
    }
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitFront(view));
    wt::RealKey(VK_ESCAPE);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 10000));
    CloseHandle(info.hProcess);
}

// A visible top-level window of the test, standing for a piece of the platform's shell.
static HWND PlatformWindow(const wchar_t *cls, const wchar_t *title, int y, DWORD exStyle) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = cls;
    RegisterClassW(&wc);
    return CreateWindowExW(exStyle, cls, title, WS_POPUP | WS_VISIBLE, 0, y, 240, 26, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// The window at the taskbar's place and the input-panel button are hidden while the view is
// open and shown again after.
TEST_F(PictorTest, HidesTheTaskbarAndInputPanelButtonWhileViewing) {
    HWND bar = PlatformWindow(L"HHTaskBar", L"", 294, WS_EX_TOPMOST);
    HWND sip = PlatformWindow(L"MS_SIPBUTTON", L"MS_SIPBUTTON", 200, 0);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, sip);
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    wt::WaitUntil([&] { return !IsWindowVisible(bar) && !IsWindowVisible(sip); });
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_FALSE(IsWindowVisible(sip));
    wt::PostKey(view, VK_ESCAPE);
    wt::WaitUntil([&] { return !program.Running(); });
    EXPECT_FALSE(program.Running());
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_TRUE(IsWindowVisible(sip));
    DestroyWindow(bar);
    DestroyWindow(sip);
}

// A taskbar hidden already: the window at its place belongs to another program and stays.
TEST_F(PictorTest, LeavesOtherWindowsAtAHiddenTaskbarsPlace) {
    HWND bar = PlatformWindow(L"HHTaskBar", L"", 294, WS_EX_TOPMOST);
    HWND other = PlatformWindow(L"WrenOther", L"Other", 294, WS_EX_TOPMOST);
    ASSERT_NE(nullptr, bar);
    ASSERT_NE(nullptr, other);
    ShowWindow(bar, SW_HIDE);
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitGrey(120, 160, false));
    ASSERT_TRUE(Handled(view)); // the taskbar's place is looked at before the view shows
    EXPECT_TRUE(IsWindowVisible(other));
    EXPECT_FALSE(IsWindowVisible(bar));
    wt::PostKey(view, VK_ESCAPE);
    EXPECT_EQ(0u, program.Wait(10000));
    EXPECT_TRUE(IsWindowVisible(other));
    DestroyWindow(bar);
    DestroyWindow(other);
}

TEST_F(PictorTest, ASecondInstanceLeavesTheFirstOne) {
    HWND view = Open(L"\\My Documents\\photo.jpg", L"photo.jpg");
    ASSERT_NE(nullptr, view);
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\other.jpg", &second));
    EXPECT_EQ(0u, second.Wait(10000));
    EXPECT_TRUE(IsWindow(view));
    EXPECT_TRUE(program.Running());
    // The first one's picture stays in front, not its empty main window: once the first one
    // has taken the activation the second gave it, and has drawn what is in front.
    ASSERT_TRUE(Handled(view));
    ASSERT_TRUE(WaitFront(view));
    ASSERT_TRUE(Handled(view));
    EXPECT_TRUE(WaitGrey(60, 100, false));
    EXPECT_TRUE(WaitShows(photo, 20, 60, 40, 40));
    for (int y : {60, 100, 200})
        for (int x : {20, 120, 170})
            ExpectShows(photo, x, y, 2 * x, 2 * (y - 40));
}

// Damaged pictures give the message and end the viewer; they never crash it.
TEST_F(PictorTest, DamagedPicturesAreRefusedWithAMessage) {
    std::string bmp;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"pal8_bu.bmp"), &bmp));
    bmp[22] = (char)0xFF; // height beyond the file
    bmp[23] = (char)0x7F;
    std::string png;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"rose.png"), &png));
    const struct {
        const wchar_t *name;
        std::string bytes;
    } cases[] = {{L"\\My Documents\\bad.jpg", std::string(3000, '\x5A')},
                 {L"\\My Documents\\bad.bmp", bmp},
                 {L"\\My Documents\\empty.gif", ""},
                 {L"\\My Documents\\cut.png", png.substr(0, png.size() / 2)}};
    for (auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(c.name, c.bytes));
        wt::Program p;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), c.name, &p));
        HWND box = WaitProcessWindow(p, L"I Don't Think So!");
        ASSERT_NE(nullptr, box) << c.bytes.size();
        HWND text = FindWindowExW(box, nullptr, L"Static", nullptr);
        while (text && wt::WindowText(text).empty())
            text = FindWindowExW(box, text, L"Static", nullptr);
        ASSERT_NE(nullptr, text);
        EXPECT_EQ(0u, wt::WindowText(text).find(L"Can't process image! Error Code "))
            << std::string(c.bytes.size(), 'x').size();
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0u, p.Wait(10000));
    }
    wt::Program missing;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\gone.bmp", &missing));
    EXPECT_EQ(0u, missing.Wait(10000)); // silently
}

// PNGs of hostile sizes: the largest side the decoder takes is shown fitted to the screen;
// with almost no data behind its header, beyond that side or of no size the picture gets the
// message. A wrong check sum over whole picture data is no damage the decoder sees: shown.
// The viewer ends either way, and never crashes.
TEST_F(PictorTest, HostilePngsAreShownFittedOrRefused) {
    const struct {
        const wchar_t *name;
        bool shown;
    } cases[] = {{L"side8192.png", true},
                 {L"side8192cut.png", false},
                 {L"huge.png", false},
                 {L"nosize.png", false},
                 {L"badcrc.png", true}};
    for (auto &c : cases) {
        const std::wstring path = std::wstring(L"\\My Documents\\") + c.name;
        CopyFixture(c.name, path);
        wt::Program p;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), path, &p));
        // The view comes only once the picture has been read; the message comes instead.
        HWND window = nullptr;
        ASSERT_TRUE(wt::WaitUntil(
            [&] {
                window = wt::FindProcessWindow(p.pi.dwProcessId, nullptr, L"I Don't Think So!");
                if (!window)
                    window = wt::FindProcessWindow(p.pi.dwProcessId, nullptr, c.name);
                return window && IsWindowVisible(window);
            },
            60000))
            << c.name;
        bool shown = wt::WindowText(window) == c.name;
        EXPECT_EQ(c.shown, shown) << c.name;
        PostMessageW(window, shown ? WM_CLOSE : WM_COMMAND, shown ? 0 : IDOK, 0);
        EXPECT_EQ(0u, p.Wait(10000)) << c.name;
    }
}

TEST_F(PictorTest, SlideShowStartsFromTheStoredPicture) {
    CreateDirectoryW(L"\\Slides", nullptr);
    CopyFixture(L"rose.gif", L"\\Slides\\one.gif");
    CopyFixture(L"rgb24_td.bmp", L"\\Slides\\two.bmp");
    WriteSettings(0, 1);
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szSlide", L"\\Slides\\one.gif"));
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"", &program));
    HWND view = WaitProcessWindow(program, L"one.gif");
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, WaitProcessWindow(program, L"two.bmp"));
    EXPECT_EQ(view, WaitProcessWindow(program, L"one.gif"));
    wt::PostKey(view, 0x86); // the action key stops it
    // A running show would turn to the other picture within its 1-s pause: watched for
    // more than two pauses, the view keeps showing the same picture.
    std::wstring seen;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 2500; wt::Pump(50)) {
        std::wstring title = wt::WindowText(view);
        if (title != L"one.gif")
            seen = title;
    }
    EXPECT_EQ(L"", seen);
    EXPECT_TRUE(IsWindow(view));
}

TEST_F(PictorTest, DoesNotStartWithoutSettingsOrSlide) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szSlide", L"(none)"));
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"", &program));
    EXPECT_EQ(0u, program.Wait(10000));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_SET_VALUE, &key));
    RegDeleteValueW(key, L"riRegInfo");
    RegCloseKey(key);
    wt::Program p;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\photo.jpg", &p));
    EXPECT_EQ(0u, p.Wait(10000));
}

// The windows of a process with this title.
static int CountProcessWindows(const wt::Program &p, const wchar_t *title) {
    int count = 0;
    for (HWND w : wt::TopLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == p.pi.dwProcessId && IsWindowVisible(w) && wt::WindowText(w) == title)
            count++;
    }
    return count;
}

// A damaged picture in a slide show: while its message waits for OK the show does not go
// on; after OK the view closes.
TEST_F(PictorTest, SlideShowWaitsForTheMessageOfADamagedPicture) {
    CreateDirectoryW(L"\\Slides", nullptr);
    CopyFixture(L"rose.gif", L"\\Slides\\a.gif");
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Slides\\b.jpg", std::string(3000, '\x5A')));
    CopyFixture(L"rose.gif", L"\\Slides\\c.gif");
    WriteSettings(0, 1);
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szSlide", L"\\Slides\\a.gif"));
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"", &program));
    ASSERT_NE(nullptr, WaitProcessWindow(program, L"a.gif"));
    HWND box = WaitProcessWindow(program, L"I Don't Think So!");
    ASSERT_NE(nullptr, box);
    // Watched for three ticks of the show: the message stays, the show stays where it was.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 3000; wt::Pump(50)) {
        ASSERT_EQ(1, CountProcessWindows(program, L"I Don't Think So!"));
        ASSERT_EQ(0, CountProcessWindows(program, L"c.gif"));
        ASSERT_EQ(1, CountProcessWindows(program, L"a.gif"));
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, program.Wait(10000));
}

// Keys and taps that arrive while the next picture loads are not acted on: the view shows
// that picture afterwards. A close request meanwhile cancels the load and ends the viewer.
TEST_F(PictorTest, KeysAndTapsWaitWhileAPictureLoads) {
    CreateDirectoryW(L"\\My Documents\\Steps", nullptr);
    CopyFixture(L"rgb24_bu.bmp", L"\\My Documents\\Steps\\a.bmp");
    CopyFixture(L"rose.gif", L"\\My Documents\\Steps\\b.gif");
    const struct {
        const char *what;
        UINT message;
        WPARAM wp;
        LPARAM lp;
    } cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, 1},
        {"tap in the closing corner", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(230, 10)},
        {"Down", WM_KEYDOWN, VK_DOWN, 1},
    };
    for (auto &c : cases) {
        wt::Program p;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\Steps\\a.bmp", &p));
        HWND view = WaitProcessWindow(p, L"a.bmp");
        ASSERT_NE(nullptr, view) << c.what;
        ASSERT_TRUE(Handled(view)) << c.what;
        // Both messages wait in the queue before the viewer takes the first one.
        SuspendThread(p.pi.hThread);
        PostMessageW(view, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageW(view, c.message, c.wp, c.lp);
        ResumeThread(p.pi.hThread);
        EXPECT_EQ(view, WaitProcessWindow(p, L"b.gif", 10000)) << c.what;
        Handled(view); // whatever was left in the queue is handled now
        EXPECT_TRUE(IsWindow(view)) << c.what;
        EXPECT_TRUE(p.Running()) << c.what;
        EXPECT_EQ(view, WaitProcessWindow(p, L"b.gif", 100)) << c.what;
        p.Kill();
    }
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\Steps\\a.bmp", &program));
    HWND view = WaitProcessWindow(program, L"a.bmp");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(Handled(view));
    SuspendThread(program.pi.hThread);
    PostMessageW(view, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(view, WM_CLOSE, 0, 0);
    ResumeThread(program.pi.hThread);
    EXPECT_EQ(0u, program.Wait(10000));
}

// The loading dialog shows while a decoded picture arrives, and its Cancel ends the load
// without a message. The picture comes through a pipe, so the test decides when bytes come.
TEST_F(PictorTest, LoadingDialogShowsAndCancelStopsTheLoad) {
    std::string jpeg;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"photo.jpg"), &jpeg));
    ASSERT_GT(jpeg.size(), 3 * 4096u);
    const wchar_t kPipe[] = L"\\\\.\\pipe\\slow.jpg";
    HANDLE pipe = CreateNamedPipeW(kPipe, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                                   65536, 65536, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, pipe);
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), kPipe, &program));
    ASSERT_TRUE(ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(pipe, jpeg.data(), 4096, &written, nullptr));
    HWND loading = nullptr;
    for (int i = 0; i < 200 && !loading; i++) {
        HWND w = wt::FindProcessWindow(program.pi.dwProcessId, L"#32770", nullptr);
        if (w && IsWindowVisible(w) && GetDlgItem(w, 1018) && GetDlgItem(w, 1607))
            loading = w;
        else
            wt::Pump(50);
    }
    ASSERT_NE(nullptr, loading) << "no loading dialog on the screen";
    RECT r;
    GetWindowRect(loading, &r);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 240);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(loading, 1607)));
    wt::Pump(300);
    wt::Screenshot(L"\\pictor-loading.bmp");
    PostMessageW(GetDlgItem(loading, 1607), BM_CLICK, 0, 0);
    ASSERT_TRUE(WriteFile(pipe, jpeg.data() + 4096, 4096, &written, nullptr));
    EXPECT_EQ(0u, program.Wait(10000));
    EXPECT_EQ(0, CountProcessWindows(program, L"I Don't Think So!"));
    CloseHandle(pipe);
}

// The platform task bar in a device: the Start menu with the Start Menu folder's shortcuts,
// the input panel raised and lowered through SHSipInfo and by its button, a program laying
// itself out anew, and keys of the panel typing into the focused edit control; all taps go
// through the input queue.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "aygshell.h"
#include "ceplatform.h"
#include "shortcutfile.h"
#include "records.h"
#include <commctrl.h>
#include <string>
#include <vector>

namespace {

// Runs the real task bar as a process of its own and checks it from outside, through its windows,
// the screen positions of its parts and the state SHSipInfo reports. A test first prepares the
// device, for instance the Start Menu folder, then calls StartBar, taps or sets the input panel,
// and polls with WaitFor because the bar answers in its own time. The fixture lowers the panel and
// ends the bar after each test, since panel state and folder contents belong to the device and
// would carry over to the next one.
const wchar_t kTaskBar[] = L"C:\\Windows\\taskbar.exe";

// The visible pop-up menus, the first opened first.
std::vector<HWND> VisibleMenus() {
    std::vector<HWND> menus;
    for (HWND w : wt::TopLevelWindows())
        if (wt::ClassName(w) == L"#32768" && IsWindowVisible(w))
            menus.push_back(w);
    return menus;
}

// The last menu of the list, or null when no menu is up, which lets the tests wait for it to
// appear.
HWND VisibleMenu() {
    std::vector<HWND> menus = VisibleMenus();
    return menus.empty() ? nullptr : menus.back();
}

// Asks first and then pumps messages for 50 ms between tries, so windows of the test's own thread
// keep answering while it waits. With the default 5000 that makes 100 tries and a last one at the
// end. The time is counted in pumps, so a slow check lengthens the wait.
template <typename Check> bool WaitFor(Check check, DWORD ms = 5000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (check())
            return true;
        wt::Pump(50);
    }
    return check();
}

// The device's Start Menu holds the suite's own shortcuts: the menu tests start from an empty
// one, so that the rows are theirs.
void EmptyStartMenu(const std::wstring &folder = L"\\Windows\\Start Menu") {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        // Without this the recursion would go into the folder itself and its parent.
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The contents go first because RemoveDirectoryW takes away empty folders alone.
            // "Programs" is emptied but kept, so a test can write a shortcut straight into it.
            EmptyStartMenu(path);
            if (name != L"Programs")
                RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

std::string ProbeLog() {
    std::string log;
    wt::ReadFileBytes(L"\\launchprobe.txt", &log);
    return log;
}

BOOL Sip(UINT action, SIPINFO *info) {
    // The function is looked up once and kept for later calls; the library is not freed, so the
    // pointer stays good. If the lookup fails, the call returns FALSE and the next one tries
    // again.
    static SHSipInfoProc proc;
    if (!proc) {
        HMODULE ayg = LoadLibraryW(L"aygshell.dll");
        proc = ayg ? (SHSipInfoProc)(void *)GetProcAddress(ayg, "SHSipInfo") : NULL;
    }
    return proc && proc(action, 0, info, 0);
}

// Reads the present state and changes just the SIPF_ON bit, so the other flags and rectangles go
// back as they came. False means that reading or setting failed.
bool SetSip(bool on) {
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    if (!Sip(SPI_GETSIPINFO, &info))
        return false;
    info.fdwFlags = on ? (info.fdwFlags | SIPF_ON) : (info.fdwFlags & ~SIPF_ON);
    return Sip(SPI_SETSIPINFO, &info) != 0;
}

HWND Panel() {
    return FindWindowW(L"SipWndClass", NULL);
}

// Takes no arguments, so it can be handed to WaitFor as it is. A panel window that exists but is
// hidden counts as down.
bool PanelUp() {
    HWND p = Panel();
    return p && IsWindowVisible(p);
}

// The centre of key index of row on the panel (ten units a row, four rows).
POINT KeyCentre(int row, int unitFromLeft, int units = 1) {
    RECT r;
    GetWindowRect(Panel(), &r);
    // On a panel of 240 by 80 a unit is 24 wide and a row 20 high. KeyCentre(3, 2, 6), a key six
    // units wide after two others, then lies 48 + 72 = 120 from the left and 60 + 10 = 70 from the
    // top. The panel has to be there before this is called.
    int unit = (r.right - r.left) / 10, height = (r.bottom - r.top) / 4;
    POINT p = {r.left + unit * unitFromLeft + unit * units / 2, r.top + height * row + height / 2};
    return p;
}

class TaskBar : public ::testing::Test {
  protected:
    wt::Program bar;
    HWND window = nullptr;
    void TearDown() override {
        // The panel is lowered while the bar still runs, so the next test finds it down;
        // InputPanelFollowsSHSipInfo relies on that. This also runs after a failed assertion.
        SetSip(false);
        bar.Kill();
    }
    void StartBar() {
        ASSERT_TRUE(wt::Start(kTaskBar, L"", &bar));
        window = wt::WaitForWindow(L"HHTaskBar", NULL);
        ASSERT_NE(nullptr, window);
        // The bar's window can be found before the bar is complete. CreateBar makes the Start
        // button first and the panel's button after it, so once the latter is there, both can be
        // tapped.
        ASSERT_TRUE(WaitFor([] { return FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON"); }));
    }
    void TapStart() {
        RECT r;
        GetWindowRect(FindWindowExW(window, NULL, L"Button", L"Start"), &r);
        // The tap goes to screen coordinates through the input queue, so it also shows that
        // nothing covers the button.
        wt::RealTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
};

TEST_F(TaskBar, SpansTheTopOfTheScreen) {
    StartBar();
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    // The device screen is 240 by 320, and the 26 is TASKBAR_HEIGHT.
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(26, r.bottom);
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The visible desktop begins below it.
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(Sip(SPI_GETSIPINFO, &info));
    EXPECT_EQ(26, info.rcVisibleDesktop.top);
    // With the panel down the visible desktop reaches to the bottom of the screen.
    EXPECT_EQ(320, info.rcVisibleDesktop.bottom);
    wt::Screenshot(L"C:\\taskbar.bmp");
}

TEST_F(TaskBar, StartMenuStartsAShortcutOfTheStartMenuFolder) {
    EmptyStartMenu();
    ASSERT_TRUE(WriteShortcutQuoted(L"\\Windows\\Start Menu\\Alpha Probe.lnk",
                                    L"\\Windows\\launchprobe.exe", L"alpha"));
    ASSERT_TRUE(WriteShortcutQuoted(L"\\Windows\\Start Menu\\Beta Probe.lnk",
                                    L"\\Windows\\launchprobe.exe", L"beta"));
    // A file without the ".lnk" ending must get no row; a third row would also upset the row
    // height worked out below.
    ASSERT_TRUE(wt::WriteFileBytes(L"\\Windows\\Start Menu\\notes.txt", "not a shortcut"));
    StartBar();
    TapStart();
    ASSERT_TRUE(WaitFor([] { return VisibleMenu() != nullptr; }));
    RECT r;
    GetWindowRect(VisibleMenu(), &r);
    // The menu hangs from the bar's lower edge.
    EXPECT_EQ(26, r.top);
    wt::Screenshot(L"C:\\startmenu.bmp");
    // Alpha, Beta, then the Programs folder (empty folders have no entry): the second row.
    int rows = 2, rowHeight = (r.bottom - r.top) / rows;
    // One row height and a half down is the middle of the second row: a menu 40 high gives rows of
    // 20 and a tap at 30. Aiming at the middle leaves room for the few pixels the menu's border
    // adds to the quotient.
    wt::RealTap(r.left + 20, r.top + rowHeight + rowHeight / 2);
    ASSERT_TRUE(WaitFor([] { return !ProbeLog().empty(); }, 10000));
    std::string log = ProbeLog();
    // The second row must start the second shortcut by name, which checks the sorting and the way
    // from command number to entry together. The absence of "alpha" shows that the first one was
    // not started.
    EXPECT_NE(std::string::npos, log.find("|beta")) << log;
    EXPECT_EQ(std::string::npos, log.find("alpha")) << log;
}

TEST_F(TaskBar, ShortcutsOfASubFolderAreOnItsSubMenu) {
    EmptyStartMenu();
    ASSERT_TRUE(WriteShortcutQuoted(L"\\Windows\\Start Menu\\Programs\\Gamma Probe.lnk",
                                    L"\\Windows\\launchprobe.exe", L"gamma"));
    StartBar();
    TapStart();
    ASSERT_TRUE(WaitFor([] { return VisibleMenu() != nullptr; }));
    RECT r;
    GetWindowRect(VisibleMenu(), &r);
    // The only row is "Programs"; its sub-menu opens to the right with "Gamma Probe".
    wt::RealTap(r.left + 20, (r.top + r.bottom) / 2);
    // The top menu stays open beside its sub-menu, so two menus are visible at once.
    ASSERT_TRUE(WaitFor([] { return VisibleMenus().size() == 2; }));
    // Stays empty unless a menu further right than the first is found; the check on its width
    // below then stops the test before it taps at a meaningless place.
    RECT s = {};
    for (HWND m : VisibleMenus()) {
        RECT mr;
        GetWindowRect(m, &mr);
        if (mr.left > r.left)
            s = mr;
    }
    wt::Screenshot(L"C:\\submenu.bmp");
    ASSERT_GT(s.right, s.left);
    wt::RealTap((s.left + s.right) / 2, (s.top + s.bottom) / 2);
    ASSERT_TRUE(WaitFor([] { return !ProbeLog().empty(); }, 10000));
    EXPECT_NE(std::string::npos, ProbeLog().find("|gamma"));
}

TEST_F(TaskBar, InputPanelFollowsSHSipInfo) {
    StartBar();
    EXPECT_FALSE(PanelUp());
    ASSERT_TRUE(SetSip(true));
    ASSERT_TRUE(WaitFor(PanelUp));
    RECT r;
    GetWindowRect(Panel(), &r);
    // The raised panel takes the lowest 80 of the 320 rows, and the visible desktop must end where
    // the panel begins.
    EXPECT_EQ(240, r.top);
    EXPECT_EQ(320, r.bottom);
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(Sip(SPI_GETSIPINFO, &info));
    EXPECT_EQ(240, info.rcVisibleDesktop.bottom);
    wt::Screenshot(L"C:\\sippanel.bmp");
    ASSERT_TRUE(SetSip(false));
    ASSERT_TRUE(WaitFor([] { return !PanelUp(); }));
}

TEST_F(TaskBar, ButtonRaisesAndLowersThePanel) {
    StartBar();
    RECT b;
    GetWindowRect(FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON"), &b);
    EXPECT_EQ(0, b.top);
    EXPECT_EQ(240, b.right);
    // Both taps use the rectangle read at the start, so the button has to stay in place while the
    // panel is up. The SIPF_ON checks show that the button changes the state programs read, not
    // just the panel window.
    wt::RealTap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    ASSERT_TRUE(WaitFor(PanelUp));
    SIPINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(Sip(SPI_GETSIPINFO, &info));
    EXPECT_TRUE(info.fdwFlags & SIPF_ON);
    wt::RealTap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    ASSERT_TRUE(WaitFor([] { return !PanelUp(); }));
    ASSERT_TRUE(Sip(SPI_GETSIPINFO, &info));
    EXPECT_FALSE(info.fdwFlags & SIPF_ON);
}

TEST_F(TaskBar, DesktopMakesRoomForThePanel) {
    StartBar();
    wt::Program marlin;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Marlin.exe"), L"", &marlin));
    HWND main = wt::WaitForWindow(L"Mrl", L"Marlin");
    ASSERT_NE(nullptr, main);
    HWND list = nullptr;
    ASSERT_TRUE(
        WaitFor([&] { return (list = GetDlgItem(main, 2114)) && IsWindowVisible(list); }, 10000));
    auto listBottom = [&] {
        RECT r;
        GetWindowRect(list, &r);
        return r.bottom;
    };
    LONG before = listBottom();
    // The list has to reach below 240 at first, or ending at 240 later would prove nothing.
    EXPECT_GT(before, 240);
    ASSERT_TRUE(SetSip(true));
    ASSERT_TRUE(WaitFor(PanelUp));
    EXPECT_TRUE(WaitFor([&] { return listBottom() == 240; })) << listBottom();
    wt::Screenshot(L"C:\\desksip.bmp");
    ASSERT_TRUE(SetSip(false));
    ASSERT_TRUE(WaitFor([] { return !PanelUp(); }));
    EXPECT_TRUE(WaitFor([&] { return listBottom() == before; })) << listBottom();
    PostMessageW(main, WM_CLOSE, 0, 0);
    // Waits for the program to be gone, so its window can't be on top in a later test.
    marlin.Wait();
}

// The platform may hand the activation to the input panel or its button (when the active
// program ends, say); they pass it on to the program on top.
TEST_F(TaskBar, OwnWindowsPassTheActivationOn) {
    StartBar();
    SetSip(true);
    ASSERT_TRUE(WaitFor(PanelUp));
    // The window belongs to the test's process, has a title and is visible, which is what
    // ProgramOnTop in the bar looks for when it passes the activation on.
    HWND program = CreateWindowExW(0, L"Static", L"Front Probe", WS_POPUP | WS_VISIBLE, 0, 40, 240,
                                   60, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, program);
    const HWND own[] = {FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON"), Panel()};
    for (HWND w : own) {
        SetForegroundWindow(w);
        EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == program; }))
            << "window " << w << ", foreground " << GetForegroundWindow();
    }
    DestroyWindow(program);
}

// A program that ends while in front leaves nothing active: the bar hands the activation to
// the program on top, whose title it then shows.
TEST_F(TaskBar, AProgramEndingInFrontLeavesTheActivationToTheProgramBelow) {
    StartBar();
    HWND below = CreateWindowExW(0, L"Static", L"Below Probe", WS_POPUP | WS_VISIBLE, 0, 40, 240,
                                 200, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, below);
    wt::Program front;
    ASSERT_TRUE(wt::Start(L"C:\\Tests\\taskwindow.exe", L"title=Ending", &front));
    HWND ending = wt::WaitForWindow(L"WrenTestTask", L"Ending");
    ASSERT_NE(nullptr, ending);
    SetForegroundWindow(ending);
    // The program must really be in front before it is killed; otherwise the window below might
    // hold the activation already and the test would show nothing.
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == ending; }));
    // Killed outright, it can't hand the activation on itself. The bar notices at its next tick,
    // once a second, well within the wait.
    front.Kill();
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == below; }))
        << "foreground " << GetForegroundWindow();
    DestroyWindow(below);
}

TEST_F(TaskBar, PanelKeysTypeIntoTheFocusedEdit) {
    StartBar();
    HWND host = CreateWindowExW(0, L"Static", L"Typing", WS_POPUP | WS_VISIBLE, 0, 40, 240, 60,
                                NULL, NULL, NULL, NULL);
    // A pop-up owned by the host, so destroying the host at the end destroys the edit control too.
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 50, 200, 24,
                                host, NULL, NULL, NULL);
    ASSERT_NE(nullptr, edit);
    SetForegroundWindow(edit);
    SetFocus(edit);
    ASSERT_TRUE(SetSip(true));
    ASSERT_TRUE(WaitFor(PanelUp));
    // Shift, h, i, space, o, k, backspace: "Hi o".
    const POINT keys[] = {KeyCentre(3, 0, 2), KeyCentre(1, 5), KeyCentre(0, 7), KeyCentre(3, 2, 6),
                          KeyCentre(0, 8),    KeyCentre(1, 7), KeyCentre(1, 9)};
    for (const POINT &k : keys) {
        wt::RealTap(k.x, k.y);
        // The edit control lives on this thread, so it gets the typed key while messages are
        // pumped here.
        wt::Pump(30);
    }
    EXPECT_TRUE(WaitFor([&] { return wt::WindowText(edit) == L"Hi o"; }))
        << std::string(wt::WindowText(edit).begin(), wt::WindowText(edit).end());
    // Tapping the panel must not take the focus from the control being typed into.
    EXPECT_EQ(edit, GetFocus());
    DestroyWindow(host);
}

// A 24-bit picture of one colour, bottom-up, as a BMP file's bytes.
std::string SolidBmp(int width, int height, BYTE r, BYTE g, BYTE b) {
    int row = (width * 3 + 3) & ~3;
    std::string bytes(54 + row * height, '\0');
    auto put32 = [&](size_t at, DWORD v) {
        for (int i = 0; i < 4; i++)
            bytes[at + i] = (char)((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, (DWORD)bytes.size());
    put32(10, 54);
    put32(14, 40);
    put32(18, (DWORD)width);
    put32(22, (DWORD)height);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            size_t at = 54 + (size_t)y * row + (size_t)x * 3;
            bytes[at] = (char)b;
            bytes[at + 1] = (char)g;
            bytes[at + 2] = (char)r;
        }
    return bytes;
}

bool NearColour(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) < 24 && abs(GetGValue(a) - GetGValue(b)) < 24 &&
           abs(GetBValue(a) - GetBValue(b)) < 24;
}

LRESULT CALLBACK RedProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

// A full-screen program window painted red, of this test program.
HWND FullScreenRed(const wchar_t *title) {
    static bool registered;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RedProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.hbrBackground = CreateSolidBrush(RGB(255, 0, 0));
        wc.lpszClassName = L"WrenTestRed";
        registered = RegisterClassW(&wc) != 0;
    }
    return CreateWindowExW(0, L"WrenTestRed", title, WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, NULL,
                           NULL, GetModuleHandleW(NULL), NULL);
}

// Where the bar sits, the screen shows the bar (its face), not the program in front.
bool BarShown() {
    return NearColour(wt::ScreenPixel(120, 12), GetSysColor(COLOR_BTNFACE));
}

// The pixels of a part of the screen, or of the same part drawn by draw() in the screen's own
// colours, read the same way.
std::vector<DWORD> Pixels(const RECT &r, void (*draw)(HDC, const RECT &, const wchar_t *),
                          const wchar_t *text) {
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(NULL);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (draw) {
        RECT all = {0, 0, w, h};
        draw(dc, all, text);
    } else {
        BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    }
    SelectObject(dc, old);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels((size_t)(w * h));
    GetDIBits(dc, bitmap, 0, (UINT)h, pixels.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(NULL, screen);
    for (DWORD &p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// A title as the bar draws it: the face, then the text in the bar's font, left and centred.
void DrawTitle(HDC dc, const RECT &all, const wchar_t *text) {
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r = all;
    DrawTextW(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, font);
}

// The bar's title place (right of the Start button, clear of the clock) shows the title.
bool BarTitleShows(const wchar_t *title) {
    const RECT r = {48, 0, 150, 25};
    return Pixels(r, nullptr, nullptr) == Pixels(r, DrawTitle, title);
}

// A picture for the viewer, and the shell's settings record the viewer starts only with (all
// options off).
bool WritePicture() {
    const std::string settings(132, '\0');
    return wt::WriteFileBytes(L"\\My Documents\\icon.bmp", SolidBmp(32, 32, 0, 0, 255)) &&
           wt::RegWriteBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"riRegInfo",
                             REG_BINARY, settings.data(), (DWORD)settings.size());
}

// The picture viewer hides the bar while it shows a picture and shows it again when it
// closes; from then on the bar is still in front of every program brought forward.
TEST_F(TaskBar, StaysInFrontAfterThePictureViewerHidAndShowedIt) {
    ASSERT_TRUE(WritePicture());
    StartBar();
    wt::Program explorer;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Explorer.exe"), L"", &explorer));
    HWND files = wt::WaitForWindow(L"MrlExplorer", L"Wren Explorer");
    ASSERT_NE(nullptr, files);
    RECT r;
    GetWindowRect(files, &r);
    printf("explorer %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    ASSERT_TRUE(wt::RealTapOn(files, 120, 200));
    ASSERT_TRUE(WaitFor(BarShown));
    wt::Program pictor;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\icon.bmp", &pictor));
    HWND view = wt::WaitForWindow(NULL, L"icon.bmp");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }));
    // The viewer closes on a tap in its top-right corner, where the bar's panel button is.
    ASSERT_TRUE(wt::RealTapOn(view, 237, 2));
    ASSERT_TRUE(wt::WaitWindowGone(view));
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; }));
    // A tap on the program brings it forward; the bar is over it.
    wt::Pump(500);
    wt::RealTap(120, 200);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == files; }));
    wt::Pump(1500);
    EXPECT_TRUE(BarShown()) << std::hex << wt::ScreenPixel(120, 12);
    // Its title is the program's again, not the picture's.
    EXPECT_TRUE(WaitFor([] { return BarTitleShows(L"Wren Explorer"); }));
    // And it stays so: a while later the screen still shows it there.
    wt::Pump(3000);
    EXPECT_TRUE(WaitFor([] { return BarShown() && BarTitleShows(L"Wren Explorer"); }))
        << std::hex << wt::ScreenPixel(120, 12);
    wt::Screenshot(L"C:\\barafterpictor.bmp");
    // Explorer hides the input-panel button while it is active, as the viewer did; a program
    // that leaves it alone, brought forward, has it back.
    HWND plain = FullScreenRed(L"Plain");
    ASSERT_NE(nullptr, plain);
    SetForegroundWindow(plain);
    EXPECT_TRUE(WaitFor([] {
        HWND button = FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON");
        return button && IsWindowVisible(button);
    }));
    DestroyWindow(plain);
    pictor.Kill();
    explorer.Kill();
}

// One phrase record of the phrase inserter's file: parent 0, no folder, the length, the title
// and the text in UTF-16 with their ends, and one zero unit more.
std::string PhraseRecord(const std::wstring &title, const std::wstring &text) {
    std::wstring units = title + L'\0' + text + L'\0' + L'\0';
    size_t length = 4 + units.size() * 2;
    std::string r;
    r += '\0';
    r += '\0';
    r += (char)(length & 0xFF);
    r += (char)(length >> 8);
    for (wchar_t u : units) {
        r += (char)(u & 0xFF);
        r += (char)(u >> 8);
    }
    return r;
}

// Started from the Start menu, the phrase inserter types into the program that was in front
// before the menu opened: the bar gives the activation back when its menu closes.
TEST_F(TaskBar, PhraseInserterFromTheStartMenuTypesIntoTheProgramInFront) {
    EmptyStartMenu();
    ASSERT_TRUE(WriteShortcutQuoted(L"\\Windows\\Start Menu\\Snippet.lnk",
                                    wt::SuitePath(L"Snippet.exe").c_str(), NULL));
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Phrases.phr"), PhraseRecord(L"Hi", L"hello")));
    StartBar();
    wt::Program writer;
    ASSERT_TRUE(wt::Start(L"C:\\windows\\typeprobe.exe", L"", &writer));
    HWND probe = wt::WaitForWindow(L"SnippetTypeProbe", L"Type Probe");
    ASSERT_NE(nullptr, probe);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == probe && GetDlgItem(probe, 100); }));
    TapStart();
    ASSERT_TRUE(WaitFor([] { return VisibleMenu() != nullptr; }));
    RECT m;
    GetWindowRect(VisibleMenu(), &m);
    wt::RealTap(m.left + 20, (m.top + m.bottom) / 2);
    HWND snippet = wt::WaitForWindow(L"WBPhrase", L"Snippet");
    ASSERT_NE(nullptr, snippet);
    // The window is shown once its list is made and filled.
    HWND list = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        list = GetDlgItem(snippet, 1001);
        return IsWindowVisible(snippet) && list && SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1;
    }));
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == probe; }))
        << "foreground " << GetForegroundWindow();
    RECT r = {};
    r.left = LVIR_LABEL;
    {
        wt::RemoteBuffer remote(list, sizeof(r));
        remote.Write(&r, sizeof(r));
        SendMessageW(list, LVM_GETITEMRECT, 0, (LPARAM)remote.address);
        remote.Read(&r, sizeof(r));
    }
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &at);
    ASSERT_TRUE(WaitFor([&] {
        HWND shown = WindowFromPoint(at);
        return shown == list || IsChild(list, shown);
    }));
    wt::RealTap(at.x, at.y);
    HWND edit = GetDlgItem(probe, 100);
    EXPECT_TRUE(WaitFor([&] { return wt::WindowText(edit) == L"hello"; }, 10000))
        << std::string(wt::WindowText(edit).begin(), wt::WindowText(edit).end());
    writer.Kill();
}

// The rectangle lies in the band the raised panel and the bar leave free.
bool InVisibleBand(HWND control) {
    RECT r;
    return GetWindowRect(control, &r) && r.top >= 26 && r.bottom <= 240;
}

// The Browse dialog's name box raises the panel when tapped; the dialog then moves up, so that
// the name box being typed in and the buttons are not under the panel (where a tap meant for
// OK would type a letter); with the panel lowered, the dialog is back where it was.
TEST_F(TaskBar, RaisedPanelLeavesTheDialogsFieldAndButtonsInSight) {
    CreateDirectoryW(L"C:\\T", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\T\\a.txt", "a"));
    StartBar();
    wt::Program host;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"BrowseHost.exe"), L"\\T\\|Pick Something|||", &host));
    HWND dialog = wt::WaitForWindow(L"#32770", L"Pick Something", 30000);
    ASSERT_NE(nullptr, dialog);
    HWND name = GetDlgItem(dialog, 2229), ok = GetDlgItem(dialog, 1606),
         cancel = GetDlgItem(dialog, 1607);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(dialog) && name && ok; }, 10000));
    RECT before, field;
    GetWindowRect(dialog, &before);
    GetWindowRect(name, &field);
    ASSERT_GT(field.bottom, 240) << "the name box would not be covered";
    ASSERT_TRUE(
        wt::RealTapOn(name, (field.left + field.right) / 2, (field.top + field.bottom) / 2));
    // The name box raises the panel as it takes the focus.
    ASSERT_TRUE(WaitFor(PanelUp));
    EXPECT_TRUE(
        WaitFor([&] { return InVisibleBand(name) && InVisibleBand(ok) && InVisibleBand(cancel); }));
    // The dialog went up under the bar, which is still in front of it and names it.
    EXPECT_TRUE(BarShown()) << std::hex << wt::ScreenPixel(120, 12);
    EXPECT_TRUE(WaitFor([] { return BarTitleShows(L"Pick Something"); }));
    wt::Screenshot(L"C:\\browsesip.bmp");
    // A key of the panel types into the name box, which kept the focus.
    POINT q = KeyCentre(0, 0);
    wt::RealTap(q.x, q.y);
    EXPECT_TRUE(WaitFor([&] { return wt::WindowText(name).find(L'q') != std::wstring::npos; }))
        << std::string(wt::WindowText(name).begin(), wt::WindowText(name).end());
    ASSERT_TRUE(SetSip(false));
    ASSERT_TRUE(WaitFor([] { return !PanelUp(); }));
    EXPECT_TRUE(WaitFor([&] {
        RECT now;
        GetWindowRect(dialog, &now);
        return EqualRect(&now, &before) != 0;
    }));
    host.Kill();
}

// The desktop's properties open on their Shortcuts page, which raises the panel: the sheet
// moves so that the field with the focus and the sheet's buttons are not under it.
TEST_F(TaskBar, RaisedPanelLeavesThePropertySheetsFieldAndButtonsInSight) {
    // The applet opens with the shell's settings record (first page, all options off).
    const std::string settings(132, '\0');
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"riRegInfo",
                                  REG_BINARY, settings.data(), (DWORD)settings.size()));
    StartBar();
    wt::Program host;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\CtlPnl.exe", L"marlin.cpl", &host));
    HWND sheet = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            sheet = FindWindowW(NULL, L"Marlin Properties");
            return sheet && IsWindowVisible(sheet) && GetDlgItem(sheet, IDOK);
        },
        20000));
    ASSERT_TRUE(WaitFor(PanelUp));
    HWND ok = GetDlgItem(sheet, IDOK), cancel = GetDlgItem(sheet, IDCANCEL);
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND focus = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        focus = GetGUIThreadInfo(GetWindowThreadProcessId(sheet, NULL), &info) ? info.hwndFocus
                                                                               : nullptr;
        return focus && InVisibleBand(focus) && InVisibleBand(ok) && InVisibleBand(cancel);
    }));
    wt::Screenshot(L"C:\\sheetsip.bmp");
    // Lowered, the sheet and its buttons are back where they were.
    RECT okShown;
    GetWindowRect(ok, &okShown);
    ASSERT_TRUE(SetSip(false));
    EXPECT_TRUE(WaitFor([&] {
        RECT now;
        GetWindowRect(ok, &now);
        return now.bottom > 240 && now.bottom != okShown.bottom;
    }));
    host.Kill();
}

// The themes page's name box raises the panel when tapped: the sheet moves so that the name
// box and the sheet's buttons are not under it.
TEST_F(TaskBar, RaisedPanelLeavesTheThemesNameBoxInSight) {
    ShellSettings settings = {};
    settings.viewerFlags = 0xFE00;
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"riRegInfo",
                                  REG_BINARY, &settings, sizeof(settings)));
    StartBar();
    wt::Program host;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\CtlPnl.exe", L"themes.cpl", &host));
    HWND sheet = nullptr, name = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            sheet = FindWindowW(L"#32770", L"Themes Properties");
            HWND page = sheet ? (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0) : nullptr;
            name = page ? GetDlgItem(page, 2234) : nullptr;
            return sheet && IsWindowVisible(sheet) && name && IsWindowVisible(name);
        },
        20000));
    RECT field;
    GetWindowRect(name, &field);
    ASSERT_GT(field.bottom, 240) << "the name box would not be covered";
    HWND edit = FindWindowExW(name, NULL, L"Edit", NULL);
    HWND target = edit ? edit : name;
    RECT e;
    GetWindowRect(target, &e);
    ASSERT_TRUE(wt::RealTapOn(target, (e.left + e.right) / 2, (e.top + e.bottom) / 2));
    ASSERT_TRUE(WaitFor(PanelUp));
    HWND ok = GetDlgItem(sheet, IDOK), cancel = GetDlgItem(sheet, IDCANCEL);
    EXPECT_TRUE(
        WaitFor([&] { return InVisibleBand(name) && InVisibleBand(ok) && InVisibleBand(cancel); }));
    wt::Screenshot(L"C:\\themessip.bmp");
    ASSERT_TRUE(SetSip(false));
    host.Kill();
}

} // namespace

namespace {

LRESULT CALLBACK HungProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(w, m, wp, lp);
}

// A program window in front whose thread stops answering: it makes its window, brings it
// forward, says so and then waits for release without handling a message.
struct HungWindow {
    HANDLE shown = CreateEventW(NULL, TRUE, FALSE, NULL);
    HANDLE release = CreateEventW(NULL, TRUE, FALSE, NULL);
    HANDLE thread = nullptr;
    HWND hwnd = nullptr;
    const wchar_t *cls = L"WrenTestHung";
    static DWORD WINAPI Run(void *self) {
        HungWindow *h = (HungWindow *)self;
        bool dialog = lstrcmpW(h->cls, L"#32770") == 0;
        if (!dialog) {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = HungProc;
            wc.hInstance = GetModuleHandleW(NULL);
            wc.lpszClassName = h->cls;
            RegisterClassW(&wc);
        }
        h->hwnd = CreateWindowExW(0, h->cls, L"Hung", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, NULL,
                                  NULL, GetModuleHandleW(NULL), NULL);
        // A dialog's OK button where the raised panel lies: the bar would move the dialog.
        if (dialog)
            CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 10, 250,
                            60, 20, h->hwnd, (HMENU)IDOK, GetModuleHandleW(NULL), NULL);
        SetForegroundWindow(h->hwnd);
        MSG msg;
        SetFocus(GetDlgItem(h->hwnd, IDOK));
        for (int i = 0; i < 20 && PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE); i++)
            DispatchMessageW(&msg);
        SetEvent(h->shown);
        WaitForSingleObject(h->release, INFINITE);
        DestroyWindow(h->hwnd);
        return 0;
    }
    bool Start() {
        thread = CreateThread(NULL, 0, Run, this, 0, NULL);
        return WaitForSingleObject(shown, 5000) == WAIT_OBJECT_0 && hwnd;
    }
    ~HungWindow() {
        SetEvent(release);
        if (thread)
            WaitForSingleObject(thread, 5000);
        CloseHandle(thread);
        CloseHandle(shown);
        CloseHandle(release);
    }
};

} // namespace

// A program in front that has stopped answering (as a dialog, with the panel raised, or as a
// plain window) never stops the bar: neither its once-a-second look at the program in front
// nor its Start menu, which hands the activation back to that program, waits on it.
TEST_F(TaskBar, AProgramInFrontThatHangsNeverStopsTheBar) {
    StartBar();
    for (const wchar_t *cls : {L"WrenTestHung", L"#32770"}) {
        SCOPED_TRACE(std::string(cls, cls + lstrlenW(cls)));
        ASSERT_TRUE(SetSip(lstrcmpW(cls, L"#32770") == 0));
        HungWindow hung;
        hung.cls = cls;
        ASSERT_TRUE(hung.Start());
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == hung.hwnd; }));
        // Two of the bar's ticks with the hung program in front; then a program that answers
        // comes forward, and the bar, still at work, names it.
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 2500)
            wt::Pump(100);
        // The Start menu opens over it and closes with Esc; the activation it hands back to the
        // hung program never holds the bar.
        TapStart();
        ASSERT_TRUE(WaitFor([] { return VisibleMenu() != nullptr; }));
        wt::RealKey(VK_ESCAPE);
        EXPECT_TRUE(WaitFor([] { return VisibleMenu() == nullptr; }));
        HWND awake = FullScreenRed(L"Awake");
        ASSERT_NE(nullptr, awake);
        SetForegroundWindow(awake);
        EXPECT_TRUE(WaitFor([] { return BarTitleShows(L"Awake"); }));
        DestroyWindow(awake);
    }
}

// A full-screen viewer that ends without closing (killed, or crashed) while it has the bar
// and the input-panel button hidden leaves neither hidden: the bar shows both again once the
// program that hid them has ended.
TEST_F(TaskBar, AViewerThatEndsWithTheBarHiddenLeavesItShown) {
    ASSERT_TRUE(WritePicture());
    StartBar();
    HWND button = FindWindowW(L"MS_SIPBUTTON", L"MS_SIPBUTTON");
    wt::Program pictor;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Pictor.exe"), L"\\My Documents\\icon.bmp", &pictor));
    HWND view = wt::WaitForWindow(NULL, L"icon.bmp");
    ASSERT_NE(nullptr, view);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window) && !IsWindowVisible(button); }));
    pictor.Kill();
    ASSERT_TRUE(wt::WaitWindowGone(view));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(button) != 0; }));
}

// Trayglyph in a device: its icon's stylus events posted as the notification messages the
// task bar sends, real taps on the icon in the task bar, the hold menu, the settings record's
// bindings, and Exit. The programs it starts are probes that record their start in
// "\launchprobe.txt".
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include <memory>
#include <string>

namespace {

// Starts Trayglyph with chosen bindings in the registry, sends it taps and menu choices, and
// counts in the probe's log which programs it started. A test calls Bind before StartTray, because
// the bindings are read at the start or on request. Icon posts the stylus events directly to
// Trayglyph's window, so most tests need no task bar; those about the icon itself call
// StartTaskBar first. As events are posted and programs start in their own time, results are
// polled for. SettleWithJobtray marks a point behind which nothing earlier is pending, so that a
// count of 0 can be believed.
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
// Sent as wParam of WM_COMMAND, with the mouse message in lParam.
const UINT kIconId = 42001;
// The command of an action is this plus its number, so Exit, action 10, is 48110.
const UINT kFirstAction = 48100;

// How many times the probe ran under the given name.
int Started(const std::string &name) {
    std::string log;
    // Before the first start there may be no log, which counts as no starts.
    if (!wt::ReadFileBytes(L"\\launchprobe.txt", &log))
        return 0;
    int n = 0;
    // The folder in front and the bar behind pin down the whole name, so a longer name that
    // contains this one is not counted.
    std::string needle = "\\TrayProbe\\" + name + "|";
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1))
        n++;
    return n;
}

int StartedInAll() {
    return Started("Marlin.exe") + Started("Jobtray.exe") + Started("Snippet.exe");
}

// Looks every 50 ms, about 200 times by default. More starts than asked for also satisfy it, so a
// test that wants an exact number has to compare it afterwards.
bool WaitStarted(const std::string &name, int count, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (Started(name) >= count)
            return true;
        wt::Pump(50);
    }
    return false;
}

// #32768 is the system's window class for popup menus. The search covers the windows of other
// programs too, which is needed because the menu belongs to Trayglyph.
HWND VisibleMenu() {
    HWND menu = FindWindowW(L"#32768", NULL);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

HWND WaitMenu(DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (HWND menu = VisibleMenu())
            return menu;
        wt::Pump(50);
    }
    return nullptr;
}

// A real tap on a window that takes no activation (a popup menu, the task bar): it is not
// brought forward, the tap waits until the point shows it.
bool Shows(HWND window, POINT p) {
    HWND shown = WindowFromPoint(p);
    return shown && (shown == window || IsChild(window, shown));
}

bool TapWhereShown(HWND window, POINT p) {
    if (!wt::WaitUntil([&] { return Shows(window, p); }))
        return false;
    wt::RealTap(p.x, p.y);
    return true;
}

// The same for a window that may still move (the bar lays its icons out as they come): its
// centre is taken anew until the point there shows it.
bool TapCentreWhereShown(HWND window) {
    POINT p = {};
    if (!wt::WaitUntil([&] {
            RECT r;
            if (!GetWindowRect(window, &r))
                return false;
            p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            return Shows(window, p);
        }))
        return false;
    wt::RealTap(p.x, p.y);
    return true;
}

// The icon is a child window of the task bar, so without a bar there is none to find.
HWND FindTrayIcon() {
    HWND bar = FindWindowW(L"HHTaskBar", NULL);
    return bar ? FindWindowExW(bar, NULL, L"WrenTrayIcon", NULL) : nullptr;
}

HWND WaitTrayIcon(DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        if (HWND icon = FindTrayIcon())
            return icon;
        wt::Pump(50);
    }
    return nullptr;
}

class TrayDevice : public ::testing::Test {
  protected:
    // Held by pointer because some tests start Trayglyph several times and need a new Program for
    // each run.
    std::unique_ptr<wt::Program> tray;
    wt::Program bar;
    HWND window = nullptr;

    // Points the suite's program path at the probes' folder, so an action starts a probe under the
    // program's name.
    void SetUp() override {
        ASSERT_TRUE(
            wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExePath", L"\\TrayProbe\\"));
    }
    // The pointer is still empty when a test failed before StartTray.
    void TearDown() override {
        if (tray)
            tray->Kill();
        bar.Kill();
    }

    // Writes a whole settings record with zeros in all other fields. switches goes to the word
    // whose bit 0x0100 turns the hold timer off. A running Trayglyph has to be told to read the
    // record again.
    void Bind(uint16_t word, uint16_t switches = 0) {
        ShellSettings s = {};
        s.trayActions = word;
        s.gestures[3] = switches;
        ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s,
                                      sizeof(s)));
    }

    void StartTaskBar() {
        ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
        ASSERT_NE(nullptr, wt::WaitForWindow(L"HHTaskBar", NULL));
    }

    // The window is looked up by class and title, so an earlier run must have ended first or its
    // window could be the one found. The loops below therefore choose Exit and wait before the
    // next start.
    void StartTray() {
        tray.reset(new wt::Program());
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Trayglyph.exe"), L"", tray.get()));
        window = wt::WaitForWindow(L"MrlTrayglyph", L"Wren Trayglyph");
        ASSERT_NE(nullptr, window);
    }

    // Posted messages keep their order in the window's queue, so taps and choices are handled in
    // the order a test makes them.
    void Icon(UINT mouseMessage) { PostMessageW(window, WM_COMMAND, kIconId, mouseMessage); }
    void Choose(int action) { PostMessageW(window, WM_COMMAND, kFirstAction + action, 0); }

    // Lets a pending tap timer run out, then has Jobtray started from the menu: once it has
    // started, everything before the choice has been dealt with.
    void SettleWithJobtray(int before) {
        // Longer than the 500 ms wait for a hold or a second tap, so a timer still running ends
        // within it. before is the number of Jobtray starts expected up to now.
        wt::Pump(800);
        Choose(2);
        ASSERT_TRUE(WaitStarted("Jobtray.exe", before + 1));
    }
};

// The word is 0x8072: single tap 2, double tap 7, which is disabled. With no second tap to wait
// for, TrayOnUp gives the action and stops the timer.
TEST_F(TrayDevice, SingleTapActsOnLiftWhenDoubleTapIsDisabled) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    Icon(WM_LBUTTONUP);
    ASSERT_TRUE(WaitStarted("Jobtray.exe", 1));
    SettleWithJobtray(1);
    // One start from the tap and one from settling. A third would mean that the timer had acted as
    // well.
    EXPECT_EQ(2, StartedInAll());
}

// The lift clears pressed and asks for nothing, as the double tap is bound to action 0. When the
// timer ends with the stylus up, TrayOnTimer gives the single action.
TEST_F(TrayDevice, SingleTapActsWhenTheDoubleTapWaitEnds) {
    Bind(0x8000 | 6 | (0 << 4));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    Icon(WM_LBUTTONUP);
    ASSERT_TRUE(WaitStarted("Snippet.exe", 1));
    SettleWithJobtray(0);
    EXPECT_EQ(0, Started("Marlin.exe"));
    EXPECT_EQ(1, Started("Snippet.exe"));
}

// The second press arrives as a double-click message, which gives the double action and stops the
// timer of the first press. The last lift asks for nothing.
TEST_F(TrayDevice, DoubleTapPerformsOnlyTheDoubleAction) {
    Bind(0x8000 | 0 | (6 << 4));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    Icon(WM_LBUTTONUP);
    Icon(WM_LBUTTONDBLCLK);
    Icon(WM_LBUTTONUP);
    ASSERT_TRUE(WaitStarted("Snippet.exe", 1));
    SettleWithJobtray(0);
    // Marlin is the single action, so a start here would mean that the first tap had counted on
    // its own.
    EXPECT_EQ(0, Started("Marlin.exe"));
    EXPECT_EQ(1, Started("Snippet.exe"));
}

TEST_F(TrayDevice, HoldOpensTheMenuOfAllActions) {
    Bind(0x8000 | 2 | (6 << 4));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    HWND menu = WaitMenu();
    ASSERT_NE(nullptr, menu);
    RECT r;
    GetWindowRect(menu, &r);
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(320, r.bottom);
    wt::Screenshot(L"C:\\traymenu.bmp");
    // Ten entries (all but "Disabled"), the first one "Marlin".
    int rows = 10, rowHeight = (r.bottom - r.top) / rows;
    EXPECT_GT(rowHeight, 10);
    ASSERT_TRUE(TapWhereShown(menu, {r.left + 20, r.top + rowHeight / 2}));
    ASSERT_TRUE(WaitStarted("Marlin.exe", 1));
    // The lift that ends the hold does not act as well.
    Icon(WM_LBUTTONUP);
    SettleWithJobtray(0);
    EXPECT_EQ(0, Started("Snippet.exe"));
    EXPECT_EQ(1, Started("Marlin.exe"));
}

TEST_F(TrayDevice, TapAwayFromTheMenuClosesIt) {
    Bind(0x8000 | 2 | (6 << 4));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    HWND menu = WaitMenu();
    ASSERT_NE(nullptr, menu);
    wt::RealTap(20, 100);
    for (int i = 0; i < 200 && VisibleMenu(); i++)
        wt::Pump(50);
    EXPECT_EQ(nullptr, VisibleMenu());
    EXPECT_EQ(0, StartedInAll());
}

// The hidden window takes the front only while its menu is open: closed without a choice,
// the program that was in front is active again.
TEST_F(TrayDevice, ProgramInFrontIsActiveAgainAfterTheMenu) {
    Bind(0x8000 | 2 | (6 << 4));
    StartTray();
    HWND program = CreateWindowExW(0, L"Static", L"Front Probe", WS_POPUP | WS_VISIBLE, 0, 40, 240,
                                   60, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, program);
    SetForegroundWindow(program);
    ASSERT_EQ(program, GetForegroundWindow());
    Icon(WM_LBUTTONDOWN);
    ASSERT_NE(nullptr, WaitMenu());
    ASSERT_EQ(window, GetForegroundWindow());
    wt::RealKey(VK_ESCAPE);
    for (int i = 0; i < 200 && GetForegroundWindow() != program; i++)
        wt::Pump(50);
    EXPECT_EQ(program, GetForegroundWindow());
    EXPECT_EQ(nullptr, VisibleMenu());
    EXPECT_EQ(0, StartedInAll());
    DestroyWindow(program);
}

// The lift gives an action when the double tap is disabled; with a double action bound, a tap
// without a timer leads to nothing. That is why the two rows expect 0 and 1 starts.
TEST_F(TrayDevice, HoldSwitchOpensNoMenu) {
    const struct {
        int twice;
        int jobtrayOnLift;
    } cases[] = {{6, 0}, {7, 1}};
    for (const auto &c : cases) {
        Bind((uint16_t)(0x8000 | 2 | (c.twice << 4)), 0x0100);
        StartTray();
        // The log keeps the starts of earlier rounds, so counts are taken relative to this one. If
        // it begins empty, the second round starts at 1, the lift makes it 2 and settling makes it
        // 3.
        int before = Started("Jobtray.exe");
        Icon(WM_LBUTTONDOWN);
        wt::Pump(800);
        EXPECT_EQ(nullptr, VisibleMenu()) << "double " << c.twice;
        Icon(WM_LBUTTONUP);
        SettleWithJobtray(before + c.jobtrayOnLift);
        EXPECT_EQ(before + c.jobtrayOnLift + 1, Started("Jobtray.exe")) << "double " << c.twice;
        // Exit ends this run, and the wait makes sure its window is gone before the next StartTray
        // looks for one.
        Choose(10);
        EXPECT_EQ(0u, tray->Wait());
    }
}

// The word is 0x0084 without bit 15. Its low six bits have bit 2 set, for action 2, and the next
// six have bit 1 set, for action 1. As the double tap is bound, the start comes when the timer
// ends.
TEST_F(TrayDevice, OlderBindingFormNamesActionsByBit) {
    // Bit 2 of the low six: Jobtray on a single tap; bit 1 of the next six: Next Task.
    Bind(0x0004 | (0x02 << 6));
    StartTray();
    Icon(WM_LBUTTONDOWN);
    Icon(WM_LBUTTONUP);
    ASSERT_TRUE(WaitStarted("Jobtray.exe", 1));
}

TEST_F(TrayDevice, BindingsWithoutAnActionDoNothing) {
    // The single taps are 7, 11 and 15 in the current form. The last two words are in the older
    // form with none of the twelve binding bits set, as 0x7000 lies above them.
    const uint16_t words[] = {0x8000 | 7 | (0 << 4), 0x8000 | 11 | (0 << 4), 0x8000 | 15 | (7 << 4),
                              0x0000, 0x7000};
    for (uint16_t word : words) {
        Bind(word);
        StartTray();
        int before = Started("Jobtray.exe");
        Icon(WM_LBUTTONDOWN);
        Icon(WM_LBUTTONUP);
        SettleWithJobtray(before);
        // The one new start is Jobtray from settling. Comparing it with the sum of all three
        // programs shows that the tap started none of them.
        EXPECT_EQ(before + 1, StartedInAll()) << std::hex << word;
        Choose(10);
        EXPECT_EQ(0u, tray->Wait());
    }
}

TEST_F(TrayDevice, SettingsAreReadAgainOnRequest) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTray();
    Bind(0x8000 | 6 | (7 << 4));
    // This command makes Trayglyph read the record again. It is posted ahead of the taps, so they
    // already meet the new binding, Snippet in place of Jobtray.
    PostMessageW(window, WM_COMMAND, 43015, 0);
    Icon(WM_LBUTTONDOWN);
    Icon(WM_LBUTTONUP);
    ASSERT_TRUE(WaitStarted("Snippet.exe", 1));
    EXPECT_EQ(0, Started("Jobtray.exe"));
}

TEST_F(TrayDevice, IconInTheTaskBarAnswersARealTap) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTaskBar();
    StartTray();
    HWND icon = WaitTrayIcon();
    ASSERT_NE(nullptr, icon);
    RECT r;
    GetWindowRect(icon, &r);
    EXPECT_EQ(0, r.top);
    wt::Screenshot(L"C:\\trayicon.bmp");
    ASSERT_TRUE(TapCentreWhereShown(icon));
    ASSERT_TRUE(WaitStarted("Jobtray.exe", 1));
}

// The stylus at a screen point through the input queue, as the button goes down or up.
void StylusAt(POINT p, DWORD button) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dx = p.x * 65535 / (w - 1);
    in.mi.dy = p.y * 65535 / (h - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    SendInput(1, &in, sizeof(in));
}

// Held on the icon in the task bar, the menu opens; it goes as menus go, by a tap away from
// it or by Esc, and the program that was in front has the activation again.
TEST_F(TrayDevice, MenuHeldOpenFromTheTaskBarClosesAsMenusDo) {
    const struct {
        const char *how;
        bool escape;
    } cases[] = {{"tap away", false}, {"escape", true}};
    Bind(0x8000 | 2 | (6 << 4));
    StartTaskBar();
    StartTray();
    HWND icon = WaitTrayIcon();
    ASSERT_NE(nullptr, icon);
    HWND program = CreateWindowExW(0, L"Static", L"Front Probe", WS_POPUP | WS_VISIBLE, 0, 40, 240,
                                   160, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, program);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        SetForegroundWindow(program);
        ASSERT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == program; }));
        POINT at = {};
        ASSERT_TRUE(wt::WaitUntil([&] {
            RECT r;
            GetWindowRect(icon, &r);
            at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            return Shows(icon, at);
        }));
        StylusAt(at, 0);
        StylusAt(at, MOUSEEVENTF_LEFTDOWN);
        HWND menu = WaitMenu();
        StylusAt(at, MOUSEEVENTF_LEFTUP);
        ASSERT_NE(nullptr, menu);
        wt::Pump(200);
        if (c.escape)
            wt::RealKey(VK_ESCAPE);
        else
            wt::RealTap(20, 100);
        EXPECT_TRUE(wt::WaitUntil([] { return VisibleMenu() == nullptr; }, 5000));
        EXPECT_TRUE(wt::WaitUntil([&] { return GetForegroundWindow() == program; }, 5000));
        // Nothing was chosen.
        EXPECT_EQ(0, StartedInAll());
        if (VisibleMenu())
            wt::RealKey(VK_ESCAPE);
    }
    DestroyWindow(program);
}

TEST_F(TrayDevice, ExitRemovesTheIcon) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTaskBar();
    StartTray();
    ASSERT_NE(nullptr, WaitTrayIcon());
    Choose(10);
    EXPECT_EQ(0u, tray->Wait());
    for (int i = 0; i < 200 && FindTrayIcon(); i++)
        wt::Pump(50);
    EXPECT_EQ(nullptr, FindTrayIcon());
    EXPECT_EQ(nullptr, FindWindowW(L"MrlTrayglyph", L"Wren Trayglyph"));
}

TEST_F(TrayDevice, CaptureNowAndAfterTheDelay) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTray();
    Choose(3);
    for (int i = 0; i < 200 && !wt::FileExists(L"\\Capt0000.bmp"); i++)
        wt::Pump(50);
    EXPECT_TRUE(wt::FileExists(L"\\Capt0000.bmp"));
    Choose(4);
    // The delayed capture is not there as soon as the choice was dealt with.
    SendMessageW(window, WM_NULL, 0, 0);
    EXPECT_FALSE(wt::FileExists(L"\\Capt0001.bmp"));
    for (int i = 0; i < 200 && !wt::FileExists(L"\\Capt0001.bmp"); i++)
        wt::Pump(50);
    EXPECT_TRUE(wt::FileExists(L"\\Capt0001.bmp"));
}

// Sys Info and Wren Props open their applets through the control-panel host: the applet's
// own window when it is on the device, else the host's page that names the missing applet.
// The host finds the applets' libraries in the real installation folder.
TEST_F(TrayDevice, AppletActionsOpenTheControlPanelHost) {
    const struct {
        int action;
        const wchar_t *applet;
        const wchar_t *title;
    } cases[] = {{8, L"wrensi.cpl", L"System Information"},
                 {9, L"marlin.cpl", L"Marlin Properties"}};
    Bind(0x8000 | 2 | (7 << 4));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExePath", wt::SuitePath(L"").c_str()));
    StartTray();
    for (const auto &c : cases) {
        std::wstring path = std::wstring(L"C:\\Windows\\") + c.applet;
        Choose(c.action);
        HWND page = nullptr;
        if (wt::FileExists(path)) {
            for (int i = 0; i < 200 && !page; i++) {
                HWND w = FindWindowW(NULL, c.title);
                if (w && IsWindowVisible(w))
                    page = w;
                else
                    wt::Pump(50);
            }
            ASSERT_NE(nullptr, page) << c.action;
        } else {
            page = wt::WaitForWindow(L"Dialog", L"Control Panel");
            ASSERT_NE(nullptr, page) << c.action;
            std::wstring text;
            for (int i = 0; i < 200 && text.find(c.applet) == std::wstring::npos; i++) {
                text = wt::WindowText(GetDlgItem(page, 101));
                wt::Pump(50);
            }
            EXPECT_NE(std::wstring::npos, text.find(c.applet)) << c.action;
        }
        PostMessageW(page, WM_CLOSE, 0, 0);
        ASSERT_TRUE(wt::WaitWindowGone(page)) << c.action;
    }
}

// Close Task closes the program in front; Next Task brings the next one forward.
TEST_F(TrayDevice, TaskActionsWorkOnTheProgramInFront) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTray();
    wt::Program clock;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Dialwatch.exe"), L"", &clock));
    HWND shown = nullptr;
    // The window can exist before it is shown, so the loop waits for it to be visible as well, for
    // about ten seconds at most.
    for (int i = 0; i < 200 && !shown; i++) {
        HWND w = wt::FindProcessWindow(clock.pi.dwProcessId, nullptr, L"Clock / Calendar");
        if (w && IsWindowVisible(w))
            shown = w;
        else
            wt::Pump(50);
    }
    ASSERT_NE(nullptr, shown);
    // Action 5 is aimed at the program in front, here the clock just started, which has to end by
    // itself with code 0.
    Choose(5);
    EXPECT_EQ(0u, clock.Wait());
}

TEST_F(TrayDevice, SecondStartLeavesOneIcon) {
    Bind(0x8000 | 2 | (7 << 4));
    StartTaskBar();
    StartTray();
    ASSERT_NE(nullptr, WaitTrayIcon());
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Trayglyph.exe"), L"", &second));
    // The second start has to end by itself, while the first goes on running.
    EXPECT_EQ(0u, second.Wait());
    HWND bar = FindWindowW(L"HHTaskBar", NULL);
    HWND first = FindWindowExW(bar, NULL, L"WrenTrayIcon", NULL);
    // Searches among the bar's children behind the first icon. The icon was found above, which
    // matters because a null handle here would start the search from the beginning.
    EXPECT_EQ(nullptr, FindWindowExW(bar, first, L"WrenTrayIcon", NULL));
}

} // namespace

// Jobtray in a device with stand-in tasks: its gauges, its size and place, taps on task
// lines in both modes, closing on deactivation, Close all and the Capture button.
#include "taskfixture.h"
#include "../../platform/aygshell/aygshell.h"
#include "ceplatform.h"
#include <commctrl.h>

namespace {

const int kRun = 42002, kCloseTask = 42003, kCapture = 42005, kClose = 42006;

struct TaskBoxProgram {
    wt::Program program;
    HWND box = NULL, list = NULL, toolbar = NULL;
    bool Start() {
        if (!wt::Start(wt::SuitePath(L"Jobtray.exe"), L"", &program))
            return false;
        box = wt::WaitForWindow(L"Dialog", L"Jobtray");
        if (!box || !WaitFor([&] { return IsWindowVisible(box) != 0; }))
            return false;
        // The box has shown itself and taken the front once it waits for input.
        WaitForInputIdle(program.pi.hProcess, 10000);
        list = GetDlgItem(box, 2129);
        toolbar = FindChildOfClass(box, TOOLBARCLASSNAMEW);
        return list && toolbar;
    }
    std::wstring Text() {
        wchar_t text[2048] = {};
        SendMessageW(list, WM_GETTEXT, 2048, (LPARAM)text);
        return text;
    }
    std::wstring Line(int line) {
        std::wstring t = Text();
        size_t at = 0;
        for (int i = 0; i < line && at != std::wstring::npos; i++)
            at = t.find(L"\r\n", at) == std::wstring::npos ? std::wstring::npos
                                                           : t.find(L"\r\n", at) + 2;
        if (at == std::wstring::npos)
            return L"<none>";
        return t.substr(at, t.find(L"\r\n", at) - at);
    }
    int FindLine(const std::wstring &title) {
        for (int i = 0; i < 64; i++) {
            std::wstring l = Line(i);
            if (l == L"<none>")
                return -1;
            if (l == title)
                return i;
        }
        return -1;
    }
    // A real tap on a line, near its left end.
    void TapLine(int line) {
        LRESULT start = SendMessageW(list, EM_LINEINDEX, (WPARAM)line, 0);
        LRESULT next = SendMessageW(list, EM_LINEINDEX, (WPARAM)line + 1, 0);
        LRESULT at = SendMessageW(list, EM_POSFROMCHAR, (WPARAM)start, 0);
        LRESULT below = SendMessageW(list, EM_POSFROMCHAR, (WPARAM)next, 0);
        POINT p = {(short)LOWORD(at) + 2, ((short)HIWORD(at) + (short)HIWORD(below)) / 2};
        ClientToScreen(list, &p);
        wt::RealTap(p.x, p.y);
    }
    RECT Window() {
        RECT r;
        GetWindowRect(box, &r);
        return r;
    }
    RECT Child(int id) {
        RECT r;
        GetWindowRect(GetDlgItem(box, id), &r);
        MapWindowPoints(NULL, box, (POINT *)&r, 2);
        return r;
    }
    bool Ends() { return program.Wait(10000) == 0; }
};

class TaskBox : public ::testing::Test {
  protected:
    void SetUp() override { WriteSettings(TestSettings(0, 0)); }
};

RECT VisibleDesktop() {
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HMODULE ayg = LoadLibraryW(L"aygshell");
    SHSipInfoProc info = ayg ? (SHSipInfoProc)GetProcAddress(ayg, "SHSipInfo") : NULL;
    SIPINFO sip = {};
    sip.cbSize = sizeof(sip);
    if (info && info(SPI_GETSIPINFO, 0, &sip, 0))
        r = sip.rcVisibleDesktop;
    return r;
}

// The device's memory figures (its own, not the host's).
void WriteDeviceMemory(DWORD total, DWORD available) {
    const wchar_t kMemoryKey[] = L"Software\\WrenDevice\\Memory";
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, kMemoryKey, L"TotalPhys", total));
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, kMemoryKey, L"AvailPhys", available));
}

} // namespace

// The battery gauge: 99 minus the share of the rated life used on battery.
TEST_F(TaskBox, BatteryGaugeShowsWhatIsLeftOfTheRatedLife) {
    const unsigned kHour = 3600000u;
    struct {
        uint32_t used;
        int16_t life;
        const wchar_t *text;
        int position;
    } cases[] = {
        {0, 10, L"Bat 99%", 99},
        {5 * kHour, 10, L"Bat 49%", 49},
        {30 * kHour, 10, L"Bat 0%", 0},
        {720000, 100, L"Bat 49%", 49},
        {200000000, 32000, L"Bat 56%", 56},
        {kHour, 0, L"Bat 87%", 87},  // no rated life: 8 hours, one of them used
        {kHour, -3, L"Bat 87%", 87}, // a damaged record reads the same
    };
    for (const auto &c : cases) {
        WriteSettings(TestSettings(0, TEST_SET26_BATTERY, c.life));
        WriteBatteryTimeUsed(c.used);
        TaskBoxProgram tb;
        ASSERT_TRUE(tb.Start()) << c.used << " of " << c.life;
        HWND gauge = GetDlgItem(tb.box, 1064);
        EXPECT_TRUE(IsWindowVisible(gauge));
        EXPECT_EQ(std::wstring(c.text), wt::WindowText(gauge)) << c.used << " of " << c.life;
        HWND bar = GetDlgItem(gauge, 2072);
        ASSERT_TRUE(bar != NULL);
        EXPECT_EQ(c.position, (int)SendMessageW(bar, PBM_GETPOS, 0, 0));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(tb.box, 1065)));
        PostMessageW(tb.box, WM_CLOSE, 0, 0);
        EXPECT_TRUE(tb.Ends());
    }
}

// The memory gauge shows what is left of the device's memory: 99 minus its load.
TEST_F(TaskBox, MemoryGaugeShowsWhatIsLeftOfTheDevicesMemory) {
    WriteSettings(TestSettings(0, TEST_SET26_BATTERY | TEST_SET26_MEMORY, 10));
    const DWORD kMB = 1024 * 1024;
    struct {
        DWORD total, available;
        const wchar_t *text;
        int position;
    } cases[] = {
        {16 * kMB, 4 * kMB, L"Mem 24%", 24},  // 75 % load
        {32 * kMB, 24 * kMB, L"Mem 74%", 74}, // 25 % load
    };
    for (const auto &c : cases) {
        WriteDeviceMemory(c.total, c.available);
        TaskBoxProgram tb;
        ASSERT_TRUE(tb.Start()) << c.total;
        HWND gauge = GetDlgItem(tb.box, 1065);
        EXPECT_TRUE(IsWindowVisible(gauge));
        EXPECT_EQ(std::wstring(c.text), wt::WindowText(gauge));
        EXPECT_EQ(c.position, (int)SendMessageW(GetDlgItem(gauge, 2115), PBM_GETPOS, 0, 0));
        // The battery gauge comes first, the memory gauge below it, the list below both.
        EXPECT_EQ(0, tb.Child(1064).top);
        EXPECT_EQ(13, tb.Child(1065).top);
        EXPECT_EQ(26, tb.Child(2129).top);
        EXPECT_EQ(5, tb.Child(2129).left);
        SaveScreen(L"taskbox_gauges.bmp");
        PostMessageW(tb.box, WM_CLOSE, 0, 0);
        EXPECT_TRUE(tb.Ends());
    }
}

// The box is 150 pixels wide for short titles, at most 240 for long ones, hangs from the top
// right of the visible desktop (or rises from its bottom on older platforms), and its
// gauges add 13 pixels each.
TEST_F(TaskBox, SizeAndPlaceFollowTheTextAndTheGauges) {
    TaskProgram a;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    RECT desktop = VisibleDesktop();
    TaskBoxProgram plain;
    ASSERT_TRUE(plain.Start());
    RECT r = plain.Window();
    EXPECT_EQ(150, r.right - r.left);
    EXPECT_EQ(desktop.right, r.right);
    EXPECT_EQ(desktop.top, r.top);
    EXPECT_EQ(0, plain.Child(2129).top);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(plain.box, 1064)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(plain.box, 1065)));
    RECT client, tools;
    GetClientRect(plain.box, &client);
    GetWindowRect(GetParent(plain.toolbar), &tools);
    MapWindowPoints(NULL, plain.box, (POINT *)&tools, 2);
    EXPECT_EQ(client.right, tools.right);
    EXPECT_EQ(client.bottom, tools.bottom);
    EXPECT_EQ(25, tools.bottom - tools.top);
    SaveScreen(L"taskbox_plain.bmp");
    int plainHeight = r.bottom - r.top;
    PostMessageW(plain.box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(plain.Ends());

    WriteSettings(TestSettings(0, TEST_SET26_BATTERY | TEST_SET26_MEMORY, 10));
    TaskBoxProgram gauges;
    ASSERT_TRUE(gauges.Start());
    r = gauges.Window();
    EXPECT_EQ(plainHeight + 26, r.bottom - r.top);
    PostMessageW(gauges.box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(gauges.Ends());

    TaskProgram wide;
    ASSERT_TRUE(wide.Start(L"title=WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    wt::SetPlatformVersion(L"2.11");
    TaskBoxProgram older;
    ASSERT_TRUE(older.Start());
    r = older.Window();
    EXPECT_EQ(240, r.right - r.left);
    EXPECT_EQ(desktop.right, r.right);
    EXPECT_EQ(desktop.bottom, r.bottom);
    EXPECT_EQ(0, (int)SendMessageW(older.list, EM_GETFIRSTVISIBLELINE, 0, 0));
    int firstX = (short)LOWORD(SendMessageW(older.list, EM_POSFROMCHAR, 0, 0));
    EXPECT_TRUE(firstX >= 0 && firstX < 10) << firstX; // not scrolled sideways
    wt::Pump(300);
    SaveScreen(L"taskbox_older.bmp");
}

// Close Task: a tapped task is closed and its line emptied; the box stays, and a tap on the
// emptied line does nothing.
TEST_F(TaskBox, CloseTaskEmptiesTheLineAndKeepsTheBox) {
    TaskProgram a, b;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    ASSERT_TRUE(b.Start(L"title=Beta"));
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    EXPECT_TRUE(ToolButtonState(tb.toolbar, kRun) & TBSTATE_PRESSED);
    TapAt(ToolButtonRect(tb.toolbar, kCloseTask));
    EXPECT_TRUE(
        WaitFor([&] { return (ToolButtonState(tb.toolbar, kCloseTask) & TBSTATE_PRESSED) != 0; }));
    EXPECT_FALSE(ToolButtonState(tb.toolbar, kRun) & TBSTATE_PRESSED);
    int line = tb.FindLine(L"Alpha");
    ASSERT_GE(line, 0) << testing::PrintToString(tb.Text());
    tb.TapLine(line);
    EXPECT_EQ(0u, a.program.Wait());
    EXPECT_TRUE(WaitFor([&] { return tb.Line(line).empty(); }))
        << testing::PrintToString(tb.Text());
    EXPECT_TRUE(tb.program.Running());
    EXPECT_TRUE(IsWindowVisible(tb.box));
    SaveScreen(L"taskbox_closed.bmp");
    tb.TapLine(line);
    wt::Pump(500);
    EXPECT_TRUE(tb.program.Running());
    EXPECT_TRUE(b.program.Running());
    EXPECT_EQ(L"Beta", tb.Line(tb.FindLine(L"Beta")));
}

TEST_F(TaskBox, RunSwitchesToTheTappedTaskAndCloses) {
    TaskProgram a, b;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    ASSERT_TRUE(b.Start(L"title=Beta"));
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    // Lines are the tasks, top first; the shell's window and the box itself are not there.
    EXPECT_EQ(0, tb.FindLine(L"Beta")) << testing::PrintToString(tb.Text());
    EXPECT_EQ(1, tb.FindLine(L"Alpha"));
    tb.TapLine(tb.FindLine(L"Alpha"));
    EXPECT_TRUE(BecomesForeground(a.window));
    EXPECT_TRUE(tb.Ends());
    EXPECT_TRUE(a.program.Running());
}

// Another program taking the front closes the box at once, and the screen under it is
// put back as it was.
TEST_F(TaskBox, ActivationLeavingTheProgramClosesTheBox) {
    TaskProgram a;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    wt::Pump(300);
    COLORREF before[4];
    POINT spots[4] = {{235, 5}, {150, 5}, {235, 40}, {100, 30}};
    for (int i = 0; i < 4; i++)
        before[i] = wt::ScreenPixel(spots[i].x, spots[i].y);
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    EXPECT_TRUE(BecomesForeground(tb.box));
    SetForegroundWindow(a.window);
    EXPECT_TRUE(tb.Ends());
    WaitFor(
        [&] {
            for (int i = 0; i < 4; i++)
                if (before[i] != wt::ScreenPixel(spots[i].x, spots[i].y))
                    return false;
            return true;
        },
        3000);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(before[i], wt::ScreenPixel(spots[i].x, spots[i].y)) << i;
}

// A drag off Close Task asks first; Nuke It! asks every task to close but the platform's
// desktop and handwriting windows, does not wait without end for one that stops answering,
// and closes the box. Cancel closes nothing.
TEST_F(TaskBox, CloseAllAsksThenClosesEveryTaskButTheExcludedOnes) {
    for (bool nuke : {false, true}) {
        TaskProgram a, desktop, jot, hung, b;
        ASSERT_TRUE(a.Start(L"title=Alpha"));
        ASSERT_TRUE(desktop.Start(L"class=DesktopExplorerWindow title=Desktop"));
        ASSERT_TRUE(jot.Start(L"class=JotRecoWndClass1 title=Jot"));
        if (nuke) {
            ASSERT_TRUE(hung.Start(L"hung title=Hung"));
        }
        ASSERT_TRUE(b.Start(L"title=Beta"));
        TaskBoxProgram tb;
        ASSERT_TRUE(tb.Start());
        RECT button = ToolButtonRect(tb.toolbar, kCloseTask);
        POINT from = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        POINT to = {from.x - 60, from.y - 40};
        DragBetween(from, to);
        HWND ask = wt::WaitForWindow(L"Dialog", L"Nuke It?");
        ASSERT_TRUE(ask != NULL) << nuke;
        EXPECT_EQ(L"This will shut down *all* currently running tasks on your PPC!",
                  wt::WindowText(GetDlgItem(ask, 2111)));
        wt::Pump(300);
        if (nuke)
            SaveScreen(L"taskbox_closeall.bmp");
        RECT r;
        GetWindowRect(GetDlgItem(ask, nuke ? 1063 : IDCANCEL), &r);
        TapAt(r);
        EXPECT_TRUE(tb.program.Wait(15000) == 0) << nuke;
        EXPECT_EQ(nuke, a.program.Wait(nuke ? 10000 : 300) == 0) << nuke;
        EXPECT_EQ(nuke, b.program.Wait(nuke ? 10000 : 300) == 0) << nuke;
        EXPECT_TRUE(desktop.program.Running());
        EXPECT_TRUE(jot.program.Running());
        for (TaskProgram *t : {&a, &b, &desktop, &jot, &hung})
            if (t->program.pi.hProcess)
                t->program.Kill();
    }
}

// The Capture button is there only when captures are enabled, with a tip of its own; Close
// keeps "Close".
TEST_F(TaskBox, TheCaptureButtonComesWithItsSetting) {
    for (bool capture : {false, true}) {
        WriteSettings(TestSettings(capture ? TEST_SET8_CAPTURE : 0, 0));
        TaskBoxProgram tb;
        ASSERT_TRUE(tb.Start());
        EXPECT_EQ(capture ? 6 : 5, (int)SendMessageW(tb.toolbar, TB_BUTTONCOUNT, 0, 0));
        EXPECT_EQ(capture ? 4 : -1, (int)SendMessageW(tb.toolbar, TB_COMMANDTOINDEX, kCapture, 0));
        EXPECT_EQ(capture ? 5 : 4, (int)SendMessageW(tb.toolbar, TB_COMMANDTOINDEX, kClose, 0));
        HWND tips = (HWND)SendMessageW(tb.toolbar, TB_GETTOOLTIPS, 0, 0);
        if (!tips) {
            DWORD pid = tb.program.pi.dwProcessId;
            tips = wt::FindProcessWindow(pid, TOOLTIPS_CLASSW, nullptr);
        }
        ASSERT_TRUE(tips != NULL);
        struct {
            int command;
            const wchar_t *tip;
        } expected[] = {{kRun, L"Run"},       {kCloseTask, L"Close Task"}, {42004, L"Marlin"},
                        {42007, L"Explorer"}, {kCapture, L"Capture"},      {kClose, L"Close"}};
        for (const auto &e : expected) {
            if (e.command == kCapture && !capture)
                continue;
            const SIZE_T chars = 80;
            wt::RemoteBuffer remote(tips, sizeof(TOOLINFOW) + chars * sizeof(wchar_t));
            TOOLINFOW ti = {};
            ti.cbSize = sizeof(ti);
            ti.hwnd = tb.toolbar;
            ti.uId = (UINT_PTR)e.command;
            ti.lpszText = (wchar_t *)((char *)remote.address + sizeof(TOOLINFOW));
            remote.Write(&ti, sizeof(ti));
            SendMessageW(tips, TTM_GETTEXTW, chars, (LPARAM)remote.address);
            wchar_t text[80] = {};
            remote.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(TOOLINFOW));
            EXPECT_EQ(std::wstring(e.tip), text) << e.command << " " << capture;
        }
        PostMessageW(tb.box, WM_CLOSE, 0, 0);
        EXPECT_TRUE(tb.Ends());
    }
}

// A second tap while the first is closing a task that does not answer brings no second
// question: one "Nuke It?" is asked, Cancel keeps the task and the box.
TEST_F(TaskBox, ATapWhileATaskIsClosingIsDropped) {
    TaskProgram stubborn;
    ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    TapAt(ToolButtonRect(tb.toolbar, kCloseTask));
    ASSERT_TRUE(
        WaitFor([&] { return (ToolButtonState(tb.toolbar, kCloseTask) & TBSTATE_PRESSED) != 0; }));
    int line = tb.FindLine(L"Stubborn");
    ASSERT_GE(line, 0) << testing::PrintToString(tb.Text());
    tb.TapLine(line);
    tb.TapLine(line);
    DWORD pid = tb.program.pi.dwProcessId;
    HWND ask = NULL;
    ASSERT_TRUE(
        WaitFor([&] { return (ask = wt::FindProcessWindow(pid, L"Dialog", L"Nuke It?")); }, 15000));
    auto questions = [&] {
        int n = 0;
        for (HWND w : wt::TopLevelWindows()) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w) && wt::ClassName(w) == L"Dialog" &&
                wt::WindowText(w) == L"Nuke It?")
                n++;
        }
        return n;
    };
    // A second question would follow the first after the close wait of three seconds.
    EXPECT_FALSE(WaitFor([&] { return questions() > 1; }, 5000));
    RECT r;
    GetWindowRect(GetDlgItem(ask, IDCANCEL), &r);
    TapAt(r);
    ASSERT_TRUE(wt::WaitWindowGone(ask));
    EXPECT_FALSE(WaitFor([&] { return questions() > 0; }, 4000));
    EXPECT_TRUE(stubborn.program.Running());
    EXPECT_TRUE(tb.program.Running());
    stubborn.program.Kill();
}

// While the question about a task that does not close is open, a capture and then Close
// leave the box and the question: only the answer ends the question.
TEST_F(TaskBox, CaptureAndCloseDuringTheQuestionLeaveTheBoxAndTheQuestion) {
    WriteSettings(TestSettings(TEST_SET8_CAPTURE, 0));
    TaskProgram stubborn;
    ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    TapAt(ToolButtonRect(tb.toolbar, kCloseTask));
    ASSERT_TRUE(
        WaitFor([&] { return (ToolButtonState(tb.toolbar, kCloseTask) & TBSTATE_PRESSED) != 0; }));
    int line = tb.FindLine(L"Stubborn");
    ASSERT_GE(line, 0) << testing::PrintToString(tb.Text());
    tb.TapLine(line);
    DWORD pid = tb.program.pi.dwProcessId;
    HWND ask = NULL;
    ASSERT_TRUE(
        WaitFor([&] { return (ask = wt::FindProcessWindow(pid, L"Dialog", L"Nuke It?")); }, 15000));
    RECT askRect;
    GetWindowRect(ask, &askRect);
    for (int command : {kCapture, kClose}) {
        RECT button = ToolButtonRect(tb.toolbar, command);
        POINT at = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
        ASSERT_FALSE(PtInRect(&askRect, at)) << "the question covers button " << command;
        TapAt(button);
        wt::Pump(1500);
        EXPECT_TRUE(tb.program.Running()) << command;
        EXPECT_TRUE(IsWindow(tb.box)) << command;
        EXPECT_TRUE(IsWindowVisible(ask)) << command;
    }
    SaveScreen(L"taskbox_close_during_question.bmp");
    RECT r;
    GetWindowRect(GetDlgItem(ask, IDCANCEL), &r);
    TapAt(r);
    ASSERT_TRUE(wt::WaitWindowGone(ask));
    EXPECT_TRUE(stubborn.program.Running());
    stubborn.program.Kill();
}

// A shell or file manager that cannot be started is not reported: no message box comes up.
TEST_F(TaskBox, ALaunchThatFailsIsNotReported) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szExePath",
                                   L"\\Nowhere\\"));
    for (int command : {42004, 42007}) {
        TaskBoxProgram tb;
        ASSERT_TRUE(tb.Start()) << command;
        TapAt(ToolButtonRect(tb.toolbar, command));
        DWORD pid = tb.program.pi.dwProcessId;
        auto reported = [&] {
            HWND box = wt::FindProcessWindow(pid, L"#32770", nullptr);
            return box && IsWindowVisible(box);
        };
        EXPECT_FALSE(WaitFor(reported, 4000)) << command;
        tb.program.Kill();
    }
}

// A title with line breaks of its own stays on one line, so every line still stands for its
// own task: a tap on the line below it closes the task shown there.
TEST_F(TaskBox, ATitleWithLineBreaksKeepsOneLine) {
    TaskProgram below, broken;
    ASSERT_TRUE(below.Start(L"title=Beta"));
    ASSERT_TRUE(broken.Start(L"title=Two\r\nLines"));
    ASSERT_EQ(L"Two\r\nLines", wt::WindowText(broken.window));
    TaskBoxProgram tb;
    ASSERT_TRUE(tb.Start());
    EXPECT_EQ(0, tb.FindLine(L"Two  Lines")) << testing::PrintToString(tb.Text());
    int line = tb.FindLine(L"Beta");
    ASSERT_EQ(1, line) << testing::PrintToString(tb.Text());
    TapAt(ToolButtonRect(tb.toolbar, kCloseTask));
    ASSERT_TRUE(
        WaitFor([&] { return (ToolButtonState(tb.toolbar, kCloseTask) & TBSTATE_PRESSED) != 0; }));
    tb.TapLine(line);
    EXPECT_EQ(0u, below.program.Wait());
    EXPECT_TRUE(broken.program.Running());
}

// WrenTasks in a device with stand-in tasks: the entries it lists, Run and Close Task by
// real taps, double-tap mode, the question for a task that does not close, icons.
#include "taskfixture.h"
#include <algorithm>
#include <commctrl.h>

namespace {

const int kRun = 41001, kCloseTask = 41002, kHelp = 41003, kExit = 41004;

struct TaskListProgram {
    wt::Program program;
    HWND main = NULL, list = NULL, left = NULL, right = NULL;
    bool Start() {
        if (!wt::Start(wt::SuitePath(L"WrenTasks.exe"), L"", &program))
            return false;
        main = wt::WaitForWindow(L"MrlTasks", L"Wren Tasks");
        if (!main)
            return false;
        // The window appears before its children are made and the list is filled.
        return WaitFor([&] {
            list = GetDlgItem(main, 2114);
            FindToolBars();
            return list && left && right && IsWindowVisible(list) && IsWindowVisible(main);
        });
    }
    void FindToolBars() {
        for (HWND strip = GetWindow(main, GW_CHILD); strip; strip = GetWindow(strip, GW_HWNDNEXT))
            for (HWND tools = GetWindow(strip, GW_CHILD); tools;
                 tools = GetWindow(tools, GW_HWNDNEXT)) {
                HWND bar = FindChildOfClass(tools, TOOLBARCLASSNAMEW);
                if (bar && SendMessageW(bar, TB_COMMANDTOINDEX, kRun, 0) >= 0)
                    left = bar;
                if (bar && SendMessageW(bar, TB_COMMANDTOINDEX, kExit, 0) >= 0)
                    right = bar;
            }
    }
    int Find(const std::wstring &title) {
        std::vector<std::wstring> t = ListTitles(list);
        auto at = std::find(t.begin(), t.end(), title);
        return at == t.end() ? -1 : (int)(at - t.begin());
    }
    void TapEntry(const std::wstring &title) {
        int i = Find(title);
        ASSERT_GE(i, 0) << testing::PrintToString(title);
        TapAt(ListItemRect(list, i));
    }
    bool Ends() { return program.Wait(10000) == 0; }
};

class TaskList : public ::testing::Test {
  protected:
    void SetUp() override { WriteSettings(TestSettings(0, 0)); }
};

} // namespace

TEST_F(TaskList, ListsTheTasksTopFirstAndRunBringsTheTappedOneForward) {
    TaskProgram a, b, hidden, thin, cursor, sip, form, shell;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    ASSERT_TRUE(b.Start(L"title=Beta"));
    ASSERT_TRUE(hidden.Start(L"hidden title=Hidden"));
    ASSERT_TRUE(thin.Start(L"zerowidth title=Thin"));
    ASSERT_TRUE(cursor.Start(L"title=CursorWindow"));
    ASSERT_TRUE(sip.Start(L"class=ms_SipButton title=Sip"));
    ASSERT_TRUE(form.Start(L"class=frmMain title="));
    ASSERT_TRUE(shell.Start(L"class=Mrl title=Marlin"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    std::vector<std::wstring> titles = ListTitles(tl.list);
    std::vector<std::wstring> ours;
    for (const std::wstring &t : titles)
        if (t == L"Alpha" || t == L"Beta" || t == L"VB Form" || t == L"Marlin" || t == L"Hidden" ||
            t == L"Thin" || t == L"CursorWindow" || t == L"Sip" || t == L"Wren Tasks")
            ours.push_back(t);
    EXPECT_EQ((std::vector<std::wstring>{L"Marlin", L"VB Form", L"Beta", L"Alpha"}), ours);
    // Run is the mode at start, drawn pressed.
    EXPECT_TRUE(ToolButtonState(tl.left, kRun) & TBSTATE_PRESSED);
    EXPECT_FALSE(ToolButtonState(tl.left, kCloseTask) & TBSTATE_PRESSED);
    SaveScreen(L"tasklist.bmp");

    tl.TapEntry(L"Alpha");
    EXPECT_TRUE(BecomesForeground(a.window));
    EXPECT_TRUE(tl.Ends());
    EXPECT_TRUE(a.program.Running());
}

TEST_F(TaskList, CloseTaskClosesTheTappedTaskAndEnds) {
    TaskProgram a, b;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    ASSERT_TRUE(b.Start(L"title=Beta"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    TapAt(ToolButtonRect(tl.left, kCloseTask));
    EXPECT_TRUE(
        WaitFor([&] { return (ToolButtonState(tl.left, kCloseTask) & TBSTATE_PRESSED) != 0; }));
    EXPECT_FALSE(ToolButtonState(tl.left, kRun) & TBSTATE_PRESSED);
    EXPECT_TRUE(tl.program.Running());
    tl.TapEntry(L"Alpha");
    EXPECT_EQ(0u, a.program.Wait());
    EXPECT_TRUE(tl.Ends());
    EXPECT_TRUE(b.program.Running());
}

// A task that ignores the close request is asked about while the list is still there; the
// answer is the user's, and the list ends after it.
TEST_F(TaskList, ATaskThatDoesNotCloseIsAskedAboutBeforeTheListEnds) {
    for (bool nuke : {false, true}) {
        TaskProgram stubborn;
        ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));
        TaskListProgram tl;
        ASSERT_TRUE(tl.Start());
        TapAt(ToolButtonRect(tl.left, kCloseTask));
        tl.TapEntry(L"Stubborn");
        HWND ask = wt::WaitForWindow(L"Dialog", L"Nuke It?", 15000);
        ASSERT_TRUE(ask != NULL) << nuke;
        EXPECT_TRUE(tl.program.Running());
        wt::Pump(300);
        if (nuke)
            SaveScreen(L"tasklist_nuke.bmp");
        HWND button = GetDlgItem(ask, nuke ? 1063 : IDCANCEL);
        RECT r;
        GetWindowRect(button, &r);
        TapAt(r);
        EXPECT_TRUE(tl.Ends()) << nuke;
        if (nuke) {
            EXPECT_EQ(0u, stubborn.program.Wait()) << "terminated with exit code 0";
        } else {
            EXPECT_TRUE(stubborn.program.Running());
            EXPECT_TRUE(IsWindow(stubborn.window));
            stubborn.program.Kill();
        }
    }
}

// While the question about a task that does not close is open, Exit Tasks does nothing: the
// list and the question stay until the question is answered.
TEST_F(TaskList, ExitTasksDuringTheQuestionLeavesTheListAndTheQuestion) {
    TaskProgram stubborn;
    ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    RECT exit = ToolButtonRect(tl.right, kExit);
    TapAt(ToolButtonRect(tl.left, kCloseTask));
    tl.TapEntry(L"Stubborn");
    HWND ask = wt::WaitForWindow(L"Dialog", L"Nuke It?", 15000);
    ASSERT_TRUE(ask != NULL);
    RECT askRect;
    GetWindowRect(ask, &askRect);
    POINT exitAt = {(exit.left + exit.right) / 2, (exit.top + exit.bottom) / 2};
    ASSERT_FALSE(PtInRect(&askRect, exitAt)) << "the question covers Exit Tasks";
    TapAt(exit);
    wt::Pump(1000);
    EXPECT_TRUE(tl.program.Running());
    EXPECT_TRUE(IsWindow(ask));
    EXPECT_TRUE(IsWindowVisible(ask));
    SaveScreen(L"tasklist_exit_during_question.bmp");
    RECT cancel;
    GetWindowRect(GetDlgItem(ask, IDCANCEL), &cancel);
    TapAt(cancel);
    EXPECT_TRUE(tl.Ends());
    EXPECT_TRUE(stubborn.program.Running());
    stubborn.program.Kill();
}

// A task that asks its own question as it closes: the question comes up over the list and is
// answered with the stylus; "Nuke It?" never comes, and the list ends once the task has gone.
TEST_F(TaskList, ATaskAskingItsOwnQuestionIsAnsweredOverTheList) {
    TaskProgram asker;
    ASSERT_TRUE(asker.Start(L"asks title=Asker"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    TapAt(ToolButtonRect(tl.left, kCloseTask));
    tl.TapEntry(L"Asker");
    HWND question = NULL;
    ASSERT_TRUE(WaitFor([&] {
        question = wt::FindProcessWindow(asker.program.pi.dwProcessId, L"#32770", L"Save");
        return question && IsWindowVisible(question);
    }));
    EXPECT_TRUE(wt::WaitForWindow(L"Dialog", L"Nuke It?", 6000) == NULL);
    HWND no = GetDlgItem(question, IDNO);
    RECT r;
    GetWindowRect(no, &r);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    EXPECT_EQ(no, WindowFromPoint(at)) << "the question is hidden";
    SaveScreen(L"tasklist_own_question.bmp");
    TapAt(r);
    EXPECT_EQ(0u, asker.program.Wait());
    EXPECT_TRUE(tl.Ends());
}

// On an older platform with the tool strip at the top, the list lies below the strip: Exit
// Tasks can be tapped.
TEST_F(TaskList, OnAnOlderPlatformExitCanBeTappedWithTheStripAtTheTop) {
    wt::SetPlatformVersion(L"2.11");
    TaskProgram a;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    RECT list, strip;
    GetWindowRect(tl.list, &list);
    GetWindowRect(GetParent(GetParent(tl.right)), &strip);
    EXPECT_GE(list.top, strip.bottom);
    SaveScreen(L"tasklist_211.bmp");
    TapAt(ToolButtonRect(tl.right, kExit));
    EXPECT_TRUE(tl.Ends());
}

// In double-tap mode a tap only chooses; a double tap acts, and so does a mode button when
// an entry is chosen. Both mode buttons are drawn released.
TEST_F(TaskList, DoubleTapModeActsOnADoubleTapOrTheModeButton) {
    WriteSettings(TestSettings(0, TEST_SET26_DOUBLE_TAP));
    TaskProgram a, b;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    ASSERT_TRUE(b.Start(L"title=Beta"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    EXPECT_FALSE(ToolButtonState(tl.left, kRun) & TBSTATE_PRESSED);
    EXPECT_FALSE(ToolButtonState(tl.left, kCloseTask) & TBSTATE_PRESSED);
    tl.TapEntry(L"Alpha");
    wt::Pump(700);
    EXPECT_TRUE(tl.program.Running());
    EXPECT_TRUE(a.program.Running());
    TapAt(ToolButtonRect(tl.left, kCloseTask));
    EXPECT_EQ(0u, a.program.Wait());
    EXPECT_TRUE(tl.Ends());
    EXPECT_TRUE(b.program.Running());

    TaskListProgram again;
    ASSERT_TRUE(again.Start());
    int i = again.Find(L"Beta");
    ASSERT_GE(i, 0);
    RECT r = ListItemRect(again.list, i);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    wt::RealTap(at.x, at.y);
    wt::RealTap(at.x, at.y);
    EXPECT_TRUE(BecomesForeground(b.window));
    EXPECT_TRUE(again.Ends());
}

// Without tasks the list is empty; a tap on it does nothing; Exit Tasks ends the program.
TEST_F(TaskList, AnEmptyListDoesNothingOnATap) {
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    std::vector<std::wstring> titles = ListTitles(tl.list);
    for (const std::wstring &t : titles)
        EXPECT_NE(L"Wren Tasks", t);
    RECT r;
    GetWindowRect(tl.list, &r);
    wt::RealTap(r.right - 10, r.bottom - 10);
    wt::Pump(700);
    EXPECT_TRUE(tl.program.Running());
    SaveScreen(L"tasklist_empty.bmp");
    TapAt(ToolButtonRect(tl.right, kExit));
    EXPECT_TRUE(tl.Ends());
}

TEST_F(TaskList, ASecondStartBringsTheRunningListForward) {
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    TaskProgram a;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    SetForegroundWindow(a.window);
    ASSERT_TRUE(BecomesForeground(a.window));
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"WrenTasks.exe"), L"", &second));
    EXPECT_EQ(0u, second.Wait());
    EXPECT_TRUE(BecomesForeground(tl.main));
    EXPECT_TRUE(tl.program.Running());
}

// Each entry shows its own program's icon: a program without one shows none and does not
// move the icons of the entries after it; the desktop's own program shows the platform
// shell's icon.
TEST_F(TaskList, EntriesShowTheirProgramsIcons) {
    ASSERT_TRUE(CopyFileW(L"C:\\Tests\\iconwindow.exe", L"C:\\Windows\\shell32.exe", FALSE));
    ASSERT_TRUE(CopyFileW(L"C:\\Tests\\taskwindow.exe", L"C:\\Tests\\AADesk.exe", FALSE));
    TaskProgram withIcon, without, desk;
    ASSERT_TRUE(withIcon.Start(L"title=Iconic", L"C:\\Tests\\iconwindow.exe"));
    ASSERT_TRUE(without.Start(L"title=Plain"));
    ASSERT_TRUE(desk.Start(L"title=Desk", L"C:\\Tests\\AADesk.exe"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    struct {
        const wchar_t *title;
        bool magenta;
    } cases[] = {{L"Desk", true}, {L"Plain", false}, {L"Iconic", true}};
    // The colour at the centre of an entry's icon, once the list has drawn it.
    auto centre = [&](const wchar_t *title) -> COLORREF {
        int i = tl.Find(title);
        if (i < 0)
            return (COLORREF)CLR_INVALID;
        RECT icon = {LVIR_ICON, 0, 0, 0};
        wt::RemoteBuffer remote(tl.list, sizeof(RECT));
        remote.Write(&icon, sizeof(icon));
        SendMessageW(tl.list, LVM_GETITEMRECT, (WPARAM)i, (LPARAM)remote.address);
        remote.Read(&icon, sizeof(icon));
        MapWindowPoints(tl.list, NULL, (POINT *)&icon, 2);
        return wt::ScreenPixel((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
    };
    auto allAsExpected = [&] {
        for (const auto &c : cases)
            if (c.magenta != (centre(c.title) == RGB(255, 0, 255)))
                return false;
        return true;
    };
    WaitFor(allAsExpected, 5000);
    SaveScreen(L"tasklist_icons.bmp");
    for (const auto &c : cases) {
        COLORREF seen = centre(c.title);
        ASSERT_NE((COLORREF)CLR_INVALID, seen) << testing::PrintToString(std::wstring(c.title));
        EXPECT_EQ(c.magenta, seen == RGB(255, 0, 255))
            << testing::PrintToString(std::wstring(c.title)) << " " << std::hex << seen;
    }
}

// With the platform's task bar across the top of the screen, the list starts below the bar,
// where the visible desktop begins, and the tool strip ends at the screen's bottom edge.
TEST_F(TaskList, TheListStartsBelowThePlatformsTaskBar) {
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND barWindow = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_TRUE(barWindow != NULL);
    RECT barRect;
    GetWindowRect(barWindow, &barRect);
    ASSERT_GT(barRect.bottom, 13);
    TaskProgram a;
    ASSERT_TRUE(a.Start(L"title=Alpha"));
    TaskListProgram tl;
    ASSERT_TRUE(tl.Start());
    RECT main, list, strip;
    GetWindowRect(tl.main, &main);
    GetWindowRect(tl.list, &list);
    GetWindowRect(GetParent(GetParent(tl.left)), &strip);
    EXPECT_EQ(barRect.bottom, main.top);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), main.bottom);
    EXPECT_GE(list.top, barRect.bottom);
    EXPECT_EQ(strip.top, list.bottom);
    // The strip is laid out on the window's client area, inside its one-pixel border.
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN), strip.bottom, 1);
    SaveScreen(L"tasklist_taskbar.bmp");
    bar.Kill();
}

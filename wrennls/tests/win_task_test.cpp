// Listing, switching and closing tasks, with real windows of stand-in programs on a device.
#include "winfixture.h"
#include <process.h>

namespace {

class Tasks : public NlsTest {};

HWND Foreground() {
    wt::Pump(100);
    return GetForegroundWindow();
}

// CloseTask on a thread of its own, so the test can answer the dialog it may show.
struct CloseOnThread {
    HWND window;
    int result = -1;
    HANDLE thread = NULL;
    static unsigned __stdcall Run(void *p) {
        CloseOnThread *c = (CloseOnThread *)p;
        c->result = Nls.CloseTask(c->window);
        return 0;
    }
    explicit CloseOnThread(HWND w) : window(w) {
        thread = (HANDLE)_beginthreadex(NULL, 0, Run, this, 0, NULL);
    }
    bool Join(DWORD ms = 15000) {
        bool done = WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
        CloseHandle(thread);
        return done;
    }
};

// Tasks A (top), the shell window, B and C, in this Z-order.
struct ShellBetweenTasks {
    TaskProgram a, shell, b, c;
    bool Start() {
        return c.Start(L"title=C") && b.Start(L"title=B") &&
               shell.Start(L"class=Mrl title=Marlin") && a.Start(L"title=A");
    }
};

} // namespace

// Each candidate is put on top of a plain task; the top task is either the candidate or the
// plain task below it.
TEST_F(Tasks, TopTaskSkipsWhatIsNoTask) {
    TaskProgram base;
    ASSERT_TRUE(base.Start(L"title=Base"));
    struct Case {
        const wchar_t *args;
        bool listed;
    } cases[] = {
        {L"class=Mrl title=Marlin", false},
        {L"title=CursorWindow", false},
        {L"class=MS_SIPBUTTON title=Sip", false},
        {L"hidden title=Hidden", false},
        {L"hidden title=\"performance monitor\"", true},
        {L"class=frmMain title=", true},
        {L"class=FRMMAIN title=", true},
        {L"class=Other title=", false},
        {L"zerowidth title=Thin", false},
        {L"title=Plain", true},
    };
    for (const Case &c : cases) {
        TaskProgram top;
        ASSERT_TRUE(top.Start(c.args)) << c.args;
        HWND expected = c.listed ? top.window : base.window;
        EXPECT_EQ(expected, Nls.GetTopTask()) << c.args;
        top.program.Kill();
        wt::WaitWindowGone(top.window);
    }
    EXPECT_EQ(base.window, Nls.GetTopTask());
}

TEST_F(Tasks, GoToTaskCountsBelowTheShellWindow) {
    ShellBetweenTasks t;
    ASSERT_TRUE(t.Start());
    TaskProgram &a = t.a, &b = t.b, &c = t.c;
    EXPECT_EQ(a.window, Nls.GetTopTask());

    EXPECT_TRUE(Nls.GoToTask(2));
    EXPECT_EQ(b.window, Foreground());
    EXPECT_TRUE(Nls.GoToTask(3));
    EXPECT_EQ(c.window, Foreground());
    EXPECT_FALSE(Nls.GoToTask(4));
    EXPECT_EQ(c.window, Foreground());
}

// Z-order from the top: Thin (zero width), the hidden monitor, a cursor window, an untitled
// "frmMain" window, B, C. Only Thin, B and C count for switching.
TEST_F(Tasks, GoToTaskCountsThinWindowsButNotHiddenOrUntitledOnes) {
    TaskProgram c, b, form, cursor, monitor, thin;
    ASSERT_TRUE(c.Start(L"title=C"));
    ASSERT_TRUE(b.Start(L"title=B"));
    ASSERT_TRUE(form.Start(L"class=frmMain title="));
    ASSERT_TRUE(cursor.Start(L"title=CursorWindow"));
    ASSERT_TRUE(monitor.Start(L"hidden title=\"Performance Monitor\""));
    ASSERT_TRUE(thin.Start(L"zerowidth title=Thin"));
    EXPECT_EQ(monitor.window, Nls.GetTopTask());
    EXPECT_TRUE(Nls.GoToTask(2));
    EXPECT_EQ(b.window, Foreground());
    // Now B, Thin, the others, C: C is the third.
    EXPECT_TRUE(Nls.GoToTask(3));
    EXPECT_EQ(c.window, Foreground());
    // Asking beyond the last task, however far, brings nothing to the front.
    for (int n : {4, 33, 40, 1000, 0}) {
        EXPECT_FALSE(Nls.GoToTask(n)) << n;
        EXPECT_EQ(c.window, Foreground()) << n;
    }
}

TEST_F(Tasks, NextTaskStepsDeeperAndWraps) {
    ShellBetweenTasks t;
    ASSERT_TRUE(t.Start());
    TaskProgram &a = t.a, &b = t.b, &c = t.c;
    HWND seen[4];
    for (HWND &w : seen) {
        EXPECT_EQ(1, Nls.DoNextTask());
        w = Foreground();
    }
    EXPECT_EQ(b.window, seen[0]); // B, A, C
    EXPECT_EQ(c.window, seen[1]); // C, B, A
    EXPECT_EQ(b.window, seen[2]); // past the last task: back to the second
    EXPECT_EQ(a.window, seen[3]); // B, C, A: one deeper again
}

TEST_F(Tasks, CloseTaskClosesAProgramThatAnswers) {
    TaskProgram polite;
    ASSERT_TRUE(polite.Start(L"title=Polite"));
    EXPECT_EQ(1, Nls.CloseTask(polite.window));
    EXPECT_FALSE(IsWindow(polite.window));
    EXPECT_EQ(0u, polite.program.Wait());
    EXPECT_TRUE(FindWindowW(L"Dialog", L"Nuke It?") == NULL);
}

TEST_F(Tasks, CloseTaskAsksBeforeTerminatingAStubbornProgram) {
    TaskProgram stubborn;
    ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));

    CloseOnThread cancelled(stubborn.window);
    HWND ask = WaitOwnWindow(L"Dialog", L"Nuke It?");
    ASSERT_TRUE(ask != NULL);
    EXPECT_EQ(std::wstring(Nls.GetNLS(1334)), wt::WindowText(GetDlgItem(ask, 2111)));
    EXPECT_EQ(std::wstring(Nls.GetNLS(1063)), wt::WindowText(GetDlgItem(ask, 1063)));
    EXPECT_EQ(L"Cancel", wt::WindowText(GetDlgItem(ask, IDCANCEL)));
    EXPECT_EQ(L"Dialog", wt::ClassName(ask));
    EXPECT_TRUE(GetWindowLongW(ask, GWL_EXSTYLE) & WS_EX_TOPMOST);
    Sleep(500);
    SaveScreen(L"nukeit.bmp");
    TapControl(ask, IDCANCEL);
    ASSERT_TRUE(cancelled.Join());
    EXPECT_EQ(1, cancelled.result);
    EXPECT_TRUE(stubborn.program.Running());
    EXPECT_TRUE(IsWindow(stubborn.window));

    // The dialog's other answers (Yes, No, Yes To All) end it without terminating anything.
    for (int other : {IDYES, IDNO, 1040}) {
        CloseOnThread answered(stubborn.window);
        ask = WaitOwnWindow(L"Dialog", L"Nuke It?");
        ASSERT_TRUE(ask != NULL) << other;
        PostMessageW(ask, WM_COMMAND, MAKEWPARAM(other, BN_CLICKED), 0);
        ASSERT_TRUE(answered.Join()) << other;
        EXPECT_TRUE(stubborn.program.Running()) << other;
    }

    CloseOnThread nuked(stubborn.window);
    ask = WaitOwnWindow(L"Dialog", L"Nuke It?");
    ASSERT_TRUE(ask != NULL);
    Sleep(500);
    TapControl(ask, 1063);
    ASSERT_TRUE(nuked.Join());
    EXPECT_EQ(0u, stubborn.program.Wait());
}

// A program that stops answering is not waited for without end: the close request times out,
// the question follows, and Nuke It! ends the program.
TEST_F(Tasks, CloseTaskDoesNotHangOnAProgramThatStopsAnswering) {
    TaskProgram hung;
    ASSERT_TRUE(hung.Start(L"hung title=Hung"));
    CloseOnThread nuked(hung.window);
    HWND ask = WaitOwnWindow(L"Dialog", L"Nuke It?", 20000);
    ASSERT_TRUE(ask != NULL);
    EXPECT_TRUE(hung.program.Running());
    Sleep(500);
    TapControl(ask, 1063);
    ASSERT_TRUE(nuked.Join());
    EXPECT_EQ(1, nuked.result);
    EXPECT_EQ(0u, hung.program.Wait());
}

// A task that asks its own question as it closes ("Save changes?") is not offered "Nuke It?"
// while its question is open, however long the user takes; once answered, it closes.
TEST_F(Tasks, CloseTaskWaitsWhileTheTaskAsksItsOwnQuestion) {
    TaskProgram asker;
    ASSERT_TRUE(asker.Start(L"asks title=Asker"));
    CloseOnThread closing(asker.window);
    HWND question = NULL;
    ASSERT_TRUE(wt::WaitUntil([&] {
        question = wt::FindProcessWindow(asker.program.pi.dwProcessId, L"#32770", L"Save");
        return question && IsWindowVisible(question);
    }));
    // Longer than the three seconds after which a task that stays is offered to end.
    EXPECT_TRUE(WaitOwnWindow(L"Dialog", L"Nuke It?", 9000) == NULL);
    EXPECT_TRUE(IsWindow(question));
    SaveScreen(L"closetask_ownquestion.bmp");
    TapControl(question, IDNO);
    ASSERT_TRUE(closing.Join());
    EXPECT_EQ(1, closing.result);
    EXPECT_EQ(0u, asker.program.Wait());
    EXPECT_TRUE(FindWindowW(L"Dialog", L"Nuke It?") == NULL);
}

// The platform's shell program is never asked to close, whatever the case of its name; a
// window that would close at once shows that no close request reached it.
TEST_F(Tasks, CloseTaskLeavesThePlatformShellAlone) {
    ASSERT_TRUE(CopyFileW(L"C:\\Tests\\taskwindow.exe", L"C:\\Tests\\Shell32.EXE", FALSE));
    TaskProgram shell;
    ASSERT_TRUE(shell.Start(L"title=Shell", L"C:\\Tests\\Shell32.EXE"));
    EXPECT_EQ(1, Nls.CloseTask(shell.window));
    wt::Pump(200);
    EXPECT_TRUE(IsWindow(shell.window));
    EXPECT_TRUE(shell.program.Running());
    EXPECT_EQ(1, Nls.CloseTask(NULL)); // no task at all: nothing to do
    EXPECT_TRUE(WaitOwnWindow(L"Dialog", L"Nuke It?", 500) == NULL);
}

// The suite's shell is asked to close and left to its own confirmation: no question follows,
// even when it stays open.
TEST_F(Tasks, CloseTaskOnlyAsksTheSuiteShell) {
    TaskProgram shell;
    ASSERT_TRUE(shell.Start(L"stubborn class=Mrl title=Marlin"));
    CloseOnThread asked(shell.window);
    EXPECT_TRUE(WaitOwnWindow(L"Dialog", L"Nuke It?", 5000) == NULL);
    ASSERT_TRUE(asked.Join());
    EXPECT_EQ(1, asked.result);
    EXPECT_TRUE(IsWindow(shell.window));
}

// The device's desktop process owns the desktop and its helper windows (the tray and such).
TEST_F(Tasks, CloseTaskLeavesTheDesktopProcessAlone) {
    DWORD desktopPid = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktopPid);
    std::vector<HWND> windows = {GetDesktopWindow()};
    for (HWND w : wt::TopLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == desktopPid)
            windows.push_back(w);
    }
    for (HWND w : windows) {
        EXPECT_EQ(1, Nls.CloseTask(w));
        wt::Pump(100);
        EXPECT_TRUE(IsWindow(w)) << wt::ClassName(w).c_str();
    }
    EXPECT_TRUE(WaitOwnWindow(L"Dialog", L"Nuke It?", 500) == NULL);
}

// The helpers look up the names they compare (the shell's class and title, the cursor
// window's title, the question's texts) in buffers of their own: what a caller got from
// GetNLS stays as it was, however many windows they visit and however often they run.
TEST_F(Tasks, TaskHelpersLeaveTheCallersStringsAlone) {
    TaskProgram a, b, polite;
    ASSERT_TRUE(a.Start(L"title=A"));
    ASSERT_TRUE(b.Start(L"title=B"));
    ASSERT_TRUE(polite.Start(L"title=Polite"));
    const wchar_t *kept = Nls.GetNLS(1063);
    ASSERT_STREQ(L"Nuke It!", kept);
    for (int i = 0; i < 100; i++) {
        EXPECT_TRUE(Nls.GetTopTask() != NULL);
        EXPECT_FALSE(Nls.GoToTask(1000));
    }
    EXPECT_EQ(1, Nls.DoNextTask());
    EXPECT_EQ(1, Nls.CloseTask(polite.window));
    EXPECT_STREQ(L"Nuke It!", kept);

    TaskProgram stubborn;
    ASSERT_TRUE(stubborn.Start(L"stubborn title=Stubborn"));
    CloseOnThread cancelled(stubborn.window);
    HWND ask = WaitOwnWindow(L"Dialog", L"Nuke It?");
    ASSERT_TRUE(ask != NULL);
    EXPECT_EQ(L"Nuke It!", wt::WindowText(GetDlgItem(ask, 1063)));
    PostMessageW(ask, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    ASSERT_TRUE(cancelled.Join());
    EXPECT_STREQ(L"Nuke It!", kept);
}

TEST_F(Tasks, CheckMessagesDispatchesAndKeepsTheQuitRequest) {
    static int seen = 0;
    struct P {
        static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
            if (m == WM_APP)
                seen++;
            return DefWindowProcW(w, m, wp, lp);
        }
    };
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, NULL, NULL, NULL, NULL);
    SetWindowLongPtrW(w, GWLP_WNDPROC, (LONG_PTR)P::Proc);
    PostMessageW(w, WM_APP, 0, 0);
    PostMessageW(w, WM_APP, 0, 0);
    PostQuitMessage(7);
    EXPECT_EQ(1, Nls.CheckMessages());
    EXPECT_EQ(2, seen);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    EXPECT_EQ(7u, msg.wParam);
    DestroyWindow(w);
}

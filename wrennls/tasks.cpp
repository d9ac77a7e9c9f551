// Finding, listing and switching tasks: the top-level windows of other programs that the
// user would recognise as running programs.
#include "wrennls.h"
#include "tasks.h"
#include "taskwalk.h"
#include "nlsstate.h"

// Presses of DoNextTask further apart than this start again at the second task.
static const DWORD kNextTaskResetMs = 3000;
// The first task DoNextTask brings forward: the one below the current one.
static const int kFirstNextTask = 2;
// GoToTask parks its countdown here once it has switched, so no later window is activated.
static const int kSwitchedCountdown = 1024;

static HWND g_shellWindow;
static int g_nextTask = kFirstNextTask;
static DWORD g_lastNextTaskTick;

// The names are read into buffers of their own, so that a caller's earlier GetNLS results
// stay as they were.
HWND FindShellWindow(void) {
    WCHAR cls[TASK_TEXT_CHARS], title[TASK_TEXT_CHARS];
    NlsStringInto(STR_SHELL_CLASS, cls, TASK_TEXT_CHARS);
    NlsStringInto(STR_SHELL_TITLE, title, TASK_TEXT_CHARS);
    g_shellWindow = FindWindowW(cls, title);
    return g_shellWindow;
}

// A walk under the rules, with the shell window looked up afresh.
static void StartTaskWalk(TaskWalk *walk, const TaskRules *rules) {
    walk->rules = rules;
    NlsStringInto(STR_CURSOR_WINDOW, walk->cursorTitle, TASK_TEXT_CHARS);
    walk->shell = FindShellWindow();
    walk->own = NULL;
}

// The walk of GoToTask: the tasks still to pass, and whether one was brought to the front.
struct TaskSwitch {
    TaskWalk walk;
    int countdown;
    int switched;
};

static BOOL CALLBACK GoToTaskProc(HWND window, LPARAM lp) {
    TaskSwitch *walk = (TaskSwitch *)lp;
    if (!IsTask(&walk->walk, window, NULL))
        return TRUE;
    if (--walk->countdown == 0) {
        SetForegroundWindow(window);
        walk->countdown = kSwitchedCountdown;
        walk->switched = 1;
    }
    return TRUE;
}

// The answer is whether a window was switched to, so that asking for a task far beyond the
// last one is not taken for a success.
int WINAPI GoToTask(int n) {
    TaskSwitch walk;
    StartTaskWalk(&walk.walk, &kSwitchTaskRules);
    walk.countdown = n;
    walk.switched = 0;
    EnumWindows(GoToTaskProc, (LPARAM)&walk);
    return walk.switched;
}

int WINAPI DoNextTask(void) {
    DWORD now = GetTickCount();
    if (now - g_lastNextTaskTick > kNextTaskResetMs)
        g_nextTask = kFirstNextTask;
    g_lastNextTaskTick = now;
    int switched = GoToTask(g_nextTask);
    g_nextTask++;
    if (!switched) {
        g_nextTask = kFirstNextTask + 1;
        GoToTask(kFirstNextTask);
    }
    return 1;
}

// The walk of GetTopTask: the first task found.
struct TopTask {
    TaskWalk walk;
    HWND top;
};

static BOOL CALLBACK TopTaskProc(HWND window, LPARAM lp) {
    TopTask *find = (TopTask *)lp;
    if (!IsTask(&find->walk, window, NULL))
        return TRUE;
    find->top = window;
    return FALSE;
}

HWND WINAPI GetTopTask(void) {
    TopTask find;
    StartTaskWalk(&find.walk, &kListTaskRules);
    find.top = NULL;
    EnumWindows(TopTaskProc, (LPARAM)&find);
    return find.top;
}

// A quit request met on the way is put back and ends the loop, so that the caller's own
// message loop still sees it.
int WINAPI CheckMessages(void) {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage((int)msg.wParam);
            break;
        }
        DispatchMessageW(&msg);
    }
    return 1;
}

// Finding, listing and switching tasks: the top-level windows of other programs that the
// user would recognise as running programs.
#include "wrennls.h"
#include "tasks.h"
#include <wchar.h>

// Titles and class names are read up to this many characters.
#define TASK_TEXT_CHARS 64
// Presses of DoNextTask further apart than this start again at the second task.
static const DWORD kNextTaskResetMs = 3000;
// The first task DoNextTask brings forward: the one below the current one.
static const int kFirstNextTask = 2;
// GoToTask parks its countdown here once it has switched, so no later window is activated.
static const int kSwitchedCountdown = 1024;

static HWND g_shellWindow;
static int g_nextTask = kFirstNextTask;
static DWORD g_lastNextTaskTick;

HWND FindShellWindow(void) {
    const WCHAR *cls = GetNLS(STR_SHELL_CLASS);
    const WCHAR *title = GetNLS(STR_SHELL_TITLE);
    g_shellWindow = FindWindowW(cls, title);
    return g_shellWindow;
}

static int IsCursorWindowTitle(const WCHAR *title) {
    return wcscmp(title, GetNLS(STR_CURSOR_WINDOW)) == 0;
}

static int PassesSwitchingTest(HWND window) {
    if (!IsWindowVisible(window) || GetParent(window))
        return 0;
    WCHAR title[TASK_TEXT_CHARS];
    if (GetWindowTextW(window, title, TASK_TEXT_CHARS) <= 0)
        return 0;
    return !IsCursorWindowTitle(title);
}

static int PassesListingTest(HWND window) {
    WCHAR cls[TASK_TEXT_CHARS] = L"";
    WCHAR title[TASK_TEXT_CHARS] = L"";
    GetClassNameW(window, cls, TASK_TEXT_CHARS);
    GetWindowTextW(window, title, TASK_TEXT_CHARS);
    if (_wcsicmp(cls, L"frmMain") == 0 && !title[0])
        wcscpy(title, L"VB Form");
    RECT r;
    if (!GetWindowRect(window, &r) || r.right == r.left || r.bottom == r.top)
        return 0;
    if (GetParent(window))
        return 0;
    if (!title[0] || IsCursorWindowTitle(title))
        return 0;
    if (wcscmp(cls, L"MS_SIPBUTTON") == 0)
        return 0;
    if (!IsWindowVisible(window) && _wcsicmp(title, L"Performance Monitor") != 0)
        return 0;
    return window != g_shellWindow;
}

// The walk of GoToTask: the tasks still to pass, and whether one was brought to the front.
struct TaskSwitch {
    int countdown;
    int switched;
};

static BOOL CALLBACK GoToTaskProc(HWND window, LPARAM lp) {
    TaskSwitch *walk = (TaskSwitch *)lp;
    if (window == g_shellWindow || !PassesSwitchingTest(window))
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
    FindShellWindow();
    TaskSwitch walk = {n, 0};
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

static BOOL CALLBACK TopTaskProc(HWND window, LPARAM lp) {
    if (!PassesListingTest(window))
        return TRUE;
    *(HWND *)lp = window;
    return FALSE;
}

HWND WINAPI GetTopTask(void) {
    FindShellWindow();
    HWND top = NULL;
    EnumWindows(TopTaskProc, (LPARAM)&top);
    return top;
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

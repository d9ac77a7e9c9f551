// Closing a task: ask its window to close, wait for it, and offer to terminate a program that
// does not close ("Nuke It?"). A task still busy with the close request (asking its own "Save
// changes?") is waited for as long as it keeps answering; one that has stopped answering is
// offered to the user. The platform's own shell and desktop are never closed.
#include "wrennls.h"
#include "tasks.h"
#include "nlsstate.h"
#include <wchar.h>

extern HINSTANCE g_nlsInstance;

extern "C" DWORD WINAPI K32GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR name,
                                                DWORD chars);

// The wait for the window to go: this many steps of this many milliseconds once the task has
// handled the close request, and at least as long before a task busy with it is tested for
// having stopped answering.
static const int kCloseWaitSteps = 30;
static const DWORD kCloseWaitStepMs = 100;
// Close requests whose handler has returned, by number: the answer may come after CloseTask
// has given up on the task, so it names its request rather than pointing into a wait.
#define CLOSE_ANSWER_SLOTS 8
static LONG g_closeRequests;
static UINT g_closeAnswered[CLOSE_ANSWER_SLOTS];
// The dialog's answer that terminates the task.
static const INT_PTR kNukeAnswer = 1;

static DWORD WindowProcessId(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// The platform's shell ("shell32.exe") and the process that owns the device's desktop.
static int IsPlatformShell(HANDLE process, DWORD pid) {
    if (pid == WindowProcessId(GetDesktopWindow()))
        return 1;
    HWND shell = GetShellWindow();
    if (shell && pid == WindowProcessId(shell))
        return 1;
    if (!process)
        return 0;
    WCHAR path[MAX_PATH] = L"";
    if (!K32GetModuleFileNameExW(process, NULL, path, MAX_PATH))
        return 0;
    return _wcsicmp(GetFileName(path), L"shell32.exe") == 0;
}

// The texts are read into a buffer of the dialog's own, not through the result ring.
static void SetTableText(HWND window, UINT number) {
    WCHAR text[NLS_MAX_STRING_UNITS + 1];
    if (NlsStringInto(number, text, NLS_MAX_STRING_UNITS + 1))
        SendMessageW(window, WM_SETTEXT, 0, (LPARAM)text);
}

static void OnNukeInit(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SetTableText(child, (UINT)GetDlgCtrlID(child));
    SetTableText(dialog, IDD_NUKE_IT);
    SetTableText(GetDlgItem(dialog, IDC_NUKE_TEXT), STR_NUKE_TEXT);
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

static void OnNukeCommand(HWND dialog, int id) {
    switch (id) {
    case IDOK:
    case IDC_NUKE_IT:
        EndDialog(dialog, kNukeAnswer);
        break;
    case IDCANCEL:
    case IDC_NUKE_CANCEL_ALT:
        EndDialog(dialog, 0);
        break;
    case IDYES:
    case IDNO:
    case IDC_NUKE_OTHER:
        EndDialog(dialog, id);
        break;
    }
}

static INT_PTR CALLBACK NukeDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        OnNukeInit(dialog);
        return TRUE;
    case WM_COMMAND:
        OnNukeCommand(dialog, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

static void CALLBACK CloseAnswered(HWND, UINT, ULONG_PTR request, LRESULT) {
    g_closeAnswered[request % CLOSE_ANSWER_SLOTS] = (UINT)request;
}

static int CloseWasAnswered(UINT request) {
    return g_closeAnswered[request % CLOSE_ANSWER_SLOTS] == request;
}

// Sends the close request without waiting for it; its answer comes to CloseAnswered. The
// number of the request, 0 when it could not be sent (the window has gone).
static UINT RequestClose(HWND window) {
    UINT request = (UINT)InterlockedIncrement(&g_closeRequests);
    if (!request)
        request = (UINT)InterlockedIncrement(&g_closeRequests);
    g_closeAnswered[request % CLOSE_ANSWER_SLOTS] = 0;
    if (!SendMessageCallbackW(window, WM_CLOSE, 0, 0, CloseAnswered, request))
        return 0;
    return request;
}

// One step of the wait; what other programs send this thread meanwhile (the close request's
// answer among it) is handled, nothing posted is taken.
static void WaitStep(void) {
    Sleep(kCloseWaitStepMs);
    MSG msg;
    PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

// 1 when the window has gone. 0 when it stays: three seconds after the task handled the close
// request, or, while the handler still runs, once the task stops answering.
static int WaitWindowGone(HWND window, UINT request) {
    int waited = 0, sinceAnswer = 0;
    for (;;) {
        WaitStep();
        if (!IsWindow(window))
            return 1;
        waited++;
        if (!request || CloseWasAnswered(request)) {
            if (++sinceAnswer >= kCloseWaitSteps)
                return 0;
        } else if (waited >= kCloseWaitSteps && IsHungAppWindow(window)) {
            return 0;
        }
    }
}

int WINAPI CloseTask(HWND window) {
    DWORD pid = WindowProcessId(window);
    if (!pid)
        return 1;
    HANDLE process =
        OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (IsPlatformShell(process, pid)) {
        if (process)
            CloseHandle(process);
        return 1;
    }
    HWND shell = FindShellWindow();
    UINT request = RequestClose(window);
    if (window != shell && IsWindow(window) && !WaitWindowGone(window, request)) {
        INT_PTR choice =
            DialogBoxParamW(g_nlsInstance, MAKEINTRESOURCEW(IDD_NUKE_IT), NULL, NukeDlgProc, 0);
        // The task may have closed while the question was open; then it is left alone.
        if (choice == kNukeAnswer && process && IsWindow(window))
            TerminateProcess(process, 0);
    }
    if (process)
        CloseHandle(process);
    return 1;
}

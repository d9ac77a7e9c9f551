// Closing a task: ask its window to close, wait for it, and offer to terminate a program that
// does not answer ("Nuke It?"). The platform's own shell and desktop are never closed.
#include "wrennls.h"
#include "tasks.h"
#include "nlsstate.h"
#include <wchar.h>

extern HINSTANCE g_nlsInstance;

extern "C" DWORD WINAPI K32GetModuleFileNameExW(HANDLE process, HMODULE module, LPWSTR name,
                                                DWORD chars);

// How long the close request may take inside the task before the wait begins.
static const UINT kCloseSendTimeoutMs = 5000;
// The wait for the window to go: this many steps of this many milliseconds.
static const int kCloseWaitSteps = 30;
static const DWORD kCloseWaitStepMs = 100;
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

static int WaitWindowGone(HWND window) {
    for (int i = 0; i < kCloseWaitSteps; i++) {
        Sleep(kCloseWaitStepMs);
        if (!IsWindow(window))
            return 1;
    }
    return 0;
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
    DWORD_PTR answer;
    SendMessageTimeoutW(window, WM_CLOSE, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kCloseSendTimeoutMs,
                        &answer);
    if (window != shell && !WaitWindowGone(window)) {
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

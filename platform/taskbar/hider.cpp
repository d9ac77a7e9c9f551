// A window of the bar that another program hides (a full-screen viewer hides the bar, a
// program hides the input-panel button while it is active) is that program's to show again;
// should it end first (killed, crashed), the bar shows the window itself.
#include "taskbar.h"

void HiderNote(Hider *hider, BOOL shown) {
    if (hider->process) {
        CloseHandle(hider->process);
        hider->process = NULL;
    }
    if (shown)
        return;
    // The program in front is the one hiding it: ShowWindow names no caller.
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    if (front && !TaskbarOwnsWindow(front) && GetWindowThreadProcessId(front, &process))
        hider->process = OpenProcess(SYNCHRONIZE, FALSE, process);
}

void HiderCheck(Hider *hider, HWND window) {
    if (!hider->process || IsWindowVisible(window) ||
        WaitForSingleObject(hider->process, 0) != WAIT_OBJECT_0)
        return;
    CloseHandle(hider->process);
    hider->process = NULL;
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

// Linked into every program of the device (not only into those that call it): the main
// thread watches its messages for the device's colour-table notice and takes the table the
// notice announces.
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"

static HHOOK g_watch;

static LRESULT CALLBACK WatchMessages(int code, WPARAM removing, LPARAM lp) {
    const MSG *msg = (const MSG *)lp;
    if (code == HC_ACTION && removing == PM_REMOVE && msg->message &&
        msg->message == CeSysColorMessage())
        CeTakeSysColorTable();
    return CallNextHookEx(g_watch, code, removing, lp);
}

// Set up before the program's own start runs, on the thread that will own its windows.
__attribute__((constructor)) static void StartWatching(void) {
    g_watch = SetWindowsHookExW(WH_GETMESSAGE, WatchMessages, NULL, GetCurrentThreadId());
}

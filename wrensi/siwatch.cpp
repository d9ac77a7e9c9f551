// Switching the battery watch: its start-up shortcut in the StartUp folder and its start
// with "/b"; and its stop, waiting a bounded time for its window to go.
#include "wrensi.h"
#include "shortcutfile.h"
#include <shellapi.h>

#define SI_START_UP 1253
#define SI_WATCH_SHORTCUT 1258
#define SI_WATCH_ARGS 1480
#define SI_WATCH_CLASS L"MrlVoltmind"
#define SI_WATCH_TITLE L"Wren Voltmind"
#define SI_STOP_POLLS 30
#define SI_STOP_POLL_MS 100
#define SI_STOP_GRACE_MS 500

static const wchar_t kWatchProgram[] = L"\\Windows\\Voltmind.exe";

// The StartUp folder followed by "\Voltmind.lnk"; 0 when it does not fit.
static int ShortcutPath(wchar_t *path, int size) {
    SiSuiteFolder(L"szStartUp", SI_START_UP, path, size);
    const wchar_t *name = Nls.GetNLS(SI_WATCH_SHORTCUT);
    if ((int)(wcslen(path) + wcslen(name)) >= size)
        return 0;
    wcscat(path, name);
    return 1;
}

static void StartWatch(void) {
    wchar_t args[16];
    lstrcpynW(args, Nls.GetNLS(SI_WATCH_ARGS), 16);
    SHELLEXECUTEINFOW run = {};
    run.cbSize = sizeof(run);
    run.lpVerb = L"open";
    run.lpFile = kWatchProgram;
    run.lpParameters = args;
    run.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&run);
}

void SiSwitchWatchOn(void) {
    wchar_t path[MAX_PATH];
    if (ShortcutPath(path, MAX_PATH))
        WriteShortcutQuoted(path, kWatchProgram, NULL);
    StartWatch();
}

// The close request is posted: a watch that takes long over it, or never answers, keeps the
// applet waiting no longer than the polls and the grace time.
static void StopWatch(void) {
    HWND watch = FindWindowW(SI_WATCH_CLASS, SI_WATCH_TITLE);
    if (!watch)
        return;
    PostMessageW(watch, WM_CLOSE, 0, 0);
    for (int i = 0; i < SI_STOP_POLLS && IsWindow(watch); i++)
        Sleep(SI_STOP_POLL_MS);
    Sleep(SI_STOP_GRACE_MS);
}

void SiSwitchWatchOff(void) {
    wchar_t path[MAX_PATH];
    if (ShortcutPath(path, MAX_PATH))
        DeleteFileW(path);
    StopWatch();
}

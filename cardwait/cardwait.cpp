// Cardwait.exe, the card launcher: opens the program or document named by its command line as
// soon as it can be reached. Shortcuts to files on the storage card go through it, so that a
// StartUp shortcut that runs while the card is still being mounted finds its target. It checks
// for the file at once and then every 100 ms, 51 times at most, and then hands it to the shell.
#include <windows.h>
#include <shellapi.h>
#include "cmdline.h"

#define CARD_CHECKS 51
#define CARD_CHECK_MS 100
#define CARD_PATH_MAX MAX_PATH

static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "the platform's structure size");

static int FileReachable(const wchar_t *path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Returns once the file exists or the last check has failed.
static void WaitForFile(const wchar_t *path) {
    int failed = 0;
    while (!FileReachable(path)) {
        Sleep(CARD_CHECK_MS);
        if (++failed == CARD_CHECKS)
            return;
    }
}

static void OpenFile(const wchar_t *path) {
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.lpVerb = L"open";
    info.lpFile = path;
    info.lpParameters = L"";
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR cmdLine, int) {
    wchar_t path[CARD_PATH_MAX];
    if (!PathFromCommandLine(cmdLine, path, CARD_PATH_MAX))
        return 0;
    WaitForFile(path);
    OpenFile(path);
    return 0;
}

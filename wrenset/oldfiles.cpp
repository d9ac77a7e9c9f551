// Files that older versions of the suite left: the stub program, the bar library, the old
// task list, and help pages. The help pages go before the copy, so that those this version
// brings stay and only the ones it does not bring are gone.
#include "wrenset.h"
#include <wchar.h>

#define STUB_WINDOW_CLASS L"WrenTask"
#define HELP_PAGES 100

void RemoveOlderVersions(const wchar_t *folder) {
    CloseProgramWindow(STUB_WINDOW_CLASS, NULL);
    DeleteFileW(L"\\Windows\\WrenBar.dll");
    DeleteFileW(L"\\Windows\\WrenStub.exe");
    wchar_t path[WRENSET_PATH_MAX];
    if (JoinPath(path, WRENSET_PATH_MAX, folder, L"Tasks.exe"))
        DeleteFileW(path);
}

void RemoveOldHelp(void) {
    wchar_t path[WRENSET_PATH_MAX];
    for (int i = 0; i < HELP_PAGES; i++) {
        _snwprintf(path, WRENSET_PATH_MAX, L"\\Windows\\Marlin%2.2d.htp", i);
        path[WRENSET_PATH_MAX - 1] = 0;
        DeleteFileW(path);
    }
    DeleteFileW(L"\\Windows\\Marlin.htc");
}

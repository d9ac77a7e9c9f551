// wrenset.dll, the suite's setup library: the cabinet installer calls these four entry points
// around copying the suite's files. Before the copy and before removal the suite's programs
// are closed; one that stays open is reported, so that nothing is replaced under it.
#include "wrenset.h"
#include "setuplib.h"

static void StartShell(const wchar_t *folder) {
    wchar_t shell[WRENSET_PATH_MAX];
    if (!JoinPath(shell, WRENSET_PATH_MAX, folder, SHELL_PROGRAM))
        return;
    STARTUPINFOW start = {};
    start.cb = sizeof(start);
    PROCESS_INFORMATION process = {};
    if (CreateProcessW(shell, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &start, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

extern "C" int WINAPI Install_Init(HWND, BOOL, BOOL, const wchar_t *) {
    if (!CloseSuitePrograms())
        return SETUP_INIT_CANCEL;
    RemoveOldHelp();
    return SETUP_INIT_CONTINUE;
}

extern "C" int WINAPI Install_Exit(HWND, const wchar_t *folder, WORD, WORD, WORD, WORD, WORD) {
    if (!folder || !folder[0])
        return SETUP_EXIT_DONE;
    RegisterWithBar(folder);
    StampProgramHeaders(folder);
    RemoveOlderVersions(folder);
    WriteStartupShortcuts(folder);
    RegisterAssociations(folder);
    StartShell(folder);
    return SETUP_EXIT_DONE;
}

extern "C" int WINAPI Uninstall_Init(HWND, const wchar_t *folder) {
    if (!CloseSuitePrograms())
        return SETUP_INIT_CANCEL;
    RemoveFromBar();
    if (folder && folder[0]) {
        RemoveStartupShortcuts(folder);
        RemoveAssociations(folder);
    }
    return SETUP_INIT_CONTINUE;
}

extern "C" int WINAPI Uninstall_Exit(HWND) {
    return SETUP_EXIT_DONE;
}

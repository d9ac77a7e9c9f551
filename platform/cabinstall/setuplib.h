// The cabinet installer's setup-library interface: a package may carry a library that the
// installer loads and calls around copying its files (before and after installing, before and
// after removing). The installer passes the package's installation folder, as a device path
// without a trailing backslash.
#pragma once
#include <windows.h>

// Answers of the four entry points.
enum {
    SETUP_INIT_CONTINUE = 0, // Install_Init, Uninstall_Init: go on
    SETUP_INIT_CANCEL = 1,   // ... stop; nothing is copied or deleted
    SETUP_EXIT_DONE = 0,     // Install_Exit, Uninstall_Exit: finished
    SETUP_EXIT_UNINSTALL = 1 // Install_Exit: take the package away again
};

typedef int(WINAPI *SetupInstallInit)(HWND parent, BOOL firstCall, BOOL previouslyInstalled,
                                      const wchar_t *installDir);
typedef int(WINAPI *SetupInstallExit)(HWND parent, const wchar_t *installDir, WORD failedDirs,
                                      WORD failedFiles, WORD failedRegKeys, WORD failedRegValues,
                                      WORD failedShortcuts);
typedef int(WINAPI *SetupUninstallInit)(HWND parent, const wchar_t *installDir);
typedef int(WINAPI *SetupUninstallExit)(HWND parent);

// A program started again after the crash check ended it: it must come up, read its data and
// show no message box (a repair note, an error) while it does, and then close.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

struct CrashRestart {
    const wchar_t *exe;
    const wchar_t *args;
    const char *what; // the program, for the reasons given
    // The program's window once it is up (pid of the started process), or NULL.
    std::function<HWND(DWORD pid)> window;
    // True once the window shows the data read back.
    std::function<bool(HWND window)> read;
    // Asks the window to close.
    std::function<void(HWND window)> close;
};

// 1 when the program came up, read its data and showed no message box; else why in *why.
int CrashRestartsClean(const CrashRestart &r, std::string *why);
// The names in a folder (path ending in "\"), "." and ".." left out.
int CrashFolderCount(const std::wstring &folder);

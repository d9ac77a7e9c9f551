// The setup library's steps. The four entry points (setupentry.cpp) call them around the
// cabinet installer's copying; each step ignores failures and goes on.
#pragma once
#include <windows.h>

#define WRENSET_PATH_MAX MAX_PATH
#define SHELL_PROGRAM L"Marlin.exe"

// folder + "\" + name, without doubling a backslash at the folder's end; 0 when it does not fit.
int JoinPath(wchar_t *out, int size, const wchar_t *folder, const wchar_t *name);
// 1 when the texts are equal without regard to case.
int SameText(const wchar_t *a, const wchar_t *b);

// Closing the suite's programs before files are replaced or deleted: 1 when none of them
// still has a window.
int CloseSuitePrograms(void);
// Posts a close request to the window of that class (and title, when given) if there is one
// and waits for it: 1 when no such window is left.
int CloseProgramWindow(const wchar_t *cls, const wchar_t *title);

// The maker's bar product, when its library binds: the suite's icon and functions.
void RegisterWithBar(const wchar_t *folder);
void RemoveFromBar(void);

// Every folder\*.exe that is a PE32 image gets the running platform's version as its
// subsystem version; other files are left as they are.
void StampProgramHeaders(const wchar_t *folder);

// Files of older versions, and the help pages of an older version (before the copy).
void RemoveOlderVersions(const wchar_t *folder);
void RemoveOldHelp(void);

// The StartUp shortcuts of the shell and the battery watch.
void WriteStartupShortcuts(const wchar_t *folder);
void RemoveStartupShortcuts(const wchar_t *folder);

// File associations of zip archives and pictures.
void RegisterAssociations(const wchar_t *folder);
void RemoveAssociations(const wchar_t *folder);

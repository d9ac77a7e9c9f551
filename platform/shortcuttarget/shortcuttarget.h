// The platform's shortcut reader: the command a shortcut file holds (the text after "#" of
// the suite's shortcut text, or, for the device's own binary shortcuts, the quoted target
// and its arguments).
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif
// Fills target (size characters with the NUL) with the shortcut's command; FALSE when the
// file cannot be read, is no shortcut, or the command does not fit.
BOOL WINAPI SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int size);
#ifdef __cplusplus
}
#endif

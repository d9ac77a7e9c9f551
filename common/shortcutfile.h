// Shortcut files on the device: the shortcut text (shortcut.h) converted from and to UTF-16
// with the ANSI code page, written whole or not at all.
#pragma once
#include <windows.h>

// `N#"program"` and, when args is given and not empty, a blank and args.
int WriteShortcutQuoted(const wchar_t *file, const wchar_t *program, const wchar_t *args);
// `count#command` with the command as it stands.
int WriteShortcutCounted(const wchar_t *file, unsigned count, const wchar_t *command);
// A typed command with the count its leading part gives (ShortcutCommandCount).
int WriteShortcutCommand(const wchar_t *file, const wchar_t *command);
// The command after "#" (size characters with the NUL); 0 when the file cannot be read, is
// not a shortcut or does not fit.
int ReadShortcutCommand(const wchar_t *file, wchar_t *command, int size);

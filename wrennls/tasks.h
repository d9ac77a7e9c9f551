// The task helpers' shared pieces inside the library: the shell window lookup and the
// string numbers they use.
#pragma once
#include <windows.h>
#include "taskres.h"

// The shell's main window: class 1210 "Mrl", title 1211 "Marlin".
#define STR_SHELL_CLASS 1210
#define STR_SHELL_TITLE 1211
// A helper window of the platform that is never a task.
#define STR_CURSOR_WINDOW 1479
// The text of the "Nuke It?" dialog.
#define STR_NUKE_TEXT 1334

// Looks the shell window up again; NULL when the shell is not running.
HWND FindShellWindow(void);

// The start every dialog of the desktop gets: the platform's dialog initialisation (Done
// button, input panel lowered), the caption help button, and the suite's fonts and texts.
#pragma once
#include <windows.h>

void DeskInitDialog(HWND dialog);

// A call of aygshell taken by name; NULL when the library or the name is missing.
FARPROC AygshellCall(const char *name);

// Calls of the platform's shell library that the desktop takes by name.
#pragma once
#include <windows.h>

// A call of aygshell taken by name; NULL when the library or the name is missing.
FARPROC AygshellCall(const char *name);

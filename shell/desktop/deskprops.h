// The Button Properties dialog for a new program button or folder (command New): the
// Start-Menu shortcuts to copy from ("->NewFolder" first), the application and the document
// chosen with the Browse dialog, the icon preview, and the name.
#pragma once
#include <windows.h>

// Runs the dialog over the current folder; 1 when a record was made.
int RunNewButtonDialog(void);

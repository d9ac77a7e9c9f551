// The Button Properties dialog for a new program button or folder (command New) and for an
// item of the desktop (tap mode Properties): the Start-Menu shortcuts to copy from
// ("->NewFolder" first), the application and the document chosen with the Browse dialog, the
// icon preview and an icon file, and the name.
#pragma once
#include <windows.h>

// Runs the dialog for a new item of the current folder; 1 when a record was made.
int RunNewButtonDialog(void);
// Runs it for item index of the current folder; on OK the new record takes the item's place
// and the old one goes to the Recycle Bin. 1 when the item was changed.
int RunEditButtonDialog(int index);

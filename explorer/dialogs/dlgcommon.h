// What the dialogs of Explorer share: the set-up every suite dialog gets, its texts from the
// string table, and the help topic its help request shows.
#pragma once
#include <windows.h>

// The suite's set-up, then the texts of the listed controls (ids are string numbers; a list
// ends with 0).
void PrepareDialog(HWND dialog, const int *textIds);
// The topic the help request of the next dialog shows.
void SetHelpTopic(int topic);
// Shows the help page of the stored topic.
void ShowHelpTopic(void);

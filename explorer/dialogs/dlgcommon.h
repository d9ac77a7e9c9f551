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
// What every dialog answers alike: the help request, and Cancel (or closing), which ends the
// dialog with 0. 1 when the message was handled.
int StandardDialogMessage(HWND dialog, UINT message, WPARAM wp);
// 1 for the OK button or the Enter key.
int IsOkCommand(WPARAM wp);

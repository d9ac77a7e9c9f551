// The "Which is it?" question about deleting the Recycle Bin (dialog 1042 of btndialogs.rc,
// which the program compiles in). prepare, when given, sets up the open dialog (fonts,
// texts, help button); help, when given, answers the dialog's help request; the answer is
// BTN_RECYCLE_EMPTY, BTN_RECYCLE_DELETE or BTN_RECYCLE_CANCEL.
#pragma once
#include <windows.h>

int BtnAskWhichIsIt(HINSTANCE instance, HWND owner, void (*prepare)(HWND dialog),
                    void (*help)(HWND dialog));

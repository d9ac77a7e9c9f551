// Message boxes that fit the small screen: the box is laid out anew when it first appears,
// its text wrapped to the screen's width, the buttons moved under it, the box centred.
#pragma once
#include <windows.h>

// MessageBoxW with the same arguments and result, the box fitted to the work area.
int FittedMessageBox(HWND owner, const WCHAR *text, const WCHAR *caption, UINT type);

// Lays out a shown message box (class "#32770") to fit the work area; 1 when it was laid out,
// 0 when the window holds no message text.
int FitMessageBox(HWND box);

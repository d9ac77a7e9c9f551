// Dialog initialisation through the platform's shell library: every dialog of the suite gets
// the Done button and asks for the input panel lowered.
#pragma once
#include <windows.h>
#include "../platform/aygshell/aygshell.h"

// The flags the suite's dialogs ask for (the Done button is always added).
#define DLGINIT_SUITE_FLAGS SHIDIF_SIPDOWN

// Initialises the dialog with the flags asked for plus SHIDIF_DONEBUTTON. The shell library
// ("aygshell", by name) is bound at the first call; when it or "SHInitDialog" is missing the
// helper does nothing from then on. 1 when the dialog was initialised.
int InitDialogShell(HWND dialog, DWORD flags);

// The set-up every dialog of the suite gets when it opens: the shell library's
// initialisation with the flags asked for, its place on the visible desktop (below the
// platform's task bar), the caption's help button, and the suite's fonts and texts (through
// the bound wrennls).
void InitSuiteDialog(HWND dialog, DWORD flags);

// Where a property sheet of the suite may lie: the visible desktop (below the platform's task
// bar) down to the bottom of the work area, as the input panel is lowered by the user to
// reach what lies under it.
void SuiteSheetArea(RECT *area);

// A dialog made shorter than its template: its controls moved up in proportion (group boxes
// made shorter with them) so that the lowest ends at the dialog's bottom. Does nothing when
// they fit.
void FitDialogControls(HWND dialog);

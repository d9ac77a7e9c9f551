// The Start-Menu import: the shortcuts of the platform's Start Menu copied into the button
// file as program buttons (all of them, or those changed since the last import), in folders
// that mirror the Start Menu's when asked; its dialog, and the automatic import on
// activation.
#pragma once
#include <windows.h>

// Settings word 58: folder preservation (the automatic import is SET58_AUTO_IMPORT).
#define SET58_PRESERVE_FOLDERS 0x0040

// Set while an import or a compaction changes the button file: neither starts then. The walk
// of an import lets messages through, so a close asked for meanwhile waits for its end.
extern int gButtonFileBusy;
// Marks the button file busy; 0 when it already was.
int BeginButtonFileWork(void);
// Ends the busy time, and closes the desktop when that was asked for meanwhile.
void EndButtonFileWork(void);
// A close asked for while the button file is busy: 1 when it was put off until the end.
int PutOffClose(void);

// Whether an import can start now: the button file is open and nothing else changes it.
int ImportCanRun(void);
// The dialog "Import from Start Menu" (command 1730).
void ShowImportDialog(void);
// The import run; everything takes every shortcut, else those written since "ftLastImport".
// Ends by storing the time of the run as "ftLastImport". 0 when it could not run.
int ImportStartMenu(int everything);
// The automatic import on activation (the caller keeps its 60-second pace).
void AutoImportStartMenu(void);

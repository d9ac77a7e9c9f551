// The Start-Menu import: the shortcuts of the platform's Start Menu copied into the button
// file as program buttons (all of them, or those changed since the last import), in folders
// that mirror the Start Menu's when asked; its dialog, and the automatic import on
// activation.
#pragma once
#include <windows.h>

// Settings word 58: folder preservation (the automatic import is SET58_AUTO_IMPORT).
#define SET58_PRESERVE_FOLDERS 0x0040

// Whether an import can start now: the button file is open and nothing else changes it.
int ImportCanRun(void);
// The dialog "Import from Start Menu" (command 1730).
void ShowImportDialog(void);
// The import run; everything takes every shortcut, else those written since "ftLastImport".
// A walk that reached the whole Start Menu ends by storing the time of the run as
// "ftLastImport"; one that left part of it out keeps the stored time and says so in
// *complete. 0 when it could not run.
int ImportStartMenu(int everything, int *complete);
// The automatic import on activation (the caller keeps its 60-second pace); the first
// incomplete one of the desktop's run is reported.
void AutoImportStartMenu(void);

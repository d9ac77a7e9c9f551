// The button file as the desktop uses it: the open file, the current folder, and the user
// operations that change the tree followed by a refill of the desktop.
#pragma once
#include "btnfile.h"

extern ButtonFile gButtons;

// Set while a change of the button file runs (an import, a command, a tap action, a drop, an
// edit with its dialog): the questions and dialogs of a change, and the walk of an import,
// let messages through, and no other change may start inside them. A close asked for
// meanwhile waits for the end.
extern int gButtonFileBusy;
// Marks the button file busy; 0 when it already was.
int BeginButtonFileWork(void);
// Ends the busy time, and closes the desktop when that was asked for meanwhile.
void EndButtonFileWork(void);
// A close asked for while the button file is busy: 1 when it was put off until the end.
int PutOffClose(void);

int DeskButtonsOpen(void);
void DeskCreateSpecial(BtnSpecial which);
void DeskNewButton(void);
void DeskBackup(void);
void DeskRestore(void);
void DeskCompact(void);
void DeskDeleteFile(void);
void DeskUndo(void);
void DeskPaste(void);
// Opens folder (its node offset) as the current folder, with its wallpaper.
void DeskOpenFolder(uint32_t folder);
void DeskEditProperties(int index);

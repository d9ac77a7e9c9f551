// The button file as the desktop uses it: the open file, the current folder, and the user
// operations that change the tree followed by a refill of the desktop.
#pragma once
#include "btnfile.h"

extern ButtonFile gButtons;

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

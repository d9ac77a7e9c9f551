// The shell's side of the button file: messages and names through the shared library, the
// "Which is it?" dialog, the registry for the icon positions and the real file's compaction.
// The launching code fills in the icon capture and the control-panel filler.
#pragma once
#include <windows.h>
#include "btnfile.h"

struct BtnShellHost {
    HWND owner;         // owner of the messages and the dialog
    HINSTANCE instance; // the module that holds dialog 1042
    // Captures the program's icon into a descriptor that has none: of string 3 when its
    // extension is "cpl", else of string 1 (null: the image is left as it is).
    void (*capture)(ButtonDescriptor *d, int colour);
    // Fills a new control-panel folder (null: it holds only its Parent link).
    void (*fillControlPanel)(ButtonFile *bf, uint32_t folder);
};

// host is filled with the shell's functions, all working on ctx (which must stay alive).
void BtnMakeShellHost(BtnHost *host, BtnShellHost *ctx);

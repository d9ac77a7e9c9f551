// The set-up every dialog of Pictor gets: the shell library's dialog initialisation (Done
// button, input panel lowered), the caption's help button, and the suite's fonts and texts.
#include "pictor.h"
#include "dlginit.h"

void PictorInitDialog(HWND dialog) {
    InitDialogShell(dialog, DLGINIT_SUITE_FLAGS);
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

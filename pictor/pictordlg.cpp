// The set-up every dialog of the suite gets: the shell library's dialog initialisation
// (Done button, input panel lowered), the caption's help button, and the suite's fonts and
// texts.
#include "pictor.h"
#include "aygshell.h"

static SHInitDialogProc ShellInitDialog(void) {
    static int looked;
    static SHInitDialogProc proc;
    if (!looked) {
        looked = 1;
        HMODULE library = LoadLibraryW(L"aygshell");
        if (library)
            proc = (SHInitDialogProc)(void *)GetProcAddress(library, "SHInitDialog");
    }
    return proc;
}

void PictorInitDialog(HWND dialog) {
    SHInitDialogProc init = ShellInitDialog();
    if (init) {
        SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN};
        init(&info);
    }
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

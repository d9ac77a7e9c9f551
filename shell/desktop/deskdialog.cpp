// The desktop's dialog initialisation, with "SHInitDialog" taken from aygshell by name.
#include "deskstate.h"
#include "deskdialog.h"
#include "aygshell.h"

FARPROC AygshellCall(const char *name) {
    static HMODULE ayg;
    static int loaded;
    if (!loaded) {
        loaded = 1;
        ayg = LoadLibraryW(L"aygshell");
    }
    return ayg ? GetProcAddress(ayg, name) : NULL;
}

void DeskInitDialog(HWND dialog) {
    static SHInitDialogProc init = (SHInitDialogProc)AygshellCall("SHInitDialog");
    if (init) {
        SHINITDLGINFO info = {SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN};
        init(&info);
    }
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

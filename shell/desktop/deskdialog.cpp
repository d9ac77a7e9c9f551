// The desktop's dialog initialisation, and calls of aygshell taken by name.
#include "deskstate.h"
#include "deskdialog.h"
#include "aygshell.h"
#include "dlginit.h"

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
    InitDialogShell(dialog, DLGINIT_SUITE_FLAGS);
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

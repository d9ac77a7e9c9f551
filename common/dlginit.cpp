// Dialog initialisation: "SHInitDialog" of aygshell, bound by name once per program.
#include "dlginit.h"
#include "nlsbind.h"
#include "ceplatform.h"

enum DlgInitBinding { kDlgInitUnbound, kDlgInitBound, kDlgInitMissing };

static DlgInitBinding g_binding = kDlgInitUnbound;
static SHInitDialogProc g_initDialog;

static int BindInitDialog(void) {
    if (g_binding == kDlgInitUnbound) {
        HMODULE ayg = LoadLibraryW(L"aygshell");
        g_initDialog = ayg ? (SHInitDialogProc)GetProcAddress(ayg, "SHInitDialog") : NULL;
        if (ayg && !g_initDialog)
            FreeLibrary(ayg);
        g_binding = g_initDialog ? kDlgInitBound : kDlgInitMissing;
    }
    return g_binding == kDlgInitBound;
}

int InitDialogShell(HWND dialog, DWORD flags) {
    if (!BindInitDialog())
        return 0;
    SHINITDLGINFO info;
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = flags | SHIDIF_DONEBUTTON;
    return g_initDialog(&info) ? 1 : 0;
}

void InitSuiteDialog(HWND dialog, DWORD flags) {
    InitDialogShell(dialog, flags);
    CeKeepOnVisibleDesktop(dialog);
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

// Binds the shared library's exports by name, in the order every program of the suite binds
// them.
#include "nlsbind.h"
#include <string.h>

// Fills one global table with the addresses of the shared library's exports, all of them or none.
// BindNls walks kNlsExports, which pairs export names with slots in Nls, and ReleaseNls undoes it.
// Calls through Nls are valid only between a successful BindNls and ReleaseNls.
NlsBinding Nls;

struct NlsExportName {
    const char *name;
    FARPROC *slot;
};

// One spelling serves as both export name and field: NLS_SLOT(GetNLS) gives "GetNLS" and the
// address of Nls.GetNLS.
#define NLS_SLOT(export)                                                                           \
    { #export, (FARPROC *)&Nls.export }

// A function field added to NlsBinding needs a row here, or it stays null although BindNls returns
// 1.
static const NlsExportName kNlsExports[] = {
    NLS_SLOT(GetNLS),          NLS_SLOT(CopyNLS),           NLS_SLOT(InitNLS),
    NLS_SLOT(CloseNLS),        NLS_SLOT(InitToolBarStruct), NLS_SLOT(RectToWind),
    NLS_SLOT(SetBmpToSysCol),  NLS_SLOT(SelectAllText),     NLS_SLOT(SetVars),
    NLS_SLOT(SetBmiPal2),      NLS_SLOT(GetSetSysFontID),   NLS_SLOT(GoToTask),
    NLS_SLOT(GetStubInfo),     NLS_SLOT(InitCombo),         NLS_SLOT(SetStubInfo),
    NLS_SLOT(InitStubInfo),    NLS_SLOT(MakeToolBar),       NLS_SLOT(CloseTask),
    NLS_SLOT(GetOurPathD),     NLS_SLOT(HelpGannetD),       NLS_SLOT(ContextHelpD),
    NLS_SLOT(SetContextHelp),  NLS_SLOT(GetColorModeD),     NLS_SLOT(GetSetDelRegData),
    NLS_SLOT(SetNLSChildText), NLS_SLOT(SetDlgChildFonts),  NLS_SLOT(SetSipD),
    NLS_SLOT(LoadFontNamesD),  NLS_SLOT(MakeMarlinFontsD),  NLS_SLOT(GetSettingsD),
    NLS_SLOT(ShowMessageD),    NLS_SLOT(MakeFontDesc),      NLS_SLOT(SetBmiHeadM),
    NLS_SLOT(SetBmiHead),      NLS_SLOT(GetTopTask),        NLS_SLOT(DoNextTask),
    NLS_SLOT(CaptureScreen),   NLS_SLOT(SubClass),          NLS_SLOT(UnSubClass),
    NLS_SLOT(RegStrAppend),    NLS_SLOT(SetWindStyle),      NLS_SLOT(GetFileExt),
    NLS_SLOT(CheckMessages),   NLS_SLOT(GetFileName),       NLS_SLOT(UpdateStubInfo),
    NLS_SLOT(SetNLSDlgText),
};

int BindNls(void) {
    memset(&Nls, 0, sizeof(Nls));
    HMODULE library = LoadLibraryW(L"wrennls.dll");
    if (!library)
        return 0;
    for (const NlsExportName &e : kNlsExports) {
        *e.slot = GetProcAddress(library, e.name);
        if (!*e.slot) {
            FreeLibrary(library);
            // Slots filled before the missing name point into the library just freed, so they are
            // cleared too.
            memset(&Nls, 0, sizeof(Nls));
            return 0;
        }
    }
    Nls.library = library;
    return 1;
}

// After a failed BindNls or an earlier release, library is null and only the clearing is repeated.
void ReleaseNls(void) {
    if (Nls.library)
        FreeLibrary(Nls.library);
    memset(&Nls, 0, sizeof(Nls));
}

// What every dialog of the editor does when it opens: the platform's dialog set-up with the
// Done button, the caption's help button, the suite's fonts and texts, the caption from the
// string table. Also the place of the registry text files.
#include "hivewright.h"
#include "dlginit.h"

void HiveInitDialog(HWND dialog, int number, int lowerInputPanel) {
    InitSuiteDialog(dialog, lowerInputPanel ? DLGINIT_SUITE_FLAGS : 0);
    Nls.SetNLSDlgText(dialog, number);
}

void RegFolder(wchar_t *folder) {
    Nls.GetOurPathD(folder, NULL);
    lstrcatW(folder, Nls.GetNLS(STR_REG_FOLDER));
    lstrcatW(folder, L"\\");
}

void RegFilePath(const wchar_t *name, wchar_t *path) {
    RegFolder(path);
    lstrcatW(path, name);
    lstrcatW(path, L".");
    lstrcatW(path, Nls.GetNLS(STR_REG_EXTENSION));
}

INT_PTR HiveDialogDefault(HWND dialog, UINT message, int command) {
    if (message == WM_HELP) {
        Nls.ContextHelpD(g_hive.instance, g_hive.helpTopic);
        return TRUE;
    }
    if (message == WM_CLOSE ||
        (message == WM_COMMAND && (command == IDC_CANCEL || command == IDCANCEL))) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

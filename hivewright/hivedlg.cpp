// What every dialog of the editor does when it opens: the platform's dialog set-up with the
// Done button, the caption's help button, the suite's fonts and texts, the caption from the
// string table. Also the place of the registry text files.
#include "hivewright.h"
#include "dlginit.h"

void HiveInitDialog(HWND dialog, int number, int lowerInputPanel) {
    InitSuiteDialog(dialog, lowerInputPanel ? DLGINIT_SUITE_FLAGS : 0);
    Nls.SetNLSDlgText(dialog, number);
}

// Appends text behind what the buffer of cap units holds; 0 when it does not fit whole.
static int AppendText(wchar_t *buffer, int cap, const wchar_t *text) {
    int used = lstrlenW(buffer), length = lstrlenW(text);
    if (used + length >= cap)
        return 0;
    memcpy(buffer + used, text, (length + 1) * sizeof(wchar_t));
    return 1;
}

int RegFolder(wchar_t *folder, int cap) {
    wchar_t program[MAX_PATH];
    Nls.GetOurPathD(program, NULL);
    folder[0] = 0;
    if (AppendText(folder, cap, program) && AppendText(folder, cap, Nls.GetNLS(STR_REG_FOLDER)) &&
        AppendText(folder, cap, L"\\"))
        return 1;
    folder[0] = 0;
    return 0;
}

int RegFilePath(const wchar_t *name, wchar_t *path, int cap) {
    if (RegFolder(path, cap) && AppendText(path, cap, name) && AppendText(path, cap, L".") &&
        AppendText(path, cap, Nls.GetNLS(STR_REG_EXTENSION)))
        return 1;
    path[0] = 0;
    return 0;
}

int RegFileNameAllowed(const wchar_t *name) {
    if (!name[0])
        return 0;
    for (const wchar_t *c = name; *c; c++) {
        if (*c == L'\\' || *c == L'/' || *c == L':')
            return 0;
        if (c[0] == L'.' && c[1] == L'.')
            return 0;
    }
    return 1;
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

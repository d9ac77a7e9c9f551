// The set-up and help topic of Explorer's dialogs.
#include "explorer.h"
#include "dlgcommon.h"
#include "dlginit.h"

// Sets up dialogs and answers their help and Cancel messages; the one topic stored here serves all
// of them, so it has to be set before a dialog can ask for help.
static int g_helpTopic;

void PrepareDialog(HWND dialog, const int *textIds) {
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    // A listed id without a control in this dialog is passed over.
    for (const int *id = textIds; *id; id++)
        if (HWND control = GetDlgItem(dialog, *id))
            Nls.SetNLSDlgText(control, (UINT)*id);
}

void SetHelpTopic(int topic) {
    g_helpTopic = topic;
}

void ShowHelpTopic(void) {
    Nls.ContextHelpD(NULL, g_helpTopic);
}

#define ID_OK 1606
#define ID_CANCEL 1607

int StandardDialogMessage(HWND dialog, UINT message, WPARAM wp) {
    if (message == WM_HELP) {
        ShowHelpTopic();
        return 1;
    }
    if (message == WM_COMMAND && (LOWORD(wp) == ID_CANCEL || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dialog, 0);
        return 1;
    }
    return 0;
}

int IsOkCommand(WPARAM wp) {
    return LOWORD(wp) == ID_OK || LOWORD(wp) == IDOK;
}

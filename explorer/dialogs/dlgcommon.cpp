// The set-up and help topic of Explorer's dialogs.
#include "explorer.h"
#include "dlgcommon.h"
#include "dlginit.h"

static int g_helpTopic;

void PrepareDialog(HWND dialog, const int *textIds) {
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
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

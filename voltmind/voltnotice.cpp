// The notice after a further full hour on battery: a small modeless window of its own (no
// owner), one at a time; its OK button closes it.
#include "voltmind.h"
#include "voltres.h"
#include "voltupdate.h"
#include "ceplatform.h"

// Opens the hour notice as a modeless dialog and fills it in while it is being created. The hours
// travel as the creation parameter to WM_INITDIALOG. The handle in g_volt.notice blocks a second
// notice and lets the message loop serve the dialog's keys; destroying the window clears it, so a
// later hour can open another.
#define VOLT_NOTICE_FORMAT 1459
#define VOLT_NOTICE_PLURAL 1460
#define VOLT_NOTICE_CAPTION 1327
#define VOLT_NOTICE_CHARS 256

static BOOL CALLBACK LocaliseChild(HWND child, LPARAM) {
    Nls.SetNLSChildText(child);
    return TRUE;
}

static INT_PTR OnNoticeInit(HWND dialog, int hours) {
    EnumChildWindows(dialog, LocaliseChild, 0);
    Nls.SetNLSDlgText(dialog, VOLT_NOTICE_CAPTION);
    wchar_t plural[16];
    lstrcpynW(plural, Nls.GetNLS(VOLT_NOTICE_PLURAL), 16);
    wchar_t text[VOLT_NOTICE_CHARS];
    VoltNoticeText(Nls.GetNLS(VOLT_NOTICE_FORMAT), (uint32_t)hours, plural, text,
                   VOLT_NOTICE_CHARS);
    // Set after the pass over the children, so that pass cannot replace the finished text.
    SetDlgItemTextW(dialog, IDC_VOLT_NOTICE_TEXT, text);
    CeKeepOnVisibleDesktop(dialog);
    return TRUE;
}

static INT_PTR CALLBACK NoticeProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_INITDIALOG:
        return OnNoticeInit(dialog, (int)lp);
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)
            DestroyWindow(dialog);
        return TRUE;
    case WM_CLOSE:
        // A modeless dialog is ended by DestroyWindow, not EndDialog.
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        g_volt.notice = NULL;
        return TRUE;
    }
    return FALSE;
}

void VoltShowNotice(int hours) {
    if (g_volt.notice && IsWindow(g_volt.notice))
        return;
    // OnNoticeInit runs inside this call, before g_volt.notice is set.
    g_volt.notice = CreateDialogParamW(g_volt.instance, MAKEINTRESOURCEW(IDD_VOLT_NOTICE), NULL,
                                       NoticeProc, (LPARAM)hours);
    if (!g_volt.notice)
        return;
    ShowWindow(g_volt.notice, SW_SHOW);
    SetForegroundWindow(g_volt.notice);
}

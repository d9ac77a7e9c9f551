// The dialog "Which is it?": deleting the Recycle Bin either empties it (by compacting the
// button file) or removes it from the desktop.
#include <windows.h>
#include "btndialogs.h"
#include "btnfile.h"
#include "btnwhich.h"

static void (*g_prepare)(HWND dialog);
static void (*g_help)(HWND dialog);

static INT_PTR OnInitDialog(HWND dialog) {
    if (g_prepare)
        g_prepare(dialog);
    return TRUE;
}

static INT_PTR OnCommand(HWND dialog, WORD id) {
    switch (id) {
    case IDC_BTN_WHICH_EMPTY:
        EndDialog(dialog, BTN_RECYCLE_EMPTY);
        return TRUE;
    case IDC_BTN_WHICH_DELETE:
        EndDialog(dialog, BTN_RECYCLE_DELETE);
        return TRUE;
    case IDC_BTN_WHICH_CANCEL:
    case IDCANCEL:
    case IDOK: // the Done button of the caption closes the question unanswered
        EndDialog(dialog, BTN_RECYCLE_CANCEL);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK WhichProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog);
    case WM_COMMAND:
        return OnCommand(dialog, LOWORD(wParam));
    case WM_CLOSE:
        EndDialog(dialog, BTN_RECYCLE_CANCEL);
        return TRUE;
    case WM_HELP:
        if (g_help)
            g_help(dialog);
        return TRUE;
    }
    return FALSE;
}

int BtnAskWhichIsIt(HINSTANCE instance, HWND owner, void (*prepare)(HWND dialog),
                    void (*help)(HWND dialog)) {
    g_prepare = prepare;
    g_help = help;
    INT_PTR answer =
        DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_BTN_WHICH), owner, WhichProc, 0);
    g_prepare = NULL;
    g_help = NULL;
    if (answer == BTN_RECYCLE_EMPTY || answer == BTN_RECYCLE_DELETE)
        return (int)answer;
    return BTN_RECYCLE_CANCEL;
}

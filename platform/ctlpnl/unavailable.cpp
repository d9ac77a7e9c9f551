// The host's own small page: tells which applet is not available on this device (or could not
// be started) instead of failing silently.
#include "unavailable.h"
#include "cplhost.h"
#include "ctlpnlres.h"
#include "ceplatform.h"
#include <wchar.h>

// Shows a modal dialog whose text explains why an applet did not open. ShowUnavailablePage packs
// its arguments into a record on its own stack and passes the address as the dialog parameter.
// UnavailableProc receives it with WM_INITDIALOG, and FormatReason turns the result code into the
// sentence shown. The record needs no copy, because DialogBoxParamW does not return until the
// dialog has ended.
#define UNAVAILABLE_TEXT_MAX 400

struct UnavailableInfo {
    const wchar_t *path;
    int applet;
    int result;
};

static void FormatReason(const UnavailableInfo *info, wchar_t *text, int chars) {
    switch (info->result) {
    case CPLHOST_NO_FILE:
        _snwprintf(text, chars, L"No control-panel applet was named.");
        break;
    case CPLHOST_NOT_APPLET:
        _snwprintf(text, chars, L"\"%ls\" is not a control-panel applet, or it could not start.",
                   info->path);
        break;
    case CPLHOST_NO_SUCH:
        _snwprintf(text, chars, L"Applet %d of \"%ls\" is not available on this device.",
                   info->applet, info->path);
        break;
    // Result codes without a case of their own get this general wording, which leaves out the
    // applet number.
    default:
        _snwprintf(text, chars,
                   L"The control-panel applet \"%ls\" is not available on this device.",
                   info->path);
        break;
    }
    // _snwprintf writes no terminator when the text fills the buffer, so a very long path would
    // otherwise leave the string open.
    text[chars - 1] = 0;
}

static INT_PTR OnInitDialog(HWND dialog, const UnavailableInfo *info) {
    wchar_t text[UNAVAILABLE_TEXT_MAX];
    FormatReason(info, text, UNAVAILABLE_TEXT_MAX);
    SetDlgItemTextW(dialog, IDC_UNAVAILABLE_TEXT, text);
    return TRUE;
}

static INT_PTR CALLBACK UnavailableProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, (const UnavailableInfo *)lp);
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wp));
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

void ShowUnavailablePage(HINSTANCE instance, const wchar_t *path, int applet, int result) {
    UnavailableInfo info = {path, applet, result};
    CeRegisterDialogClass(instance);
    DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_UNAVAILABLE), NULL, UnavailableProc,
                    (LPARAM)&info);
}

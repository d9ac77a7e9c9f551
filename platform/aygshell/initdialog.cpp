// Dialog initialisation: the Done button in the caption, the input panel lowered, and the
// dialog sized to the visible desktop or the whole screen when asked. The caption's close
// button serves as the Done button: it ends the dialog with IDOK, as Done does on the handheld;
// the dialog carries a mark that it has one.
#include "aygshell.h"
#include "ceplatform.h"

BOOL AygLowerSip(void);

// Where a dialog with the Done button keeps its own window procedure.
static const wchar_t kDoneOldProcProp[] = L"WrenDoneOldProc";

static LRESULT CALLBACK DoneButtonProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC old = (WNDPROC)GetPropW(dialog, kDoneOldProcProp);
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_CLOSE) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(dialog, GWLP_WNDPROC, (LONG_PTR)old);
        RemovePropW(dialog, kDoneOldProcProp);
        RemovePropW(dialog, AYG_DONE_BUTTON_PROP);
    }
    return CallWindowProcW(old, dialog, msg, wp, lp);
}

static void GiveDoneButton(HWND dialog) {
    if (GetPropW(dialog, AYG_DONE_BUTTON_PROP))
        return;
    SetPropW(dialog, AYG_DONE_BUTTON_PROP, (HANDLE)1);
    SetPropW(dialog, kDoneOldProcProp, (HANDLE)GetWindowLongPtrW(dialog, GWLP_WNDPROC));
    SetWindowLongPtrW(dialog, GWLP_WNDPROC, (LONG_PTR)DoneButtonProc);
}

static void SizeDialog(HWND dialog, DWORD flags) {
    RECT area;
    if (flags & SHIDIF_SIZEDLGFULLSCREEN) {
        SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    } else {
        SIPINFO sip = {};
        sip.cbSize = sizeof(sip);
        if (!SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0))
            return;
        area = sip.rcVisibleDesktop;
    }
    SetWindowPos(dialog, NULL, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info) {
    if (!info || !IsWindow(info->hDlg)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!(info->dwMask & SHIDIM_FLAGS))
        return TRUE;
    DWORD flags = info->dwFlags;
    if (flags & SHIDIF_DONEBUTTON)
        GiveDoneButton(info->hDlg);
    if (flags & SHIDIF_SIPDOWN)
        AygLowerSip();
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN))
        SizeDialog(info->hDlg, flags);
    return TRUE;
}

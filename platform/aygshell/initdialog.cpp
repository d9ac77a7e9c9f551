// Dialog initialisation: the Done button in the caption (here a mark on the dialog that the
// dialog's owner and the tests can read), the input panel lowered, and the dialog sized to the
// visible desktop or the whole screen when asked.
#include "aygshell.h"
#include "ceplatform.h"

BOOL AygLowerSip(void);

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
        SetPropW(info->hDlg, AYG_DONE_BUTTON_PROP, (HANDLE)1);
    if (flags & SHIDIF_SIPDOWN)
        AygLowerSip();
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN))
        SizeDialog(info->hDlg, flags);
    return TRUE;
}

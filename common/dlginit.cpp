// Dialog initialisation: "SHInitDialog" of aygshell, bound by name once per program; the
// place of the suite's dialogs and sheets on the visible desktop.
#include "dlginit.h"
#include "nlsbind.h"
#include "ceplatform.h"

// Sets up dialogs through a shell export looked up at run time, and fits windows and controls to
// the visible desktop. BindInitDialog settles g_binding on its first call, and InitDialogShell
// goes through g_initDialog only when the export was found. InitSuiteDialog also calls through the
// Nls table, so BindNls must have succeeded before it runs.
enum DlgInitBinding { kDlgInitUnbound, kDlgInitBound, kDlgInitMissing };

static DlgInitBinding g_binding = kDlgInitUnbound;
static SHInitDialogProc g_initDialog;

static int BindInitDialog(void) {
    if (g_binding == kDlgInitUnbound) {
        HMODULE ayg = LoadLibraryW(L"aygshell");
        g_initDialog = ayg ? (SHInitDialogProc)GetProcAddress(ayg, "SHInitDialog") : NULL;
        // On success the library stays loaded, because g_initDialog points into it.
        if (ayg && !g_initDialog)
            FreeLibrary(ayg);
        g_binding = g_initDialog ? kDlgInitBound : kDlgInitMissing;
    }
    return g_binding == kDlgInitBound;
}

int InitDialogShell(HWND dialog, DWORD flags) {
    if (!BindInitDialog())
        return 0;
    SHINITDLGINFO info;
    info.dwMask = SHIDIM_FLAGS;
    info.hDlg = dialog;
    info.dwFlags = flags | SHIDIF_DONEBUTTON;
    return g_initDialog(&info) ? 1 : 0;
}

void InitSuiteDialog(HWND dialog, DWORD flags) {
    InitDialogShell(dialog, flags);
    CeKeepOnVisibleDesktop(dialog);
    Nls.SetContextHelp(dialog);
    Nls.SetDlgChildFonts(dialog);
}

void SuiteSheetArea(RECT *area) {
    RECT work;
    CeVisibleDesktop(area);
    // Only the bottom edge can move, and only downwards: 294 with a work area ending at 320
    // becomes 320.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && work.bottom > area->bottom)
        area->bottom = work.bottom;
}

// Longer class names are cut to seven characters and still cannot equal "Button".
static int IsGroupBox(HWND control) {
    WCHAR name[8];
    return GetClassNameW(control, name, 8) && lstrcmpiW(name, L"Button") == 0 &&
           (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

static void ChildRect(HWND dialog, HWND child, RECT *r) {
    GetWindowRect(child, r);
    MapWindowPoints(NULL, dialog, (POINT *)r, 2);
}

void FitDialogControls(HWND dialog) {
    RECT client, r;
    GetClientRect(dialog, &client);
    int low = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        ChildRect(dialog, c, &r);
        if (r.bottom > low)
            low = r.bottom;
    }
    if (low <= client.bottom || client.bottom <= 0)
        return;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        ChildRect(dialog, c, &r);
        // With a client height of 200 and low at 250, a control at 100 to 120 moves to 80 and
        // stays 20 high, while a group box at 50 to 250 becomes 40 to 200.
        int top = MulDiv(r.top, client.bottom, low), height = r.bottom - r.top;
        if (IsGroupBox(c))
            height = MulDiv(r.bottom, client.bottom, low) - top;
        // Unscaled heights can overshoot: 230 to 250 scales to a top of 184, which is pulled back
        // to 180.
        if (top + height > client.bottom)
            top = client.bottom - height;
        SetWindowPos(c, NULL, r.left, top, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// themes.cpl: the control-panel entry, the owner window and the property sheet. When the
// sheet closes the shell is told to reload its settings and look.
#include "themesapp.h"
#include "dlginit.h"
#include "nametext.h"
#include "zipbind.h"
#include <cpl.h>
#include <initializer_list>

// Posted by SheetCallback to the owner window, so that FitSheet runs from the sheet's message loop
// and not in the middle of its creation.
#define OWNER_FIT_SHEET (WM_APP + 1)
#define SHEET_APPLY_BUTTON 0x3021

ThemesApp g_app;

// The parts of the path are parted by nulls and the list ends in an empty part, so a plain string
// call would see only "Software". The last part names the value, the one StoreSettings writes as
// well.
static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";

void CopyText(UINT number, wchar_t *out, int chars) {
    lstrcpynW(out, Nls.GetNLS(number), chars);
}

void ShowCantProcess(HWND owner, const wchar_t *what) {
    wchar_t format[128], text[THEME_PROBLEM_CHARS + 128];
    CopyText(STR_CANT_PROCESS, format, 128);
    FillNameText(format, what, text, THEME_PROBLEM_CHARS + 128);
    Nls.ShowMessageD(0, text, owner);
}

// lastPage is more than a memory of the page: the Themes page applies its theme on OK only if this
// holds PAGE_THEMES, so a page has to report here when it becomes active.
void PageActivated(int index, int topic, int raiseSip) {
    g_app.settings.lastPage = (int16_t)index;
    g_app.helpTopic = topic;
    Nls.SetSipD(raiseSip, &g_app.sipState);
}

void PageHelp(void) {
    Nls.ContextHelpD(g_app.instance, g_app.helpTopic);
}

// A window of the sheet made narrower and shorter, or, with move, moved left and up.
static void Smaller(HWND window, int dx, int dy, int move) {
    RECT r;
    GetWindowRect(window, &r);
    MapWindowPoints(NULL, GetParent(window), (POINT *)&r, 2);
    if (move)
        SetWindowPos(window, NULL, r.left - dx, r.top - dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    else
        SetWindowPos(window, NULL, 0, 0, r.right - r.left - dx, r.bottom - r.top - dy,
                     SWP_NOMOVE | SWP_NOZORDER);
}

// The platform's sheet is wider than the handheld's screen and taller than the visible
// desktop: the sheet, its tab control and the page shown are made smaller, its buttons moved
// in (pages made later take the tab's size, their controls moved up to fit), and the sheet
// is placed below the platform's task bar.
static void FitSheet(HWND sheet) {
    RECT r, area;
    SuiteSheetArea(&area);
    GetWindowRect(sheet, &r);
    int dx = (r.right - r.left) - (area.right - area.left);
    int dy = (r.bottom - r.top) - (area.bottom - area.top);
    // A sheet 260 wide in an area 240 wide gives dx 20; one 200 wide gives -40, taken as 0, so a
    // sheet that fits is moved but not stretched.
    dx = dx > 0 ? dx : 0;
    dy = dy > 0 ? dy : 0;
    SetWindowPos(sheet, NULL, area.left, area.top, r.right - r.left - dx, r.bottom - r.top - dy,
                 SWP_NOZORDER);
    if (!dx && !dy)
        return;
    Smaller((HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0), dx, dy, 0);
    HWND page = (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    if (page)
        Smaller(page, dx, dy, 0);
    for (int id : {IDOK, IDCANCEL, IDHELP, SHEET_APPLY_BUTTON}) {
        HWND button = GetDlgItem(sheet, id);
        if (button)
            Smaller(button, dx, dy, 1);
    }
}

// A page's procedure, the page fitted to the height the sheet leaves it.
template <DLGPROC proc>
static INT_PTR CALLBACK FittedPage(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    // The page's own procedure runs first, then WM_SIZE fits the controls; the size FitSheet gives
    // the page shown comes through here too. The procedure is a template argument since the sheet
    // takes a plain function, with no room for a pointer to another.
    INT_PTR handled = proc(page, message, wp, lp);
    if (message == WM_SIZE)
        FitDialogControls(page);
    return handled;
}

void PageInit(HWND page) {
    InitDialogShell(GetParent(page), SHIDIF_SIPDOWN);
    Nls.SetDlgChildFonts(page);
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Nls.SetNLSChildText(child);
}

static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wp) != WA_INACTIVE && g_app.sheet)
            SetFocus(g_app.sheet);
        return 0;
    case WM_CLOSE:
        // The owner is not destroyed here: the sheet is cancelled, its pages get PSN_QUERYCANCEL,
        // and Run destroys the owner once the sheet has returned.
        if (g_app.sheet)
            PostMessageW(g_app.sheet, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case OWNER_FIT_SHEET:
        if (g_app.sheet)
            FitSheet(g_app.sheet);
        return 0;
    }
    return DefWindowProcW(window, message, wp, lp);
}

static int MakeOwner(void) {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = g_app.instance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = OWNER_CLASS;
    RegisterClassW(&wc);
    g_app.owner =
        CreateWindowW(OWNER_CLASS, OWNER_TITLE, WS_VISIBLE | WS_BORDER | WS_POPUP, 0, 0,
                      (int)g_app.screen[0], (int)g_app.screen[1], NULL, NULL, g_app.instance, NULL);
    return g_app.owner != NULL;
}

static int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED) {
        // PropertySheetW returns only when the sheet is closed, so this callback is where the
        // owner window learns the sheet's handle.
        g_app.sheet = sheet;
        PostMessageW(g_app.owner, OWNER_FIT_SHEET, 0, 0);
    }
    return 0;
}

static void ShowSheet(void) {
    static wchar_t titles[3][32];
    const int numbers[3] = {STR_PAGE_THEMES, STR_PAGE_FONTS, STR_PAGE_SYSTEM};
    const int templates[3] = {IDD_THEMES, IDD_FONTS, IDD_SYSTEM};
    const DLGPROC procs[3] = {FittedPage<ThemesPageProc>, FittedPage<FontsPageProc>,
                              FittedPage<SystemPageProc>};
    PROPSHEETPAGEW pages[3] = {};
    int help = (g_app.settings.viewerFlags & 0x0080) != 0;
    // The three arrays above go by the same index; a page added or moved has to change in all of
    // them.
    for (int i = 0; i < 3; i++) {
        CopyText(numbers[i], titles[i], 32);
        pages[i].dwSize = sizeof(pages[i]);
        pages[i].dwFlags = PSP_USETITLE | (help ? PSP_HASHELP : 0);
        pages[i].hInstance = g_app.instance;
        pages[i].pszTemplate = MAKEINTRESOURCEW(templates[i]);
        pages[i].pfnDlgProc = procs[i];
        pages[i].pszTitle = titles[i];
    }
    PROPSHEETHEADERW sheet = {};
    sheet.dwSize = sizeof(sheet);
    // Without an Apply button PSN_APPLY comes when OK closes the sheet. The Themes page counts on
    // that, as it frees its theme and list while applying.
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOAPPLYNOW;
    sheet.hwndParent = g_app.owner;
    sheet.hInstance = g_app.instance;
    sheet.pszCaption = SHEET_CAPTION;
    sheet.nPages = 3;
    sheet.ppsp = pages;
    sheet.pfnCallback = SheetCallback;
    PropertySheetW(&sheet);
    g_app.sheet = NULL;
}

// The applet's own window, not the sheet's caption (which another applet shares), tells
// that it runs already.
static void Run(void) {
    HWND running = FindWindowW(OWNER_CLASS, OWNER_TITLE);
    if (running) {
        SetForegroundWindow(running);
        return;
    }
    if (!BindNls())
        return;
    Nls.InitNLS();
    BYTE v211, v30;
    Nls.GetColorModeD(g_app.screen, &g_app.color, &v211, &v30);
    DWORD size = sizeof(g_app.settings);
    // Only a record of exactly this size is taken. Otherwise no window opens, and control goes
    // straight to the releases at the end.
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &g_app.settings, &size, REG_BINARY,
                             REGDATA_READ) == ERROR_SUCCESS &&
        size == sizeof(g_app.settings)) {
        Nls.GetSettingsD(&g_app.settings);
        // Copied after GetSettingsD has had the record, so nothing that call leaves in it counts
        // as a change by the pages when StoreSettings compares the two.
        g_app.opened = g_app.settings;
        Nls.MakeMarlinFontsD(NULL);
        if (MakeOwner()) {
            ShowSheet();
            DestroyWindow(g_app.owner);
            g_app.owner = NULL;
            wchar_t cls[16], title[16];
            CopyText(STR_SHELL_CLASS, cls, 16);
            CopyText(STR_SHELL_TITLE, title, 16);
            HWND shell = FindWindowW(cls, title);
            // Posted whether the sheet ended with OK or Cancel, as its result is not looked at;
            // posting does not wait for the shell.
            if (shell)
                PostMessageW(shell, WM_COMMAND, SHELL_RELOAD, 0);
        }
    }
    ReleaseZip();
    // CloseNLS is called through the binding that ReleaseNls ends, so it has to come first.
    Nls.CloseNLS();
    ReleaseNls();
}

static LONG OnNewInquire(NEWCPLINFOW *info) {
    info->dwSize = sizeof(*info);
    info->dwFlags = 0;
    info->dwHelpContext = 0;
    info->lData = 100;
    info->hIcon = LoadIconW(g_app.instance, MAKEINTRESOURCEW(100));
    lstrcpyW(info->szName, L"Themes");
    lstrcpyW(info->szInfo, L"Themes Properties");
    info->szHelpFile[0] = 0;
    return 0;
}

extern "C" LONG APIENTRY CPlApplet(HWND, UINT message, LPARAM, LPARAM p2) {
    switch (message) {
    // A non-zero answer to CPL_INIT lets the control panel go on, and 1 for the count means a
    // single applet; both need the same value.
    case CPL_INIT:
    case CPL_GETCOUNT:
        return 1;
    case CPL_NEWINQUIRE:
        return OnNewInquire((NEWCPLINFOW *)p2);
    case CPL_DBLCLK:
        Run();
        return 0;
    }
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_app.instance = instance;
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    return TRUE;
}

// The control-panel entry of the shell-properties applet and its run: one sheet per device,
// the shared library bound, the settings record read, the four pages shown, and the shell and
// the tray-icon program told to reload once the sheet closes.
#include "mcpl.h"
#include "mcplres.h"
#include "ceplatform.h"
#include "dlginit.h"
#include <cpl.h>

McplState g_mcpl;

#define MCPL_APPLET_DATA 309
#define MCPL_CAPTION 1565
// The sheet's Apply button.
#define MCPL_APPLY_BUTTON 0x3021

static const wchar_t kSettingsPath[] = L"Software\0Quillmoor\0Marlin\0riRegInfo\0";

struct McplPage {
    int dialog;
    UINT title;
    const McplPageDef *def;
};
static const McplPage kPages[MCPL_PAGE_COUNT] = {
    {IDD_MCPL_SHORTCUTS, 1564, &g_mcplShortcutsPage},
    {IDD_MCPL_IMAGES, 1566, &g_mcplImagesPage},
    {IDD_MCPL_TRAY, 1567, &g_mcplTrayPage},
    {IDD_MCPL_STARTUP, 1578, &g_mcplStartupPage},
};

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        g_mcpl.module = module;
    return TRUE;
}

// The open sheet: a dialog of this title, of the handheld's dialog class or the desktop's.
static HWND OpenSheet(void) {
    HWND open = FindWindowW(L"Dialog", MCPL_TITLE);
    return open ? open : FindWindowW(L"#32770", MCPL_TITLE);
}

static int ReadSettings(void) {
    DWORD size = sizeof(g_mcpl.settings);
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kSettingsPath, &g_mcpl.settings, &size, REG_BINARY,
                             REGDATA_READ) != ERROR_SUCCESS)
        return 0;
    Nls.GetSettingsD(&g_mcpl.settings);
    StubInfo stub;
    Nls.GetStubInfo(&stub);
    g_mcpl.watchEnabled = (stub.flags & STUB_FLAG_ENABLED) != 0;
    return 1;
}

// The sheet's own layout is wider than the screen and taller than the visible desktop: once
// it is made, its tab control and buttons are laid out again to fit, the sheet placed below
// the platform's task bar.
// The sheet is not shown yet: a button counts when it is not hidden itself.
static int Shown(HWND button) {
    return button && (GetWindowLongW(button, GWL_STYLE) & WS_VISIBLE) ? 1 : 0;
}

// The tab control across the width, tall enough for its rows of headers and a page made
// shorter by this much; the shown page moved into it. Answers the tab control's bottom.
static int FitTabs(HWND sheet, HWND tabs, int width, int margin, int shorter) {
    RECT tab, page;
    GetWindowRect(tabs, &tab);
    MapWindowPoints(NULL, sheet, (POINT *)&tab, 2);
    HWND shown = (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
    RECT before = {0, 0, tab.right - tab.left, tab.bottom - tab.top};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, (LPARAM)&before);
    int pageHeight = before.bottom - before.top, below = (tab.bottom - tab.top) - before.bottom;
    int pageWidth = before.right - before.left;
    if (shown) {
        GetWindowRect(shown, &page);
        pageHeight = page.bottom - page.top;
        pageWidth = page.right - page.left;
    }
    pageHeight -= shorter;
    SetWindowPos(tabs, NULL, 0, 0, width - 2 * margin, tab.bottom - tab.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT area = {0, 0, width - 2 * margin, tab.bottom - tab.top};
    SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, (LPARAM)&area);
    int height = area.top + pageHeight + below;
    SetWindowPos(tabs, NULL, 0, 0, width - 2 * margin, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (shown)
        SetWindowPos(shown, NULL, tab.left + area.left, tab.top + area.top, pageWidth, pageHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    return tab.top + height;
}

// The buttons in one row under the tabs, sharing the width; answers the row's bottom.
static int FitButtons(HWND sheet, int width, int margin, int top) {
    static const int kButtons[] = {IDHELP, MCPL_APPLY_BUTTON, IDCANCEL, IDOK};
    int right = width - margin, count = 0, bottom = top;
    for (int id : kButtons)
        count += Shown(GetDlgItem(sheet, id));
    int buttonWidth = count ? (width - margin * (count + 1)) / count : 0;
    for (int id : kButtons) {
        HWND button = GetDlgItem(sheet, id);
        if (!Shown(button))
            continue;
        RECT r;
        GetWindowRect(button, &r);
        SetWindowPos(button, NULL, right - buttonWidth, top, buttonWidth, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        right -= buttonWidth + margin;
        bottom = top + (r.bottom - r.top);
    }
    return bottom;
}

// The sheet on the area: no wider, its tab control and buttons laid out again across the
// width, and, when it would still be taller, its tab headers in one row and its pages made
// shorter (each page's controls are then moved up to fit).
static void FitSheetToScreen(HWND sheet) {
    RECT outer, client, tab, area;
    SuiteSheetArea(&area);
    GetWindowRect(sheet, &outer);
    GetClientRect(sheet, &client);
    int frameX = (outer.right - outer.left) - client.right;
    int frameY = (outer.bottom - outer.top) - client.bottom;
    int width = (area.right - area.left) - frameX;
    if (width > client.right)
        width = client.right;
    HWND tabs = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
    GetWindowRect(tabs, &tab);
    MapWindowPoints(NULL, sheet, (POINT *)&tab, 2);
    int margin = tab.left;
    int tabsBottom = FitTabs(sheet, tabs, width, margin, 0);
    int bottom = FitButtons(sheet, width, margin, tabsBottom + margin);
    int excess = bottom + margin + frameY - (area.bottom - area.top);
    if (excess > 0) {
        // One row of tab headers, scrolled along when they do not fit, before the pages give way.
        SetWindowLongW(tabs, GWL_STYLE, GetWindowLongW(tabs, GWL_STYLE) & ~TCS_MULTILINE);
        tabsBottom = FitTabs(sheet, tabs, width, margin, 0);
        bottom = FitButtons(sheet, width, margin, tabsBottom + margin);
        excess = bottom + margin + frameY - (area.bottom - area.top);
    }
    if (excess > 0) {
        tabsBottom = FitTabs(sheet, tabs, width, margin, excess);
        bottom = FitButtons(sheet, width, margin, tabsBottom + margin);
    }
    SetWindowPos(sheet, NULL, area.left, area.top, width + frameX, bottom + margin + frameY,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

static int CALLBACK SheetCallback(HWND sheet, UINT message, LPARAM) {
    if (message == PSCB_INITIALIZED)
        FitSheetToScreen(sheet);
    return 0;
}

// The pages' procedure, each page fitted to the height the sheet leaves it.
static INT_PTR CALLBACK FittedPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
    INT_PTR handled = McplPageProc(page, message, wp, lp);
    if (message == WM_SIZE)
        FitDialogControls(page);
    return handled;
}

static void ShowSheet(HWND parent) {
    wchar_t titles[MCPL_PAGE_COUNT][MCPL_TEXT_CHARS], caption[MCPL_TEXT_CHARS];
    int help = (g_mcpl.settings.viewerFlags & MCPL_VIEWER_HELP) != 0;
    PROPSHEETPAGEW pages[MCPL_PAGE_COUNT] = {};
    for (int i = 0; i < MCPL_PAGE_COUNT; i++) {
        lstrcpynW(titles[i], Nls.GetNLS(kPages[i].title), MCPL_TEXT_CHARS);
        pages[i].dwSize = sizeof(pages[i]);
        pages[i].dwFlags = PSP_USETITLE | (help ? PSP_HASHELP : 0);
        pages[i].hInstance = g_mcpl.module;
        pages[i].pszTemplate = MAKEINTRESOURCEW(kPages[i].dialog);
        pages[i].pfnDlgProc = FittedPageProc;
        pages[i].lParam = (LPARAM)kPages[i].def;
        pages[i].pszTitle = titles[i];
    }
    lstrcpynW(caption, Nls.GetNLS(MCPL_CAPTION), MCPL_TEXT_CHARS);
    PROPSHEETHEADERW sheet = {};
    sheet.dwSize = sizeof(sheet);
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | (help ? PSH_HASHELP : 0);
    sheet.pfnCallback = SheetCallback;
    sheet.hwndParent = parent;
    sheet.hInstance = g_mcpl.module;
    sheet.pszCaption = caption;
    sheet.nPages = MCPL_PAGE_COUNT;
    int start = g_mcpl.settings.lastPage;
    sheet.nStartPage = start >= 0 && start < MCPL_PAGE_COUNT ? start : 0;
    sheet.ppsp = pages;
    PropertySheetW(&sheet);
}

static void RunApplet(HWND parent) {
    HWND open = OpenSheet();
    if (open) {
        SetForegroundWindow(open);
        return;
    }
    if (!BindNls())
        return;
    Nls.InitNLS();
    DWORD screen[2];
    BYTE colour = 0, v211, v30;
    g_mcpl.bitsPerPixel = Nls.GetColorModeD(screen, &colour, &v211, &v30);
    g_mcpl.colour = colour;
    if (ReadSettings()) {
        Nls.MakeMarlinFontsD(NULL);
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        ShowSheet(parent);
        McplTellToReload();
    }
    Nls.CloseNLS();
    ReleaseNls();
}

static void Inquire(NEWCPLINFOW *info) {
    memset(info, 0, sizeof(*info));
    info->dwSize = sizeof(*info);
    info->lData = MCPL_APPLET_DATA;
    info->hIcon = LoadIconW(g_mcpl.module, MAKEINTRESOURCEW(IDI_MARLIN_CPL));
    lstrcpynW(info->szName, L"Marlin", 32);
    lstrcpynW(info->szInfo, MCPL_TITLE, 64);
}

extern "C" LONG APIENTRY CPlApplet(HWND parent, UINT message, LPARAM, LPARAM p2) {
    switch (message) {
    case CPL_INIT:
    case CPL_GETCOUNT:
        return 1;
    case CPL_NEWINQUIRE:
        Inquire((NEWCPLINFOW *)p2);
        return 0;
    case CPL_DBLCLK:
        RunApplet(parent);
        return 0;
    default:
        return 0;
    }
}

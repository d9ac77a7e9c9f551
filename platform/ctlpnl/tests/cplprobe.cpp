// cplprobe.cpl, a control-panel applet for the tests: two applets, each a property sheet of
// three pages, opened by CPL_DBLCLK on the first page or by CPL_STARTWPARMS on the page the
// text names. Every message it is sent is appended to CPLPROBE_LOG; CPL_INIT also notes
// whether the suite's shared library can be loaded by name.
#include <windows.h>
#include <commctrl.h>
#include <cpl.h>
#include <stdio.h>
#include <wchar.h>
#include "cplprobe.h"

// Answers the host's CPlApplet calls and logs them, so that the tests can compare their order and
// arguments. Each message it handles is recorded before it is acted on. Both opening messages lead
// to ShowSheet, which returns only when the sheet is closed, so the STOP and EXIT lines follow the
// user's closing it. DllMain stores the module handle first, because the sheet's pages take their
// dialog template from this module.
static HINSTANCE g_instance;

// The file is opened and closed for each line, so earlier lines are already written if the host is
// killed. Append access puts each line at the end, and OPEN_ALWAYS creates the log again after a
// test deletes it.
static void Record(const char *line) {
    HANDLE file = CreateFileW(CPLPROBE_LOG, FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    WriteFile(file, "\n", 1, &written, NULL);
    CloseHandle(file);
}

static INT_PTR CALLBACK PageProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

static void ShowSheet(int applet, int page) {
    static const wchar_t *titles[CPLPROBE_PAGES] = {L"First", L"Second", L"Third"};
    PROPSHEETPAGEW pages[CPLPROBE_PAGES] = {};
    for (int i = 0; i < CPLPROBE_PAGES; i++) {
        pages[i].dwSize = sizeof(pages[i]);
        // The pages share one template, so this flag is what gives each tab its own title.
        pages[i].dwFlags = PSP_USETITLE;
        pages[i].hInstance = g_instance;
        pages[i].pszTemplate = MAKEINTRESOURCEW(200);
        pages[i].pfnDlgProc = PageProc;
        pages[i].pszTitle = titles[i];
    }
    PROPSHEETHEADERW sheet = {};
    sheet.dwSize = sizeof(sheet);
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    sheet.hInstance = g_instance;
    sheet.pszCaption = applet ? CPLPROBE_TITLE_1 : CPLPROBE_TITLE_0;
    sheet.nPages = CPLPROBE_PAGES;
    // A page outside 0 to 2 falls back to the first, so 3 opens page 0.
    sheet.nStartPage = (page >= 0 && page < CPLPROBE_PAGES) ? page : 0;
    sheet.ppsp = pages;
    // The sheet is modal, so the local page array lives as long as it is needed.
    PropertySheetW(&sheet);
}

static LONG OnNewInquire(LPARAM index, NEWCPLINFOW *info) {
    info->dwSize = sizeof(*info);
    // The host hands this value back with CPL_DBLCLK and CPL_STOP, so applet 1 is logged with 501
    // if the right data returns.
    info->lData = CPLPROBE_DATA_BASE + (LONG)index;
    // The name must not be empty, since the host treats an applet without one as not available.
    wcscpy(info->szName, index ? CPLPROBE_TITLE_1 : CPLPROBE_TITLE_0);
    wcscpy(info->szInfo, L"Test applet");
    return 0;
}

extern "C" LONG APIENTRY CPlApplet(HWND, UINT msg, LPARAM p1, LPARAM p2) {
    char line[160];
    switch (msg) {
    case CPL_INIT: {
        // The suite's applets bind the shared library by name.
        HMODULE nls = LoadLibraryW(L"wrennls.dll");
        Record(nls ? "INIT wrennls" : "INIT");
        if (nls)
            FreeLibrary(nls);
        // Zero here would make the host unload the file and report that it is no applet.
        return 1;
    }
    case CPL_GETCOUNT:
        Record("GETCOUNT");
        return CPLPROBE_COUNT;
    case CPL_NEWINQUIRE:
        snprintf(line, sizeof(line), "NEWINQUIRE %ld", (long)p1);
        Record(line);
        return OnNewInquire(p1, (NEWCPLINFOW *)p2);
    case CPL_STARTWPARMSW:
        snprintf(line, sizeof(line), "STARTWPARMS %ld %ls", (long)p1, (const wchar_t *)p2);
        Record(line);
        // _wtoi stops at the comma, so the text "1,0" opens page 1.
        ShowSheet((int)p1, _wtoi((const wchar_t *)p2));
        // A nonzero answer says the applet was opened; on zero the host would send CPL_DBLCLK too,
        // and a second sheet would appear.
        return 1;
    case CPL_DBLCLK:
        snprintf(line, sizeof(line), "DBLCLK %ld %ld", (long)p1, (long)p2);
        Record(line);
        ShowSheet((int)p1, 0);
        return 0;
    case CPL_STOP:
        snprintf(line, sizeof(line), "STOP %ld %ld", (long)p1, (long)p2);
        Record(line);
        return 0;
    case CPL_EXIT:
        Record("EXIT");
        return 0;
    default:
        return 0;
    }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
    }
    return TRUE;
}

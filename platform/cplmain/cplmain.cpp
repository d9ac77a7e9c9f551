// The control-panel entry of cplmain.cpl: the host asks for the applets, their names and
// icons, and opens one. An applet without a page here has no name, so the host shows its own
// "not available" page for it.
#include "cplmain.h"
#include "cplmainres.h"
#include <commctrl.h>
#include <cpl.h>

// Answers the host's control-panel messages from one table of applets. Inquiries are filled in by
// number from that table, and a double-click goes through Open to the page's modal dialog. The
// module handle is saved when the DLL is attached, because the icons and each dialog are loaded
// from it.
HINSTANCE g_cplInstance;

struct AppletInfo {
    int number;
    int icon;
    const wchar_t *name;
    const wchar_t *info;
};

static const AppletInfo kApplets[] = {
    {CPLMAIN_OWNER, IDI_CPL_OWNER, L"Owner Information", L"Your name and notes"},
    {CPLMAIN_POWER, IDI_CPL_POWER, L"Power", L"The battery and its idle time-out"},
    {CPLMAIN_CLOCK, IDI_CPL_CLOCK, L"Clock", L"The date and time of the device"},
};

// Returns NULL for a number without a row, such as 5; only 2, 3 and 16 are in the table.
static const AppletInfo *FindApplet(LPARAM number) {
    for (const AppletInfo &a : kApplets)
        if (a.number == number)
            return &a;
    return NULL;
}

// The strings start out empty and the icon NULL, so an applet without a row still gets a fully set
// structure.
static void Inquire(LPARAM number, NEWCPLINFOW *out) {
    const AppletInfo *a = FindApplet(number);
    out->dwSize = sizeof(*out);
    out->dwFlags = 0;
    out->dwHelpContext = 0;
    out->lData = number;
    out->hIcon = a ? LoadIconW(g_cplInstance, MAKEINTRESOURCEW(a->icon)) : NULL;
    out->szName[0] = 0;
    out->szInfo[0] = 0;
    out->szHelpFile[0] = 0;
    if (a) {
        lstrcpynW(out->szName, a->name, 32);
        lstrcpynW(out->szInfo, a->info, 64);
    }
}

// The page functions return 1 for shown, while the host expects 0 for a handled double-click, so
// the result is turned round.
static LONG Open(HWND parent, LPARAM number) {
    switch (number) {
    case CPLMAIN_OWNER:
        return ShowOwnerPage(parent) ? 0 : 1;
    case CPLMAIN_POWER:
        return ShowPowerPage(parent) ? 0 : 1;
    case CPLMAIN_CLOCK:
        return ShowClockPage(parent) ? 0 : 1;
    }
    return 1;
}

extern "C" LONG APIENTRY CPlApplet(HWND parent, UINT message, LPARAM p1, LPARAM p2) {
    switch (message) {
    case CPL_INIT: {
        // The Power page's slider and the Clock page's date controls need these classes registered
        // before their dialogs are created.
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_DATE_CLASSES};
        InitCommonControlsEx(&controls);
        return 1;
    }
    case CPL_GETCOUNT:
        return CPLMAIN_APPLETS;
    case CPL_NEWINQUIRE:
        if (p2)
            Inquire(p1, (NEWCPLINFOW *)p2);
        return 0;
    case CPL_DBLCLK:
        return Open(parent, p1);
    }
    return 0;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        g_cplInstance = instance;
    return TRUE;
}

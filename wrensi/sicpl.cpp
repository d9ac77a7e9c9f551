// The control-panel entry of the information applet, and its opening: one dialog per
// process, the shared library bound, the applet record read and the suite's fonts made.
#include "wrensi.h"
#include "sires.h"
#include "ceplatform.h"
#include <cpl.h>

SiState g_si;

#define SI_APPLET_DATA 120

static const wchar_t kRecordPath[] = L"Software\0Quillmoor\0SysInfo\0riRegInfo\0";

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH)
        g_si.module = module;
    else if (reason == DLL_PROCESS_DETACH && reserved == NULL)
        CeUnregisterDialogClass(module);
    return TRUE;
}

static void ReadRecord(void) {
    DWORD size = sizeof(g_si.record);
    SiRecord r;
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, kRecordPath, &r, &size, REG_BINARY, REGDATA_READ) ==
            ERROR_SUCCESS &&
        size == sizeof(r))
        g_si.record = r;
    else
        SiRecordDefaults(&g_si.record);
    SiRecordCheck(&g_si.record);
}

static void OpenApplet(HWND parent) {
    HWND open = FindWindowW(L"Dialog", SI_TITLE);
    if (open) {
        SetForegroundWindow(open);
        return;
    }
    if (!BindNls())
        return;
    Nls.InitNLS();
    ReadRecord();
    FontFaceList faces;
    Nls.LoadFontNamesD(&faces);
    Nls.MakeMarlinFontsD(NULL);
    CeRegisterDialogClass(g_si.module);
    DialogBoxParamW(g_si.module, MAKEINTRESOURCEW(IDD_SYSINFO), parent, SiDialogProc, 0);
    Nls.CloseNLS();
    ReleaseNls();
}

// The new-style information record: the applet's name and description, its icon.
static void Inquire(NEWCPLINFOW *info) {
    memset(info, 0, sizeof(*info));
    info->dwSize = sizeof(*info);
    info->lData = SI_APPLET_DATA;
    info->hIcon = LoadIconW(g_si.module, MAKEINTRESOURCEW(IDI_WRENSI));
    lstrcpynW(info->szName, L"SysInfo", 32);
    lstrcpynW(info->szInfo, SI_TITLE, 64);
}

extern "C" LONG APIENTRY CPlApplet(HWND parent, UINT message, LPARAM, LPARAM p2) {
    switch (message) {
    case CPL_INIT:
        return 1;
    case CPL_GETCOUNT:
        return 1;
    case CPL_NEWINQUIRE:
        Inquire((NEWCPLINFOW *)p2);
        return 0;
    case CPL_DBLCLK:
        OpenApplet(parent);
        return 0;
    default:
        return 0;
    }
}

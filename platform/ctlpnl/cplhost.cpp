// Driving one control-panel applet through its CPlApplet entry: CPL_INIT, CPL_GETCOUNT,
// CPL_NEWINQUIRE for each applet, then CPL_STARTWPARMS with the page (when one is asked for
// and the applet takes it) or CPL_DBLCLK, then CPL_STOP for each applet and CPL_EXIT.
#include "cplhost.h"
#include <cpl.h>
#include <wchar.h>

typedef LONG(APIENTRY *CplAppletProc)(HWND, UINT, LPARAM, LPARAM);

static const wchar_t kAppletFolder[] = L"\\Windows\\";

int CplDevicePath(const wchar_t *file, wchar_t *path, int chars) {
    int n;
    if (!CplPathHasFolder(file))
        n = _snwprintf(path, chars, L"%ls%ls", kAppletFolder, file);
    else
        n = _snwprintf(path, chars, L"%ls", file);
    path[chars - 1] = 0;
    return n >= 0 && n < chars;
}

void CplLoadPath(const wchar_t *devicePath, wchar_t *path, int chars) {
    wchar_t drive[4] = L"";
    wchar_t self[MAX_PATH];
    if (devicePath[0] == L'\\' && devicePath[1] != L'\\' &&
        GetModuleFileNameW(NULL, self, MAX_PATH) >= 2 && self[1] == L':') {
        drive[0] = self[0];
        drive[1] = L':';
    }
    _snwprintf(path, chars, L"%ls%ls", drive, devicePath);
    path[chars - 1] = 0;
}

// Runs the messages of windows the applet left open (an applet may return from CPL_DBLCLK
// with a modeless window); the host stays until the last of its windows is gone.
static BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
    if (IsWindowVisible(window))
        (*(int *)count)++;
    return TRUE;
}

static void PumpWhileWindowsOpen(void) {
    for (;;) {
        int open = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountVisible, (LPARAM)&open);
        if (!open)
            return;
        MSG msg;
        if (GetMessageW(&msg, NULL, 0, 0) <= 0)
            return;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

static int OpenApplet(CplAppletProc proc, const CplArgs *args, LONG_PTR data) {
    LONG started = 0;
    if (args->hasPage)
        started = proc(NULL, CPL_STARTWPARMSW, args->applet, (LPARAM)args->pageText);
    if (!started)
        proc(NULL, CPL_DBLCLK, args->applet, data);
    PumpWhileWindowsOpen();
    return CPLHOST_OPENED;
}

// The suite's applets bind its shared library by name, from the installation folder: that
// folder ("szExePath" of the suite key) is searched for the libraries an applet loads.
static const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
static const wchar_t kSuiteFolderValue[] = L"szExePath";

static void SearchSuiteFolder(void) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    wchar_t folder[MAX_PATH] = L"";
    DWORD size = sizeof(folder) - sizeof(wchar_t), type = 0;
    LONG rc = RegQueryValueExW(key, kSuiteFolderValue, NULL, &type, (BYTE *)folder, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ || !folder[0])
        return;
    folder[MAX_PATH - 1] = 0;
    wchar_t path[MAX_PATH + 2];
    CplLoadPath(folder, path, MAX_PATH + 2);
    SetDllDirectoryW(path);
}

int CplRunApplet(const wchar_t *path, const CplArgs *args) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return CPLHOST_MISSING;
    SearchSuiteFolder();
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return CPLHOST_NOT_APPLET;
    CplAppletProc proc = (CplAppletProc)(void *)GetProcAddress(module, "CPlApplet");
    if (!proc || !proc(NULL, CPL_INIT, 0, 0)) {
        FreeLibrary(module);
        return CPLHOST_NOT_APPLET;
    }
    LONG count = proc(NULL, CPL_GETCOUNT, 0, 0);
    if (count > CPLHOST_MAX_APPLETS)
        count = CPLHOST_MAX_APPLETS;
    LONG_PTR data[CPLHOST_MAX_APPLETS] = {};
    int named[CPLHOST_MAX_APPLETS] = {};
    for (LONG i = 0; i < count; i++) {
        NEWCPLINFOW info = {};
        info.dwSize = sizeof(info);
        proc(NULL, CPL_NEWINQUIRE, i, (LPARAM)&info);
        data[i] = info.lData;
        named[i] = info.szName[0] != 0;
    }
    // A number the file keeps free (an applet without a name) is not available here.
    int result = CPLHOST_NO_SUCH;
    if (args->applet >= 0 && args->applet < count && named[args->applet])
        result = OpenApplet(proc, args, data[args->applet]);
    for (LONG i = 0; i < count; i++)
        proc(NULL, CPL_STOP, i, data[i]);
    proc(NULL, CPL_EXIT, 0, 0);
    FreeLibrary(module);
    return result;
}

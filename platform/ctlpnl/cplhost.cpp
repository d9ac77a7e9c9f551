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

int CplSuiteFolder(wchar_t *folder, int chars) {
    HKEY key;
    folder[0] = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD size = (DWORD)((chars - 1) * sizeof(wchar_t)), type = 0;
    LONG rc = RegQueryValueExW(key, kSuiteFolderValue, NULL, &type, (BYTE *)folder, &size);
    RegCloseKey(key);
    folder[chars - 1] = 0;
    if (rc != ERROR_SUCCESS || type != REG_SZ || !folder[0]) {
        folder[0] = 0;
        return 0;
    }
    return 1;
}

static void SearchSuiteFolder(void) {
    wchar_t folder[MAX_PATH], path[MAX_PATH + 2];
    if (!CplSuiteFolder(folder, MAX_PATH))
        return;
    CplLoadPath(folder, path, MAX_PATH + 2);
    SetDllDirectoryW(path);
}

// An applet file loaded and started (CPL_INIT), with the number of its applets.
struct BoundApplet {
    HMODULE module;
    CplAppletProc proc;
    LONG count;
};

static int BindApplet(const wchar_t *path, BoundApplet *b) {
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        return CPLHOST_MISSING;
    SearchSuiteFolder();
    b->module = LoadLibraryW(path);
    if (!b->module)
        return CPLHOST_NOT_APPLET;
    b->proc = (CplAppletProc)(void *)GetProcAddress(b->module, "CPlApplet");
    if (!b->proc || !b->proc(NULL, CPL_INIT, 0, 0)) {
        FreeLibrary(b->module);
        return CPLHOST_NOT_APPLET;
    }
    b->count = b->proc(NULL, CPL_GETCOUNT, 0, 0);
    if (b->count > CPLHOST_MAX_APPLETS)
        b->count = CPLHOST_MAX_APPLETS;
    if (b->count < 0)
        b->count = 0;
    return CPLHOST_OPENED;
}

static void ReleaseApplet(BoundApplet *b, const LONG_PTR *data) {
    for (LONG i = 0; i < b->count; i++)
        b->proc(NULL, CPL_STOP, i, data[i]);
    b->proc(NULL, CPL_EXIT, 0, 0);
    FreeLibrary(b->module);
}

int CplInquire(const wchar_t *path, CplInquireProc each, void *context) {
    BoundApplet b;
    if (BindApplet(path, &b) != CPLHOST_OPENED)
        return 0;
    LONG_PTR data[CPLHOST_MAX_APPLETS] = {};
    for (LONG i = 0; i < b.count; i++) {
        NEWCPLINFOW info = {};
        info.dwSize = sizeof(info);
        b.proc(NULL, CPL_NEWINQUIRE, i, (LPARAM)&info);
        data[i] = info.lData;
        each(context, (int)i, &info);
    }
    ReleaseApplet(&b, data);
    return 1;
}

int CplRunApplet(const wchar_t *path, const CplArgs *args) {
    BoundApplet b;
    int bound = BindApplet(path, &b);
    if (bound != CPLHOST_OPENED)
        return bound;
    LONG_PTR data[CPLHOST_MAX_APPLETS] = {};
    int named[CPLHOST_MAX_APPLETS] = {};
    for (LONG i = 0; i < b.count; i++) {
        NEWCPLINFOW info = {};
        info.dwSize = sizeof(info);
        b.proc(NULL, CPL_NEWINQUIRE, i, (LPARAM)&info);
        data[i] = info.lData;
        named[i] = info.szName[0] != 0;
    }
    // A number the file keeps free (an applet without a name) is not available here.
    int result = CPLHOST_NO_SUCH;
    if (args->applet >= 0 && args->applet < b.count && named[args->applet])
        result = OpenApplet(b.proc, args, data[args->applet]);
    ReleaseApplet(&b, data);
    return result;
}

// Small helpers of the desktop: paths in the installation folder, suite-key strings, the
// settings record, and starting programs.
#include "deskstate.h"
#include <wchar.h>
#include "launch.h"

static const WCHAR kSuiteKey[] = L"Software\0Quillmoor\0Marlin\0";
static const DWORD kSuiteKeyChars = 26; // the three key names with their NULs

// Builds the path list "Software", "Quillmoor", "Marlin", name, empty.
static void SuiteValuePath(WCHAR *list, const WCHAR *name) {
    memcpy(list, kSuiteKey, kSuiteKeyChars * sizeof(WCHAR));
    list[kSuiteKeyChars] = 0;
    Nls.RegStrAppend(list, name);
}

void SuitePath(WCHAR *out, const WCHAR *name) {
    lstrcpynW(out, g.exePath, MAX_PATH);
    int n = lstrlenW(out);
    lstrcpynW(out + n, name, MAX_PATH - n);
}

void SuitePathOf(WCHAR *out, UINT nameString) {
    SuitePath(out, Nls.GetNLS(nameString));
}

int ReadSuiteString(const WCHAR *name, WCHAR *out, DWORD chars) {
    WCHAR list[64];
    SuiteValuePath(list, name);
    DWORD size = (chars - 1) * sizeof(WCHAR);
    out[0] = 0;
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, out, &size, REG_SZ, REGDATA_READ) != 0)
        return 0;
    out[chars - 1] = 0;
    if (size / sizeof(WCHAR) < chars)
        out[size / sizeof(WCHAR)] = 0;
    return out[0] != 0;
}

int WriteSuiteString(const WCHAR *name, const WCHAR *value) {
    WCHAR list[64];
    SuiteValuePath(list, name);
    DWORD size = (lstrlenW(value) + 1) * sizeof(WCHAR);
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, (void *)value, &size, REG_SZ,
                                REGDATA_WRITE) == 0;
}

int ReadSuiteBinary(const WCHAR *name, void *data, DWORD *size) {
    WCHAR list[64];
    SuiteValuePath(list, name);
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, data, size, REG_BINARY, REGDATA_READ) == 0;
}

int WriteSettings(void) {
    WCHAR list[64];
    SuiteValuePath(list, L"riRegInfo");
    DWORD size = SHELL_SETTINGS_SIZE;
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, &g.settings, &size, REG_BINARY,
                                REGDATA_WRITE) == 0;
}

int CopyListString(WCHAR *out, int cap, UINT number) {
    const WCHAR *list = Nls.GetNLS(number);
    int n = 0;
    while (n < cap - 2 && (list[n] || list[n + 1]))
        n++;
    memcpy(out, list, n * sizeof(WCHAR));
    out[n] = out[n + 1] = 0;
    return n > 0;
}

int FileExists(const WCHAR *path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

int StartProgram(const WCHAR *path, const WCHAR *args) {
    return FileExists(path) && LaunchProgram(path, args);
}

int StartInstalled(const WCHAR *exeName) {
    WCHAR path[MAX_PATH];
    SuitePath(path, exeName);
    return StartProgram(path, NULL);
}

// SHGetShortcutTarget as the device stands it in. The suite's shortcuts are 8-bit text in the
// ANSI code page: a decimal count, "#", and the command whose first count characters are the
// program (quoted when it holds blanks). The Start Menu that the device's own setup writes
// holds binary shortcuts: those are read through the shell's link object.
#include "shortcuttarget.h"
#include "shortcut.h"
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#define SHORTCUT_FILE_MAX 4096
static const BYTE kBinaryMagic[4] = {0x4C, 0x00, 0x00, 0x00};

static int ReadWhole(LPCWSTR path, char *bytes, DWORD size, DWORD *got) {
    HANDLE f = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return 0;
    int ok = ReadFile(f, bytes, size, got, NULL);
    CloseHandle(f);
    return ok;
}

static BOOL FromText(const char *bytes, DWORD got, LPWSTR target, int size) {
    unsigned count = 0;
    const char *command = NULL;
    size_t length = 0;
    if (!ShortcutParse(bytes, got, &count, &command, &length) || length > 0x7FFFFFFF)
        return FALSE;
    if (length == 0) {
        target[0] = 0;
        return TRUE;
    }
    int n = MultiByteToWideChar(CP_ACP, 0, command, (int)length, target, size - 1);
    if (n <= 0 || n >= size)
        return FALSE;
    target[n] = 0;
    return TRUE;
}

// A binary shortcut: its target in quotes, then a blank and its arguments when it has any.
static BOOL FromBinary(LPCWSTR shortcut, LPWSTR target, int size) {
    HRESULT init = CoInitialize(NULL);
    IShellLinkW *link = NULL;
    BOOL ok = FALSE;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   (void **)&link))) {
        IPersistFile *file = NULL;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file))) {
            wchar_t path[MAX_PATH] = {}, args[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(shortcut, STGM_READ)) &&
                SUCCEEDED(link->GetPath(path, MAX_PATH, NULL, 0)) && path[0]) {
                link->GetArguments(args, MAX_PATH);
                int need = lstrlenW(path) + 3 + (args[0] ? lstrlenW(args) + 1 : 0);
                if (need < size) {
                    wsprintfW(target, args[0] ? L"\"%s\" %s" : L"\"%s\"", path, args);
                    ok = TRUE;
                }
            }
            file->Release();
        }
        link->Release();
    }
    if (SUCCEEDED(init))
        CoUninitialize();
    return ok;
}

BOOL WINAPI SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int size) {
    if (!shortcut || !target || size <= 0)
        return FALSE;
    target[0] = 0;
    char bytes[SHORTCUT_FILE_MAX];
    DWORD got = 0;
    if (!ReadWhole(shortcut, bytes, sizeof(bytes), &got))
        return FALSE;
    if (got >= 4 && memcmp(bytes, kBinaryMagic, 4) == 0)
        return FromBinary(shortcut, target, size);
    return FromText(bytes, got, target, size);
}

// Path helpers: the folder of a module, the file name and the extension of a path.
#include "wrennls.h"

int WINAPI GetOurPathD(WCHAR *buffer, HMODULE module) {
    DWORD length = GetModuleFileNameW(module, buffer, MAX_PATH);
    if (length >= MAX_PATH)
        length = MAX_PATH - 1;
    buffer[length] = 0;
    WCHAR *slash = wcsrchr(buffer, L'\\');
    if (slash)
        slash[1] = 0;
    return 1;
}

WCHAR *WINAPI GetFileName(const WCHAR *path) {
    const WCHAR *slash = wcsrchr(path, L'\\');
    return (WCHAR *)(slash ? slash + 1 : path);
}

WCHAR *WINAPI GetFileExt(WCHAR *path) {
    WCHAR *dot = wcsrchr(path, L'.');
    if (!dot)
        return path + lstrlenW(path);
    CharLowerW(dot + 1);
    return dot + 1;
}

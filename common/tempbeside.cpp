// Temporary names beside a file.
#include "tempbeside.h"

static const wchar_t kSecond[] = L"0123456789abcdefghijklmnopqrstuvwxyz";

// The first try's name: path with "~" for the first character of its name and, where the
// extension has three characters or more, "tmp" for it, so that a file left by a program
// ended half way is never taken for a shortcut, archive or document (a "~arlin.lnk" in the
// StartUp folder would be started). The name is never longer than path's own. Returns where
// the second character of the name lies when a further try may change it, or 0.
static int FirstTempName(const wchar_t *path, int at, wchar_t *temp) {
    lstrcpyW(temp, path);
    temp[at] = L'~';
    wchar_t *dot = wcsrchr(temp + at + 1, L'.');
    int end = lstrlenW(temp);
    if (dot && lstrlenW(dot + 1) >= 3) {
        lstrcpyW(dot + 1, L"tmp");
        end = (int)(dot - temp);
    } else if (dot) {
        end = (int)(dot - temp);
    }
    return at + 1 < end ? at + 1 : 0;
}

int CreateTempBeside(const wchar_t *path, wchar_t *temp, int size) {
    int n = lstrlenW(path);
    if (n == 0 || n >= size || path[n - 1] == L'\\')
        return 0;
    const wchar_t *slash = wcsrchr(path, L'\\');
    int at = slash ? (int)(slash - path) + 1 : 0; // where the name starts
    int second = FirstTempName(path, at, temp);
    int tries = second ? 1 + (int)(sizeof(kSecond) / sizeof(kSecond[0])) - 1 : 1;
    for (int i = 0; i < tries; i++) {
        if (i > 0)
            temp[second] = kSecond[i - 1];
        // A name that begins with "~" would be its own temporary name: the file would then be
        // written in place, and a program ended half way would leave it torn.
        if (lstrcmpiW(temp, path) == 0)
            continue;
        HANDLE h =
            CreateFileW(temp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return 1;
        }
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            break;
    }
    // Every short name taken (stray files of programs ended half way, which nothing may remove
    // as it cannot tell them from the user's own): a name of the system's making in the same
    // folder, which is longer but still fits wherever a path of MAX_PATH does.
    wchar_t folder[MAX_PATH];
    if (size >= MAX_PATH && at > 0 && at < MAX_PATH - 14) {
        lstrcpynW(folder, path, at + 1);
        if (GetTempFileNameW(folder, L"~", 0, temp))
            return 1;
    }
    temp[0] = 0;
    return 0;
}

int PutTempInPlace(const wchar_t *temp, const wchar_t *path) {
    // A read-only file is the user's to keep: it is never written over (the device would let
    // the move replace it).
    DWORD old = GetFileAttributesW(path);
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY))
        return 0;
    // A copy of a read-only file carries its attribute: it is set aside while the copy is
    // opened to be flushed.
    DWORD attributes = GetFileAttributesW(temp);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    int readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly && !SetFileAttributesW(temp, attributes & ~FILE_ATTRIBUTE_READONLY))
        return 0;
    HANDLE h =
        CreateFileW(temp, GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    int flushed = h != INVALID_HANDLE_VALUE && FlushFileBuffers(h);
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    if (readOnly && !SetFileAttributesW(temp, attributes))
        flushed = 0;
    return flushed &&
           MoveFileExW(temp, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

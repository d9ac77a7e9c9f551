// Whole-file replacement through a temporary file in the same folder.
#include "fileswap.h"

// Builds a file's new content in a temporary file beside it, then moves that over the target. A
// FileSwap goes through FileSwapBegin, the writes and one FileSwapCommit, which ends it whether or
// not it succeeds. Outside that span the handle is INVALID_HANDLE_VALUE, and writing or committing
// returns 0.
int FileSwapBegin(FileSwap *s, const wchar_t *target) {
    s->file = INVALID_HANDLE_VALUE;
    s->temp[0] = 0;
    if (lstrlenW(target) >= MAX_PATH - 14)
        return 0;
    lstrcpyW(s->target, target);
    wchar_t folder[MAX_PATH];
    lstrcpyW(folder, target);
    wchar_t *cut = NULL;
    for (wchar_t *p = folder; *p; p++)
        if (*p == L'\\' || *p == L'/')
            cut = p;
    if (cut)
        cut[1] = 0;
    else
        lstrcpyW(folder, L".");
    if (!GetTempFileNameW(folder, L"wrn", 0, s->temp)) {
        s->temp[0] = 0;
        return 0;
    }
    s->file = CreateFileW(s->temp, GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, NULL);
    if (s->file != INVALID_HANDLE_VALUE)
        return 1;
    // GetTempFileNameW with a unique number of 0 has already created the file, so it must be
    // removed here.
    DeleteFileW(s->temp);
    s->temp[0] = 0;
    return 0;
}

int FileSwapWrite(FileSwap *s, const void *bytes, DWORD n) {
    DWORD put = 0;
    // For n of 0 nothing is written and put stays 0, so an empty write succeeds on an open file.
    return s->file != INVALID_HANDLE_VALUE &&
           (n == 0 || WriteFile(s->file, bytes, n, &put, NULL)) && put == n;
}

// A read-only target is one the user keeps from being changed: it is never replaced (the
// move alone would replace it).
static int Replaceable(const wchar_t *target) {
    DWORD a = GetFileAttributesW(target);
    return a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_READONLY);
}

int FileSwapCommit(FileSwap *s, int ok) {
    if (s->file == INVALID_HANDLE_VALUE)
        return 0;
    ok = ok && FlushFileBuffers(s->file);
    // CloseHandle stands first so that it runs even when ok is already 0; the unshared file must
    // be closed before it can be moved or deleted.
    ok = CloseHandle(s->file) && ok;
    s->file = INVALID_HANDLE_VALUE;
    ok = ok && Replaceable(s->target) &&
         MoveFileExW(s->temp, s->target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(s->temp);
    s->temp[0] = 0;
    return ok;
}

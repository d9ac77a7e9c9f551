// Files of a theme replaced only by whole copies: what a writer produces goes into a file
// whose name the system makes in the destination's own folder, and only a copy written
// whole is moved over the old file. On any failure the temporary file goes and the old one
// stays as it was.
#include "themelook.h"
#include <wchar.h>

#define TEMP_PREFIX L"thm"

// The folder part of path, with its backslash; 0 when path names no folder.
static int FolderOf(const wchar_t *path, wchar_t *folder) {
    const wchar_t *slash = wcsrchr(path, L'\\');
    if (!slash || (size_t)(slash - path) + 2 > MAX_PATH)
        return 0;
    size_t n = (size_t)(slash - path) + 1;
    wmemcpy(folder, path, n);
    folder[n] = 0;
    return 1;
}

int ReplaceWhole(const wchar_t *path, ThemeFileWriter write, void *context) {
    wchar_t folder[MAX_PATH], temporary[MAX_PATH];
    if (!FolderOf(path, folder) || !GetTempFileNameW(folder, TEMP_PREFIX, 0, temporary))
        return 0;
    HANDLE file = CreateFileW(temporary, GENERIC_WRITE, FILE_SHARE_READ, NULL, TRUNCATE_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    int ok = file != INVALID_HANDLE_VALUE;
    if (ok) {
        ok = write(file, context);
        ok = CloseHandle(file) && ok;
    }
    if (ok && MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING))
        return 1;
    DeleteFileW(temporary);
    return 0;
}

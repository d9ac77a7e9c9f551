// Telling whether a path leads through a link, by the final place of what it names.
#include "placecheck.h"
#include "folderlink.h"
#include <wchar.h>

// The path as the platform names it whole ("C:\..."), without a trailing backslash.
static int FullPath(const wchar_t *path, wchar_t *full) {
    DWORD n = GetFullPathNameW(path, MAX_PATH, full, NULL);
    if (!n || n >= MAX_PATH)
        return 0;
    while (n > 3 && full[n - 1] == L'\\')
        full[--n] = 0;
    return 1;
}

// 1 when the existing path's final place is its full path (no link on the way).
static int FinalIsFull(const wchar_t *path, const wchar_t *full) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    LinkPlace place;
    if (!LinkPlaceOf(path, &place))
        return 0;
    const wchar_t *final = place.final;
    if (wcsncmp(final, L"\\\\?\\", 4) == 0)
        final += 4;
    size_t n = wcslen(full);
    if (n && full[n - 1] == L'\\')
        n--;
    return place.length - (size_t)(final - place.final) == n + 1 &&
           CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, final, (int)n, full, (int)n) ==
               CSTR_EQUAL;
}

int LiesWhereNamed(const wchar_t *path) {
    wchar_t full[MAX_PATH];
    if (!FullPath(path, full))
        return 0;
    if (GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES)
        return FinalIsFull(full, full);
    // A name not taken: its folder must lie where it is named (or be missing with it).
    wchar_t *cut = wcsrchr(full, L'\\');
    if (!cut || cut - full < 2)
        return 0;
    if (cut - full == 2)
        cut++;
    *cut = 0;
    return GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES ? LiesWhereNamed(full)
                                                               : FinalIsFull(full, full);
}

// Telling whether a path leads through a link, by the final place of what it names.
#include "placecheck.h"
#include "folderlink.h"
#include <wchar.h>

#define PLACES_MAX 3

static wchar_t gPlaces[PLACES_MAX][MAX_PATH];
static int gPlaceCount;

// The path as the platform names it whole ("C:\..."), without a trailing backslash.
static int FullPath(const wchar_t *path, wchar_t *full) {
    DWORD n = GetFullPathNameW(path, MAX_PATH, full, NULL);
    if (!n || n >= MAX_PATH)
        return 0;
    while (n > 3 && full[n - 1] == L'\\')
        full[--n] = 0;
    return 1;
}

static int SameText(const wchar_t *a, const wchar_t *b, size_t n) {
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a, (int)n, b, (int)n) == CSTR_EQUAL;
}

// 1 when path is folder or lies below it (full paths).
static int AtOrBelow(const wchar_t *path, const wchar_t *folder) {
    size_t n = wcslen(folder), p = wcslen(path);
    if (p < n || !SameText(path, folder, n))
        return 0;
    return p == n || path[n] == L'\\' || (n && folder[n - 1] == L'\\');
}

void PlacesAre(const wchar_t *installDir, const wchar_t *otherInstallDir) {
    gPlaceCount = 0;
    const wchar_t *places[PLACES_MAX] = {L"\\Windows", installDir, otherInstallDir};
    for (const wchar_t *place : places)
        if (place && place[0] && FullPath(place, gPlaces[gPlaceCount]))
            gPlaceCount++;
}

// Where the existing path really lies, without the "\\?\" the platform puts in front and
// without a trailing backslash; 0 when it cannot be told or it is a link by its attribute.
static int FinalOf(const wchar_t *path, wchar_t *out) {
    DWORD attributes = GetFileAttributesW(path);
    LinkPlace place;
    if (attributes == INVALID_FILE_ATTRIBUTES || !LinkPlaceOf(path, &place))
        return 0;
    const wchar_t *final = place.final;
    size_t n = place.length;
    if (wcsncmp(final, L"\\\\?\\", 4) == 0) {
        final += 4;
        n -= 4;
    }
    if (n > 3 && final[n - 1] == L'\\')
        n--;
    if (n >= MAX_PATH)
        return 0;
    wmemcpy(out, final, n);
    out[n] = 0;
    return 1;
}

// The deepest existing folder or file of full at or above it, cut in place; 0 when none.
static int DeepestExisting(wchar_t *full) {
    while (GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES) {
        wchar_t *cut = wcsrchr(full, L'\\');
        if (!cut || cut - full < 2)
            return 0;
        cut[cut - full == 2 ? 1 : 0] = 0;
    }
    return 1;
}

// A place may lie through a link only to a volume of its own (a storage card): a link that
// leads elsewhere on the device's own drive puts the place where it is not named.
static int OwnVolumeOrWhereNamed(const wchar_t *place, const wchar_t *final) {
    size_t n = wcslen(place);
    if (wcslen(final) == n && SameText(final, place, n))
        return 1;
    return !(final[0] && final[1] == L':' && SameText(final, place, 2));
}

int LiesWhereNamed(const wchar_t *path) {
    wchar_t full[MAX_PATH], top[MAX_PATH] = L"";
    if (!FullPath(path, full))
        return 0;
    // The deepest place the path lies in; a place itself or a folder on the way to one is the
    // installation's choice and may lie anywhere.
    for (int i = 0; i < gPlaceCount; i++) {
        if (AtOrBelow(gPlaces[i], full))
            return 1;
        if (AtOrBelow(full, gPlaces[i]) && wcslen(gPlaces[i]) > wcslen(top))
            lstrcpyW(top, gPlaces[i]);
    }
    wchar_t at[MAX_PATH], final[MAX_PATH], topFinal[MAX_PATH];
    lstrcpyW(at, full);
    if (!DeepestExisting(at))
        return 0;
    size_t skip = 0;
    if (top[0]) {
        if (!AtOrBelow(at, top))
            return 1; // nothing of it below its place exists yet
        if (!FinalOf(top, topFinal) || !OwnVolumeOrWhereNamed(top, topFinal))
            return 0;
        skip = wcslen(top);
    } else {
        topFinal[0] = 0;
    }
    if (!FinalOf(at, final))
        return 0;
    // The existing part: where its place really lies, then the rest as named.
    size_t head = wcslen(topFinal), rest = wcslen(at) - skip;
    return wcslen(final) == head + rest && SameText(final, topFinal, head) &&
           SameText(final + head, at + skip, rest);
}

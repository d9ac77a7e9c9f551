// Telling links apart in folder listings: by their attribute, and for files by the final
// path of the open file.
#include "folderlink.h"
#include <wchar.h>

// The platform's call that names where an open file really lies, taken by name.
typedef DWORD(WINAPI *FinalPathCall)(HANDLE file, wchar_t *path, DWORD units, DWORD flags);

static FinalPathCall FinalPathFunction(void) {
    static FinalPathCall call;
    static int looked;
    if (!looked) {
        looked = 1;
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        if (kernel)
            call = (FinalPathCall)(void *)GetProcAddress(kernel, "GetFinalPathNameByHandleW");
    }
    return call;
}

// Where path really lies, links resolved; 0 when it cannot be told.
static int FinalPathOf(const wchar_t *path, wchar_t *out, DWORD units) {
    FinalPathCall call = FinalPathFunction();
    if (!call)
        return 0;
    HANDLE h = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    DWORD n = call(h, out, units, 0);
    CloseHandle(h);
    return n > 0 && n < units;
}

int LinkPlaceOf(const wchar_t *folder, LinkPlace *place) {
    place->length = 0;
    if (!FinalPathOf(folder, place->final, LINK_PLACE_UNITS - 1))
        return 0;
    size_t n = wcslen(place->final);
    if (n && place->final[n - 1] != L'\\')
        place->final[n++] = L'\\';
    place->final[n] = 0;
    place->length = n;
    return 1;
}

int IsLinkEntry(const LinkPlace *place, const wchar_t *folder, const WIN32_FIND_DATAW *entry) {
    if (entry->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return 1;
    if (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0; // a link to a folder always carries the attribute
    size_t f = wcslen(folder), n = wcslen(entry->cFileName);
    wchar_t path[MAX_PATH], final[LINK_PLACE_UNITS];
    if (!place->length || f + n >= MAX_PATH || place->length + n >= LINK_PLACE_UNITS)
        return 1;
    wmemcpy(path, folder, f);
    wmemcpy(path + f, entry->cFileName, n + 1);
    if (!FinalPathOf(path, final, LINK_PLACE_UNITS))
        return 1;
    return wcsncmp(final, place->final, place->length) != 0 ||
           lstrcmpiW(final + place->length, entry->cFileName) != 0;
}

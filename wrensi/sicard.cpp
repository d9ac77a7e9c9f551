// The folders the pages show: the storage card (stored as "szStorageCard" once found: the
// first folder of the root on another volume than the object store) and the suite's
// Start Menu, StartUp and Programs folders.
#include "wrensi.h"
#include "folderenum.h"
#include "ceplatform.h"
#include <wchar.h>

static const wchar_t kSuiteKey[] = L"Software\0Quillmoor\0Marlin\0";
#define SI_PATH_LIST_CHARS 96

// A text value of the suite key; 0 when it cannot be read (out is then empty).
static int ReadSuiteText(const wchar_t *value, wchar_t *out, int size) {
    wchar_t list[SI_PATH_LIST_CHARS];
    memcpy(list, kSuiteKey, sizeof(kSuiteKey));
    Nls.RegStrAppend(list, value);
    DWORD bytes = (DWORD)(size - 1) * sizeof(wchar_t);
    out[0] = 0;
    if (Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, out, &bytes, REG_SZ, REGDATA_READ) !=
        ERROR_SUCCESS) {
        out[0] = 0;
        return 0;
    }
    out[bytes / sizeof(wchar_t) < (DWORD)size ? bytes / sizeof(wchar_t) : size - 1] = 0;
    return 1;
}

void SiSuiteFolder(const wchar_t *value, UINT fallback, wchar_t *out, int size) {
    if (ReadSuiteText(value, out, size) && out[0])
        return;
    out[0] = 0;
    if (fallback)
        lstrcpynW(out, Nls.GetNLS(fallback), size);
}

static int TotalSize(const wchar_t *path, ULONGLONG *total) {
    ULARGE_INTEGER available, size, free;
    if (!CeGetDiskFreeSpaceExW(path, &available, &size, &free))
        return 0;
    *total = size.QuadPart;
    return 1;
}

// The first folder of the root whose volume differs from the object store's.
static int FindCard(wchar_t *folder, int size) {
    ULONGLONG store;
    if (!TotalSize(L"\\", &store))
        return 0;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    int ok = FolderEnumFirst(&e, L"\\*.*", &found);
    for (; ok; ok = FolderEnumNext(&e, &found)) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        wchar_t path[MAX_PATH];
        if (_snwprintf(path, MAX_PATH, L"\\%ls", found.cFileName) < 0)
            continue;
        path[MAX_PATH - 1] = 0;
        ULONGLONG total;
        if (TotalSize(path, &total) && total != store && (int)wcslen(path) < size) {
            wcscpy(folder, path);
            break;
        }
    }
    FolderEnumClose(&e);
    return ok;
}

void SiStorageCard(wchar_t *folder, int size) {
    if (ReadSuiteText(L"szStorageCard", folder, size) && folder[0])
        return;
    folder[0] = 0;
    if (!FindCard(folder, size))
        return;
    wchar_t list[SI_PATH_LIST_CHARS];
    memcpy(list, kSuiteKey, sizeof(kSuiteKey));
    Nls.RegStrAppend(list, L"szStorageCard");
    DWORD bytes = (DWORD)(wcslen(folder) + 1) * sizeof(wchar_t);
    Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, folder, &bytes, REG_SZ, REGDATA_WRITE);
}

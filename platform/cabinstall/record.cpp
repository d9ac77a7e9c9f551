// The installed packages' records in the device's registry.
#include "record.h"

// Keeps one registry key per package under PACKAGES_KEY, holding two path texts and two lists of
// paths. In memory a list is one string whose items each end in a NUL; ReadList and WriteList
// convert it to and from the registry's form, which has one more NUL at the end.
// FilesOfOtherPackages goes through the same reader to gather what the other packages own.
#define PACKAGES_KEY L"Software\\WrenDevice\\Packages"

void AddToList(std::wstring *list, const wchar_t *path) {
    list->append(path);
    list->push_back(0);
}

// One unit is held back from the size and the buffer is zeroed first, so a value stored without
// its NUL still ends in one. With 260 units at most 518 bytes are read; a longer value fails.
static int ReadText(HKEY key, const wchar_t *name, wchar_t *text, DWORD chars) {
    DWORD type = 0, size = (chars - 1) * sizeof(wchar_t);
    ZeroMemory(text, chars * sizeof(wchar_t));
    return RegQueryValueExW(key, name, NULL, &type, (BYTE *)text, &size) == ERROR_SUCCESS &&
           type == REG_SZ;
}

static int ReadList(HKEY key, const wchar_t *name, std::wstring *list) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, NULL, &type, NULL, &size) != ERROR_SUCCESS ||
        type != REG_MULTI_SZ)
        return 0;
    // The two spare NULs guarantee that the search below finds an end, even when the stored data
    // lacks its own.
    std::wstring text(size / sizeof(wchar_t) + 2, L'\0');
    if (RegQueryValueExW(key, name, NULL, &type, (BYTE *)&text[0], &size) != ERROR_SUCCESS)
        return 0;
    // The stored list ends with an empty item; the list kept here does not.
    size_t end = text.find(std::wstring(2, L'\0'));
    // Keeps the last item's NUL and drops the empty item: for "a", NUL, "b", NUL, NUL the pair is
    // found at 3 and 4 units stay. An empty list leaves a lone NUL, cleared next.
    list->assign(text, 0, end == std::wstring::npos ? 0 : end + 1);
    if (list->size() == 1)
        list->clear();
    return 1;
}

static int WriteList(HKEY key, const wchar_t *name, const std::wstring &list) {
    std::wstring stored = list;
    stored.push_back(0);
    // An empty list is stored as two NULs, which ReadList turns back into an empty string.
    if (list.empty())
        stored.push_back(0);
    return RegSetValueExW(key, name, 0, REG_MULTI_SZ, (const BYTE *)stored.data(),
                          (DWORD)(stored.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

int ReadPackageRecord(const wchar_t *name, InstalledPackage *p) {
    std::wstring path = std::wstring(PACKAGES_KEY) + L"\\" + name;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int ok = ReadText(key, L"InstallDir", p->installDir, MAX_PATH) &&
             ReadText(key, L"Setup", p->setup, MAX_PATH) && ReadList(key, L"Files", &p->files) &&
             ReadList(key, L"Folders", &p->folders);
    RegCloseKey(key);
    return ok;
}

int WritePackageRecord(const wchar_t *name, const InstalledPackage *p) {
    std::wstring path = std::wstring(PACKAGES_KEY) + L"\\" + name;
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key,
                        NULL) != ERROR_SUCCESS)
        return 0;
    int ok =
        RegSetValueExW(key, L"InstallDir", 0, REG_SZ, (const BYTE *)p->installDir,
                       (DWORD)((lstrlenW(p->installDir) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    // The call stands before "&& ok", so each value is attempted even after an earlier one failed;
    // the result is 1 only when all four were written.
    ok = RegSetValueExW(key, L"Setup", 0, REG_SZ, (const BYTE *)p->setup,
                        (DWORD)((lstrlenW(p->setup) + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
         ok;
    ok = WriteList(key, L"Files", p->files) && ok;
    ok = WriteList(key, L"Folders", p->folders) && ok;
    RegCloseKey(key);
    return ok;
}

void DeletePackageRecord(const wchar_t *name) {
    HKEY packages;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PACKAGES_KEY, 0, KEY_ALL_ACCESS, &packages) !=
        ERROR_SUCCESS)
        return;
    RegDeleteKeyW(packages, name);
    // Starting at 1 keeps the packages key if the query fails, as it is deleted only when both
    // counts come back 0.
    DWORD subkeys = 1, values = 1;
    RegQueryInfoKeyW(packages, NULL, NULL, NULL, &subkeys, NULL, NULL, &values, NULL, NULL, NULL,
                     NULL);
    RegCloseKey(packages);
    // The device had no packages key before the first package came.
    if (!subkeys && !values)
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, PACKAGES_KEY);
}

std::unordered_set<std::wstring> FilesOfOtherPackages(const wchar_t *name) {
    std::unordered_set<std::wstring> files;
    HKEY packages;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, PACKAGES_KEY, 0, KEY_READ, &packages) != ERROR_SUCCESS)
        return files;
    wchar_t other[256];
    // RegEnumKeyExW overwrites n with the length of the name it found, so n is set back to the
    // buffer's size on each turn.
    for (DWORD i = 0, n = 256;
         RegEnumKeyExW(packages, i, other, &n, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
         i++, n = 256) {
        InstalledPackage p;
        if (lstrcmpiW(other, name) == 0 || !ReadPackageRecord(other, &p))
            continue;
        // Steps from item to item: each search finds the NUL ending the current one, and the next
        // starts just after it.
        for (size_t at = 0; at < p.files.size(); at = p.files.find(L'\0', at) + 1) {
            std::wstring file = p.files.c_str() + at;
            // The set compares exactly, so paths go in as upper case; a path must be put in upper
            // case the same way before it is looked up.
            CharUpperBuffW(&file[0], (DWORD)file.size());
            files.insert(file);
        }
    }
    RegCloseKey(packages);
    return files;
}

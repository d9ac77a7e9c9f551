// Taking and comparing snapshots of a device's files and registry.
#include "devicesnapshot.h"
#include "folderenum.h"

namespace snap {

// Walks the drive and two registry branches into one sorted map from an entry's name to a text of
// its state, so that comparing two devices is comparing two maps. The prefixes "file " and "reg "
// keep the two kinds apart. Differences puts one sign before each name, and Without counts on that
// single character when it matches prefixes.
static void AddFiles(const std::wstring &folder, Snapshot *s) {
    FolderEnum e;
    WIN32_FIND_DATAW f;
    for (int more = FolderEnumFirst(&e, (folder + L"\\*").c_str(), &f); more;
         more = FolderEnumNext(&e, &f)) {
        std::wstring path = folder + L"\\" + f.cFileName;
        char info[96];
        bool dir = (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // Folders get zero for size and time, since a folder's time moves when entries in it come
        // and go; only their attributes are compared.
        snprintf(info, sizeof(info), "attr %lx size %lu time %lu.%lu",
                 (unsigned long)f.dwFileAttributes, dir ? 0UL : (unsigned long)f.nFileSizeLow,
                 dir ? 0UL : (unsigned long)f.ftLastWriteTime.dwHighDateTime,
                 dir ? 0UL : (unsigned long)f.ftLastWriteTime.dwLowDateTime);
        (*s)[L"file " + path] = info;
        // A reparse point is recorded but not entered, so a link back to a parent folder cannot
        // make the recursion endless.
        if (dir && !(f.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            AddFiles(path, s);
    }
    FolderEnumClose(&e);
}

static void AddKeys(HKEY root, const std::wstring &rootName, const std::wstring &key, Snapshot *s) {
    HKEY k;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        return;
    std::wstring name = L"reg " + rootName + L"\\" + key;
    (*s)[name] = "key";
    std::vector<wchar_t> valueName(16384);
    std::vector<BYTE> data(65536);
    for (DWORD i = 0;; i++) {
        // Both sizes are overwritten by each call with what was read, so they are set to the full
        // buffers again every time.
        DWORD chars = (DWORD)valueName.size(), size = (DWORD)data.size(), type = 0;
        if (RegEnumValueW(k, i, valueName.data(), &chars, NULL, &type, data.data(), &size) !=
            ERROR_SUCCESS)
            break;
        (*s)[name + L"|" + valueName.data()] =
            std::to_string(type) + ":" + std::string((const char *)data.data(), size);
    }
    std::vector<std::wstring> subkeys;
    for (DWORD i = 0;; i++) {
        DWORD chars = (DWORD)valueName.size();
        if (RegEnumKeyExW(k, i, valueName.data(), &chars, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        subkeys.push_back(valueName.data());
    }
    // The subkey names were gathered first so that this handle can be closed before the recursion;
    // one key is open at a time, however deep the tree.
    RegCloseKey(k);
    for (const std::wstring &sub : subkeys)
        AddKeys(root, rootName, key + L"\\" + sub, s);
}

Snapshot TakeSnapshot() {
    Snapshot s;
    AddFiles(L"C:", &s);
    AddKeys(HKEY_CURRENT_USER, L"HKCU", L"Software", &s);
    AddKeys(HKEY_LOCAL_MACHINE, L"HKLM", L"Software", &s);
    return s;
}

std::vector<std::wstring> Differences(const Snapshot &before, const Snapshot &after) {
    std::vector<std::wstring> out;
    for (const auto &b : before) {
        auto a = after.find(b.first);
        if (a == after.end())
            out.push_back(L"-" + b.first);
        else if (a->second != b.second)
            out.push_back(L"~" + b.first);
    }
    // The first pass found what is gone or changed; names that exist only afterwards need this
    // second one.
    for (const auto &a : after)
        if (!before.count(a.first))
            out.push_back(L"+" + a.first);
    return out;
}

std::vector<std::wstring> Without(const std::vector<std::wstring> &differences,
                                  const std::vector<std::wstring> &prefixes) {
    std::vector<std::wstring> out;
    for (const std::wstring &d : differences) {
        bool dropped = false;
        // The + 1 skips the sign. Case is ignored, and the prefix "file C:\Pack" also drops "file
        // C:\Pack\Check.pkg".
        for (const std::wstring &p : prefixes)
            if (_wcsnicmp(d.c_str() + 1, p.c_str(), p.size()) == 0)
                dropped = true;
        if (!dropped)
            out.push_back(d);
    }
    return out;
}

} // namespace snap

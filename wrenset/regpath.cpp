// Registry values named by path lists, and the suite key's values.
#include "regpath.h"
#include <wchar.h>

// Walks a list of key names, opening each key below the one before, then reads, writes or deletes
// the value named by the last item. The suite functions below build such a list with SuitePathList
// and pass it here under HKEY_CURRENT_USER.
LONG GetSetDelRegData(HKEY root, const wchar_t *pathList, void *data, DWORD *size, DWORD type,
                      int mode) {
    HKEY keys[REG_PATH_MAX_KEYS];
    int opened = 0;
    HKEY current = root;
    const wchar_t *item = pathList;
    // Stands when the loop opens nothing, as with an empty list or a value name without a key.
    LONG result = ERROR_INVALID_PARAMETER;
    // An item is a key name while another item follows it.
    while (item[0] && item[wcslen(item) + 1] && opened < REG_PATH_MAX_KEYS) {
        HKEY next;
        result = RegCreateKeyExW(current, item, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &next, NULL);
        if (result != ERROR_SUCCESS)
            break;
        keys[opened++] = next;
        current = next;
        item += wcslen(item) + 1;
    }
    // Needs at least one key and exactly one item left. A list with more than nine keys stops with
    // items remaining and ends as an invalid parameter.
    if (opened && result == ERROR_SUCCESS && item[0] && !item[wcslen(item) + 1]) {
        const wchar_t *name = _wcsicmp(item, L"default") == 0 ? NULL : item;
        if (mode == REG_PATH_READ)
            result = RegQueryValueExW(current, name, NULL, NULL, (BYTE *)data, size);
        else if (mode == REG_PATH_WRITE)
            result = RegSetValueExW(current, name, 0, type, (const BYTE *)data, size ? *size : 0);
        else if (mode == REG_PATH_DELETE)
            result = RegDeleteValueW(current, name);
    } else if (result == ERROR_SUCCESS) {
        result = ERROR_INVALID_PARAMETER;
    }
    // Closes the deepest key first; the caller's root is not in the array.
    while (opened)
        RegCloseKey(keys[--opened]);
    return result;
}

// "Software", "Quillmoor", "Marlin" and the value name.
static int SuitePathList(const wchar_t *name, wchar_t *list, int size) {
    static const wchar_t kKey[] = L"Software\0Quillmoor\0Marlin\0";
    // The literal's own closing NUL is left off: 9 + 10 + 7 gives 26 characters, and the value
    // name starts at index 26.
    const int keyChars = (int)(sizeof(kKey) / sizeof(wchar_t)) - 1;
    int nameChars = (int)wcslen(name);
    // The 2 are the name's NUL and the empty item that ends the list.
    if (keyChars + nameChars + 2 > size)
        return 0;
    wmemcpy(list, kKey, keyChars);
    wmemcpy(list + keyChars, name, nameChars + 1);
    list[keyChars + nameChars + 1] = 0;
    return 1;
}

LONG ReadSuiteValue(const wchar_t *name, void *data, DWORD *size) {
    wchar_t list[MAX_PATH];
    if (!SuitePathList(name, list, MAX_PATH))
        return ERROR_INVALID_PARAMETER;
    return GetSetDelRegData(HKEY_CURRENT_USER, list, data, size, 0, REG_PATH_READ);
}

LONG WriteSuiteString(const wchar_t *name, const wchar_t *text) {
    wchar_t list[MAX_PATH];
    if (!SuitePathList(name, list, MAX_PATH))
        return ERROR_INVALID_PARAMETER;
    // In bytes with the NUL, so "abc" takes 8 with 16-bit characters.
    DWORD size = (DWORD)((wcslen(text) + 1) * sizeof(wchar_t));
    return GetSetDelRegData(HKEY_CURRENT_USER, list, (void *)text, &size, REG_SZ, REG_PATH_WRITE);
}

LONG WriteSuiteDword(const wchar_t *name, DWORD value) {
    wchar_t list[MAX_PATH];
    if (!SuitePathList(name, list, MAX_PATH))
        return ERROR_INVALID_PARAMETER;
    DWORD size = sizeof(value);
    return GetSetDelRegData(HKEY_CURRENT_USER, list, &value, &size, REG_DWORD, REG_PATH_WRITE);
}

LONG DeleteSuiteValue(const wchar_t *name) {
    wchar_t list[MAX_PATH];
    if (!SuitePathList(name, list, MAX_PATH))
        return ERROR_INVALID_PARAMETER;
    return GetSetDelRegData(HKEY_CURRENT_USER, list, NULL, NULL, 0, REG_PATH_DELETE);
}

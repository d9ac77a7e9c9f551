// Registry path lists: values addressed by a list of key names ending with the value name.
#include "regpath.h"
#include "nlsstate.h"

// Walks lists of NUL-terminated strings that end with an empty string: each string but the last is
// a key below the one before it, and the last is a value name. BuildPathList makes such a list
// from string numbers, RegStrAppend lengthens one, and GetSetDelRegData reads, writes or deletes
// the value at its end. OpenTableKeyPath goes down table names directly and hands the last key to
// its caller.
#define REG_PATH_MAX_KEYS 9

LONG WINAPI GetSetDelRegData(HKEY root, const WCHAR *pathList, void *data, DWORD *size, DWORD type,
                             int mode) {
    HKEY keys[REG_PATH_MAX_KEYS];
    int opened = 0;
    LONG result = ERROR_SUCCESS;
    const WCHAR *item = pathList;
    if (!pathList || !*item)
        return ERROR_INVALID_PARAMETER;
    // Every item but the last names a key; missing keys are created on the way.
    while (item[lstrlenW(item) + 1] != 0) {
        // There is room for nine handles, so nine keys and a value name pass and a tenth key ends
        // the walk with an error.
        if (opened == REG_PATH_MAX_KEYS) {
            result = ERROR_INVALID_PARAMETER;
            break;
        }
        HKEY parent = opened ? keys[opened - 1] : root;
        result =
            RegCreateKeyExW(parent, item, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &keys[opened], NULL);
        if (result != ERROR_SUCCESS)
            break;
        opened++;
        item += lstrlenW(item) + 1;
    }
    if (result == ERROR_SUCCESS && opened == 0)
        result = ERROR_INVALID_PARAMETER; // a value name needs at least one key
    if (result == ERROR_SUCCESS) {
        HKEY key = keys[opened - 1];
        // The item "default", in any case, means the key's unnamed value, which the registry calls
        // address with NULL.
        const WCHAR *name = lstrcmpiW(item, L"default") == 0 ? NULL : item;
        switch (mode) {
        case REGDATA_READ:
            result = RegQueryValueExW(key, name, NULL, NULL, (BYTE *)data, size);
            break;
        case REGDATA_WRITE:
            result = RegSetValueExW(key, name, 0, type, (const BYTE *)data, size ? *size : 0);
            break;
        case REGDATA_DELETE:
            result = RegDeleteValueW(key, name);
            break;
        default:
            break;
        }
    }
    // Runs after failures too, deepest key first; the caller's root is not in the array and stays
    // open.
    while (opened > 0)
        RegCloseKey(keys[--opened]);
    return result;
}

int WINAPI RegStrAppend(WCHAR *pathList, const WCHAR *item) {
    WCHAR *end = pathList;
    // Stops at the empty string that ends the list, so a new list must start with a NUL.
    while (*end)
        end += lstrlenW(end) + 1;
    lstrcpyW(end, item);
    end += lstrlenW(item) + 1;
    *end = 0;
    return 1;
}

void TableName(UINT number, WCHAR *name) {
    lstrcpynW(name, GetNLS(number), REG_NAME_CHARS);
}

int BuildPathList(WCHAR *list, const UINT *numbers, int count) {
    WCHAR *at = list;
    for (int i = 0; i < count; i++) {
        WCHAR name[REG_NAME_CHARS];
        TableName(numbers[i], name);
        int length = lstrlenW(name);
        // The 2 covers the name's NUL and the list's closing NUL: at offset 240 a name of 14
        // characters just fits in 256, one of 15 does not.
        if (at - list + length + 2 > REG_PATH_CHARS)
            return 0;
        lstrcpyW(at, name);
        at += length + 1;
    }
    *at = 0;
    return 1;
}

HKEY OpenTableKeyPath(HKEY root, const UINT *levels, int count, int fromBuiltin) {
    HKEY key = root;
    for (int i = 0; i < count; i++) {
        WCHAR name[REG_NAME_CHARS];
        HKEY below;
        if (fromBuiltin)
            BuiltinString(levels[i], name, REG_NAME_CHARS);
        else
            TableName(levels[i], name);
        LONG r = RegOpenKeyExW(key, name, 0, KEY_READ, &below);
        // Each parent is released once the step below it was tried, but root belongs to the
        // caller.
        if (key != root)
            RegCloseKey(key);
        if (r != ERROR_SUCCESS)
            return NULL;
        key = below;
    }
    return key;
}

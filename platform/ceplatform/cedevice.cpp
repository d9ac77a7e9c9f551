// Reading the device's own settings (platform version, simulated battery, time-outs).
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"
#include <wchar.h>

// Opens the device's key, or a subkey of it, for a single read of a number or a text. Both readers
// close the key before judging the result, and a missing key, a missing value or a wrong type
// gives the caller's fallback or an empty string.
static HKEY OpenDeviceKey(const wchar_t *subkey) {
    wchar_t path[128] = CE_DEVICE_KEY;
    if (subkey && *subkey) {
        wcscat(path, L"\\");
        wcsncat(path, subkey, 64);
    }
    HKEY key = NULL;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return NULL;
    return key;
}

DWORD CeDeviceDword(const wchar_t *subkey, const wchar_t *name, DWORD fallback, BOOL *found) {
    if (found)
        *found = FALSE;
    HKEY key = OpenDeviceKey(subkey);
    if (!key)
        return fallback;
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG rc = RegQueryValueExW(key, name, NULL, &type, (BYTE *)&value, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD)
        return fallback;
    if (found)
        *found = TRUE;
    return value;
}

BOOL CeDeviceString(const wchar_t *subkey, const wchar_t *name, wchar_t *buf, DWORD chars) {
    buf[0] = 0;
    HKEY key = OpenDeviceKey(subkey);
    if (!key)
        return FALSE;
    // One character is held back for the terminator set below, as registry text may be stored
    // without one. Text that does not fit fails the query and comes back empty, not cut short.
    DWORD size = (chars - 1) * sizeof(wchar_t), type = 0;
    LONG rc = RegQueryValueExW(key, name, NULL, &type, (BYTE *)buf, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_SZ) {
        buf[0] = 0;
        return FALSE;
    }
    buf[size / sizeof(wchar_t)] = 0;
    return TRUE;
}

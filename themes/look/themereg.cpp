// Registry values of a theme's places, read and written whole.
#include "themereg.h"

// Readers share one path: open the key read-only, query the value, close the key, with the number
// and text forms adding their own size check or terminator. Writers end in one byte writer that
// creates an absent key. No key handle is kept between calls, and a failure comes back as 0
// without its error code.
static HKEY Open(HKEY root, const wchar_t *key) {
    HKEY k = NULL;
    return RegOpenKeyExW(root, key, 0, KEY_READ, &k) == ERROR_SUCCESS ? k : NULL;
}

int RegGetBytes(HKEY root, const wchar_t *key, const wchar_t *name, void *data, DWORD size,
                DWORD *got) {
    HKEY k = Open(root, key);
    *got = 0;
    if (!k)
        return 0;
    DWORD n = size, type = 0;
    LONG r = RegQueryValueExW(k, name, NULL, &type, (BYTE *)data, &n);
    RegCloseKey(k);
    if (r != ERROR_SUCCESS)
        return 0;
    *got = n;
    return 1;
}

int RegGetDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD *value) {
    DWORD v = 0, got = 0;
    // Only the size decides here: a 2-byte value passes RegGetBytes with got = 2 but is refused,
    // and the caller's number stays untouched.
    if (!RegGetBytes(root, key, name, &v, sizeof(v), &got) || got != sizeof(v))
        return 0;
    *value = v;
    return 1;
}

DWORD RegGetDwordOr(HKEY root, const wchar_t *key, const wchar_t *name, DWORD fallback) {
    DWORD v;
    return RegGetDword(root, key, name, &v) ? v : fallback;
}

int RegPutBytes(HKEY root, const wchar_t *key, const wchar_t *name, DWORD type, const void *data,
                DWORD size) {
    HKEY k = NULL;
    if (RegCreateKeyExW(root, key, 0, NULL, 0, KEY_WRITE, NULL, &k, NULL) != ERROR_SUCCESS)
        return 0;
    LONG r = RegSetValueExW(k, name, 0, type, (const BYTE *)data, size);
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

int RegPutDword(HKEY root, const wchar_t *key, const wchar_t *name, DWORD value) {
    return RegPutBytes(root, key, name, REG_DWORD, &value, sizeof(value));
}

int RegGetText(HKEY root, const wchar_t *key, const wchar_t *name, wchar_t *text, DWORD chars) {
    DWORD got = 0;
    text[0] = 0;
    // chars must be at least 1. One unit is held back because stored strings may lack a NUL: with
    // chars = 260 at most 518 bytes are read, and the terminator lands at index 259.
    if (!RegGetBytes(root, key, name, text, (chars - 1) * sizeof(wchar_t), &got)) {
        // A query that failed for size may have left anything in the buffer, so it is emptied
        // again.
        text[0] = 0;
        return 0;
    }
    text[got / sizeof(wchar_t)] = 0;
    return 1;
}

int RegPutText(HKEY root, const wchar_t *key, const wchar_t *name, const wchar_t *text) {
    return RegPutBytes(root, key, name, REG_SZ, text, (lstrlenW(text) + 1) * sizeof(wchar_t));
}

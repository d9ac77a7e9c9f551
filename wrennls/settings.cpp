// The settings record "riRegInfo": read with its defaults, created when missing; the colour
// mode of the screen and the library's copies (SetVars).
#include "regpath.h"
#include "settingsrecord.h"
#include "ceplatform.h"

// Loads the settings record and repairs it on the way. GetSettingsD collects the platform's
// values, reads the stored bytes through ReadSettings, has a missing or invalid record filled with
// new defaults, replaces zero fields, and writes the result back when the first read did not
// succeed. The two globals are separate from that path: GetColorModeD sets the colour flag from
// the screen depth, while SetVars sets the flag and, if given one, the record copy.
BYTE g_nlsColorFlag;
ShellSettings g_nlsSettings;

static int ScreenBitsPerPixel(void) {
    HDC dc = GetDC(NULL);
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(NULL, dc);
    return bits;
}

// Reads the stored record. A record longer than 132 bytes keeps its first 132 bytes; *clean
// is 0 then, as after any error, so that the record is stored again.
static LONG ReadSettings(const WCHAR *list, ShellSettings *s, DWORD *size, int *clean) {
    *size = sizeof(*s);
    LONG r = GetSetDelRegData(HKEY_CURRENT_USER, list, s, size, REG_BINARY, REGDATA_READ);
    *clean = r == ERROR_SUCCESS;
    if (r != ERROR_MORE_DATA)
        return r;
    DWORD needed = 0;
    // Without a buffer the query only reports the size. For a value of 200 bytes the first read
    // fails with ERROR_MORE_DATA, needed becomes 200, all of it is read to the heap and the first
    // 132 bytes are copied.
    if (GetSetDelRegData(HKEY_CURRENT_USER, list, NULL, &needed, 0, REGDATA_READ) != 0 ||
        needed <= sizeof(*s))
        return r;
    BYTE *whole = (BYTE *)HeapAlloc(GetProcessHeap(), 0, needed);
    if (!whole)
        return r;
    r = GetSetDelRegData(HKEY_CURRENT_USER, list, whole, &needed, 0, REGDATA_READ);
    if (r == ERROR_SUCCESS) {
        memcpy(s, whole, sizeof(*s));
        *size = sizeof(*s);
    }
    HeapFree(GetProcessHeap(), 0, whole);
    return r;
}

int WINAPI GetSettingsD(ShellSettings *s) {
    static const UINT kCard[] = {NLS_SOFTWARE, NLS_QUILLMOOR, NLS_MARLIN_KEY, NLS_SZ_STORAGE_CARD};
    static const UINT kRecord[] = {NLS_SOFTWARE, NLS_QUILLMOOR, NLS_MARLIN_KEY, NLS_RI_REG_INFO};
    WCHAR list[REG_PATH_CHARS];
    SettingsPlatform platform = {};
    platform.background = GetSysColor(COLOR_BACKGROUND);
    platform.bitsPerPixel = ScreenBitsPerPixel();
    DWORD idle = 0;
    // If the call fails, the time-out stays 0 from the initializer.
    if (SystemParametersInfoW(SPI_GETBATTERYIDLETIMEOUT, 0, &idle, 0))
        platform.idleTimeoutSeconds = idle;

    // A stored record shorter than 132 bytes overwrites only the start, so the rest must already
    // be zero for the field defaults to recognize it as unset.
    memset(s, 0, sizeof(*s));
    s->background = platform.background;
    // The storage card value is removed on every call; the result is ignored because it is usually
    // absent after the first.
    if (BuildPathList(list, kCard, 4))
        GetSetDelRegData(HKEY_CURRENT_USER, list, NULL, NULL, 0, REGDATA_DELETE);
    if (!BuildPathList(list, kRecord, 4))
        return 0;
    DWORD size = 0;
    int clean = 0;
    LONG r = ReadSettings(list, s, &size, &clean);
    int missing = r != ERROR_SUCCESS;
    if (!missing && !SettingsPageValid(s)) {
        // Cleared again because SettingsNewRecord leaves the fields it does not set as they are.
        memset(s, 0, sizeof(*s));
        missing = 1;
    }
    // Any short record gets the system colour, even one long enough to reach the background field.
    if (!missing && size < sizeof(*s))
        s->background = platform.background;
    if (missing)
        SettingsNewRecord(s, &platform);
    SettingsFieldDefaults(s, &platform);
    if (!clean) {
        DWORD bytes = sizeof(*s);
        GetSetDelRegData(HKEY_CURRENT_USER, list, s, &bytes, REG_BINARY, REGDATA_WRITE);
    }
    return 1;
}

int WINAPI GetColorModeD(DWORD *size, BYTE *color, BYTE *version211, BYTE *version30) {
    HDC dc = GetDC(NULL);
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    if (size) {
        size[0] = (DWORD)GetDeviceCaps(dc, HORZRES);
        size[1] = (DWORD)GetDeviceCaps(dc, VERTRES);
    }
    ReleaseDC(NULL, dc);
    g_nlsColorFlag = bits > 4;
    if (color)
        *color = g_nlsColorFlag;
    OSVERSIONINFOW v = {};
    v.dwOSVersionInfoSize = sizeof(v);
    GetVersionExW(&v);
    // 2.11 passes the first test and 2.10 fails both; 3.0 has minor version 0 and passes only
    // through the second.
    if (version211)
        *version211 = (v.dwMajorVersion >= 2 && v.dwMinorVersion >= 11) || v.dwMajorVersion > 2;
    if (version30)
        *version30 = v.dwMajorVersion >= 3;
    return bits;
}

int WINAPI SetVars(BYTE color, ShellSettings *settings) {
    g_nlsColorFlag = color;
    // With NULL the earlier copy of the record stays in place.
    if (settings)
        g_nlsSettings = *settings;
    return 1;
}

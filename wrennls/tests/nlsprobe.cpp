// A program outside the suite that binds wrennls.dll by name as the suite's programs do and
// reports through its exit code: 0 when strings and settings read as expected, 2 when the
// binding failed (it then ends at once, without a window or a message), 7 when a failed
// binding left the library loaded.
#include <windows.h>
#include "nlsbind.h"

enum ProbeResult {
    PROBE_OK = 0,
    PROBE_NO_BINDING = 2,
    PROBE_BAD_COUNT,
    PROBE_BAD_STRING,
    PROBE_BAD_LIST,
    PROBE_BAD_SETTINGS,
    PROBE_STILL_LOADED
};

static int CheckStrings(void) {
    if (Nls.InitNLS() != 736)
        return PROBE_BAD_COUNT;
    if (lstrcmpW(Nls.GetNLS(1000), L"Settings") != 0)
        return PROBE_BAD_STRING;
    const WCHAR *item = Nls.GetNLS(1454);
    int count = 0;
    for (; *item; item += lstrlenW(item) + 1)
        count++;
    if (count != 12 || lstrcmpW(Nls.GetNLS(1454), L"January") != 0)
        return PROBE_BAD_LIST;
    ShellSettings s;
    Nls.GetSettingsD(&s);
    if (s.iconLeft != 21 || s.iconTop != 2 || s.iconSpacingX != 75 || s.iconSpacingY != 80 ||
        s.flags != 4 || s.viewerFlags != 0xFE00 || s.dragTime != 5)
        return PROBE_BAD_SETTINGS;
    return PROBE_OK;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    if (!BindNls())
        return GetModuleHandleW(L"wrennls.dll") ? PROBE_STILL_LOADED : PROBE_NO_BINDING;
    int result = CheckStrings();
    Nls.CloseNLS();
    ReleaseNls();
    return result;
}

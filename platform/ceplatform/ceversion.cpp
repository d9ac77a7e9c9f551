// The platform version the suite sees: 3.0 by default, 2.11 when the device's
// "PlatformVersion" setting says so (for the older-platform branches).
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"
#include <wchar.h>

BOOL WINAPI CeGetVersionExW(LPOSVERSIONINFOW info) {
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    wchar_t text[16];
    DWORD major = 3, minor = 0, build = 126;
    if (CeDeviceString(NULL, L"PlatformVersion", text, 16) && wcscmp(text, L"2.11") == 0) {
        major = 2;
        minor = 11;
        build = 339;
    }
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = VER_PLATFORM_WIN32_CE;
    info->szCSDVersion[0] = 0;
    return TRUE;
}

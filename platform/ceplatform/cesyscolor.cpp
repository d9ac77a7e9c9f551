// The device's one colour table. On the handheld the window manager keeps a single table of
// system colours for every program; desktop Win32 keeps one a process. The table lives in
// "SysColor" (HKEY_LOCAL_MACHINE "SYSTEM\GWE", 27 colours, red in the low byte); a program
// that changes it writes it there and posts the registered message "WrenSysColorChange" to
// every top-level window. Every program linked with this code watches for the message on
// its main thread and takes the table in its own process (SetSysColors, which repaints its
// windows and tells them WM_SYSCOLORCHANGE), once however many of its windows the notice
// reaches.
#define CEPLATFORM_IMPLEMENTATION
#include "ceplatform.h"
#include <stdio.h>
#include <string.h>

#define GWE_KEY L"SYSTEM\\GWE"
#define SYSCOLOR_VALUE L"SysColor"
#define SYSCOLOR_MESSAGE L"WrenSysColorChange"
// The desktop platform keeps the colours it gives the programs it starts under these names,
// one "R G B" text each. Its own indexes stop at 24; the handheld's 25 and 26 (static
// controls' background and text) have none.
#define DESKTOP_COLORS_KEY L"Control Panel\\Colors"
#define DESKTOP_COLORS 25
static const wchar_t *const kDesktopColorNames[DESKTOP_COLORS] = {
    L"Scrollbar",     L"Background",     L"ActiveTitle",  L"InactiveTitle", L"Menu",
    L"Window",        L"WindowFrame",    L"MenuText",     L"WindowText",    L"TitleText",
    L"ActiveBorder",  L"InactiveBorder", L"AppWorkSpace", L"Hilight",       L"HilightText",
    L"ButtonFace",    L"ButtonShadow",   L"GrayText",     L"ButtonText",    L"InactiveTitleText",
    L"ButtonHilight", L"ButtonDkShadow", L"ButtonLight",  L"InfoText",      L"InfoWindow"};

UINT WINAPI CeSysColorMessage(void) {
    static UINT message;
    if (!message)
        message = RegisterWindowMessageW(SYSCOLOR_MESSAGE);
    return message;
}

// The table this process shows: a notice of a table it shows already changes nothing.
static DWORD g_shown[CE_SYSCOLOR_COUNT];
static int g_haveShown;

static void TakeInThisProcess(const DWORD colors[CE_SYSCOLOR_COUNT]) {
    if (g_haveShown && !memcmp(g_shown, colors, sizeof(g_shown)))
        return;
    memcpy(g_shown, colors, sizeof(g_shown));
    g_haveShown = 1;
    int indexes[DESKTOP_COLORS];
    COLORREF values[DESKTOP_COLORS];
    for (int i = 0; i < DESKTOP_COLORS; i++) {
        indexes[i] = i;
        values[i] = colors[i] & 0xFFFFFF;
    }
    SetSysColors(DESKTOP_COLORS, indexes, values);
}

BOOL WINAPI CeTakeSysColorTable(void) {
    DWORD colors[CE_SYSCOLOR_COUNT], size = sizeof(colors), type = 0;
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, GWE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    LONG r = RegQueryValueExW(key, SYSCOLOR_VALUE, NULL, &type, (BYTE *)colors, &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || size != sizeof(colors))
        return FALSE;
    TakeInThisProcess(colors);
    return TRUE;
}

// The colours the desktop platform gives the programs started from now on.
static void KeepForLaterPrograms(const DWORD colors[CE_SYSCOLOR_COUNT]) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, DESKTOP_COLORS_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key,
                        NULL) != ERROR_SUCCESS)
        return;
    for (int i = 0; i < DESKTOP_COLORS; i++) {
        wchar_t text[16];
        swprintf(text, 16, L"%d %d %d", (int)(colors[i] & 0xFF), (int)((colors[i] >> 8) & 0xFF),
                 (int)((colors[i] >> 16) & 0xFF));
        RegSetValueExW(key, kDesktopColorNames[i], 0, REG_SZ, (const BYTE *)text,
                       (DWORD)((wcslen(text) + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

BOOL WINAPI CeSetSysColorTable(const DWORD colors[CE_SYSCOLOR_COUNT]) {
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, GWE_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return FALSE;
    LONG r = RegSetValueExW(key, SYSCOLOR_VALUE, 0, REG_BINARY, (const BYTE *)colors,
                            CE_SYSCOLOR_COUNT * sizeof(DWORD));
    RegCloseKey(key);
    if (r != ERROR_SUCCESS)
        return FALSE;
    KeepForLaterPrograms(colors);
    TakeInThisProcess(colors);
    // Posted, never sent: no program waits on another.
    PostMessageW(HWND_BROADCAST, CeSysColorMessage(), 0, 0);
    return TRUE;
}

// The applet's colour table: the platform's 27 colours ("SysColor"), the suite's four in the
// settings record, and the Skyrail bar's six.
#include "themelook.h"
#include "themereg.h"

static const wchar_t *const kSkyrailNames[6] = {L"clrSRBack",     L"clrSRButFace", L"clrSRButText",
                                                L"clrSRButLight", L"clrSRButDark", L"clrSRClock"};
static const int kSkyrailDefaults[6] = {COLOR_BTNFACE, COLOR_BTNFACE,    COLOR_BTNTEXT,
                                        COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNTEXT};
// The desktop platform keeps its colour table under these names, one "R G B" text each, and
// gives it to every program it starts.
#define DESKTOP_COLORS_KEY L"Control Panel\\Colors"
static const wchar_t *const kDesktopColorNames[] = {
    L"Scrollbar",     L"Background",     L"ActiveTitle",  L"InactiveTitle", L"Menu",
    L"Window",        L"WindowFrame",    L"MenuText",     L"WindowText",    L"TitleText",
    L"ActiveBorder",  L"InactiveBorder", L"AppWorkSpace", L"Hilight",       L"HilightText",
    L"ButtonFace",    L"ButtonShadow",   L"GrayText",     L"ButtonText",    L"InactiveTitleText",
    L"ButtonHilight", L"ButtonDkShadow", L"ButtonLight",  L"InfoText",      L"InfoWindow"};
// The desktop's own colour indexes stop at 24; the platform's 25 and 26 (static controls'
// background and text) take their nearest desktop colours.
#define DESKTOP_COLORS 25

static uint32_t PlatformColor(int index) {
    if (index < DESKTOP_COLORS)
        return GetSysColor(index);
    return GetSysColor(index == 25 ? COLOR_BTNFACE : COLOR_WINDOWTEXT);
}

void ReadColorTable(uint32_t table[COLOR_TABLE_SIZE], const ShellSettings *settings) {
    DWORD got = 0;
    if (!RegGetBytes(HKEY_LOCAL_MACHINE, GWE_KEY, L"SysColor", table, PLATFORM_COLORS * 4, &got) ||
        got != PLATFORM_COLORS * 4)
        for (int i = 0; i < PLATFORM_COLORS; i++)
            table[i] = PlatformColor(i);
    for (int i = 0; i < 4; i++)
        table[SUITE_COLORS_AT + i] = settings->colors[i];
    for (int i = 0; i < 6; i++)
        table[SKYRAIL_COLORS_AT + i] = RegGetDwordOr(
            HKEY_CURRENT_USER, SKYRAIL_KEY, kSkyrailNames[i], GetSysColor(kSkyrailDefaults[i]));
}

void WriteColorTable(const uint32_t table[COLOR_TABLE_SIZE], ShellSettings *settings) {
    RegPutBytes(HKEY_LOCAL_MACHINE, GWE_KEY, L"SysColor", REG_BINARY, table, PLATFORM_COLORS * 4);
    for (int i = 0; i < 6; i++)
        RegPutDword(HKEY_CURRENT_USER, SKYRAIL_KEY, kSkyrailNames[i], table[SKYRAIL_COLORS_AT + i]);
    for (int i = 0; i < 4; i++)
        settings->colors[i] = table[SUITE_COLORS_AT + i];
    settings->background = table[1];
    // The handheld takes the new colours at its next start; on the desktop platform this
    // program shows them at once and the programs started later read them from its table.
    int indexes[DESKTOP_COLORS];
    COLORREF colors[DESKTOP_COLORS];
    for (int i = 0; i < DESKTOP_COLORS; i++) {
        indexes[i] = i;
        colors[i] = table[i] & 0xFFFFFF;
    }
    SetSysColors(DESKTOP_COLORS, indexes, colors);
    for (int i = 0; i < DESKTOP_COLORS; i++) {
        wchar_t text[16];
        wsprintfW(text, L"%d %d %d", (int)(table[i] & 0xFF), (int)((table[i] >> 8) & 0xFF),
                  (int)((table[i] >> 16) & 0xFF));
        RegPutText(HKEY_CURRENT_USER, DESKTOP_COLORS_KEY, kDesktopColorNames[i], text);
    }
}

// The applet's colour table: the platform's 27 colours ("SysColor"), the suite's four in the
// settings record, and the Skyrail bar's six.
#include "themelook.h"
#include "themereg.h"
#include "ceplatform.h"

static const wchar_t *const kSkyrailNames[6] = {L"clrSRBack",     L"clrSRButFace", L"clrSRButText",
                                                L"clrSRButLight", L"clrSRButDark", L"clrSRClock"};
static const int kSkyrailDefaults[6] = {COLOR_BTNFACE, COLOR_BTNFACE,    COLOR_BTNTEXT,
                                        COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNTEXT};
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

// The platform's table reaches every running program, which repaints in it.
void WriteColorTable(const uint32_t table[COLOR_TABLE_SIZE], ShellSettings *settings) {
    DWORD platform[CE_SYSCOLOR_COUNT];
    for (int i = 0; i < CE_SYSCOLOR_COUNT; i++)
        platform[i] = table[i];
    for (int i = 0; i < 6; i++)
        RegPutDword(HKEY_CURRENT_USER, SKYRAIL_KEY, kSkyrailNames[i], table[SKYRAIL_COLORS_AT + i]);
    for (int i = 0; i < 4; i++)
        settings->colors[i] = table[SUITE_COLORS_AT + i];
    settings->background = table[1];
    CeSetSysColorTable(platform);
}

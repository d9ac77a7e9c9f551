// Applying a loaded theme's chosen elements in their order, and storing the settings record
// afterwards.
#include "themelook.h"
#include <stddef.h>
#include "themereg.h"
#include "nlsbind.h"
#include <string.h>

// Writes the parts of a loaded theme picked by element bits to the registry, the system fonts and
// the desktop. ApplyTheme tests the bits one by one and, for a package, has the matching members
// copied too. Colours also change the caller's settings record, in memory only, so StoreSettings
// has to run after ApplyTheme for that change to last.
#define WREN_TASK_CLASS L"WrenTask"
#define WREN_TASK_NOTICE 46009
#define SCHEME_NAME L"WrenTheme"
#define SCHEME_TITLE L"Marlin Theme"

static void ApplyFonts(const LoadedTheme *theme) {
    for (int i = 0; i < THEME_FONT_COUNT; i++) {
        // The theme is const and the call takes a writable pointer, so it gets a copy. The last
        // argument 1 sets the font; GatherLook passes 0 to read it.
        SysFontSetting font = theme->look.fonts[i];
        Nls.GetSetSysFontID(i, &font, 1);
    }
}

static void ApplySounds(const LoadedTheme *theme) {
    RegPutText(HKEY_CURRENT_USER, SUITE_KEY, L"szShortSound",
               (const wchar_t *)theme->look.shortSound);
    // The .Scheme value names another value of the same key, which holds the sound list.
    // GatherScheme follows the same two steps back.
    RegPutText(HKEY_LOCAL_MACHINE, SND_EVENT_KEY, L".Scheme", SCHEME_NAME);
    RegPutText(HKEY_LOCAL_MACHINE, SND_SCHEME_KEY, SCHEME_NAME, SCHEME_TITLE);
    RegPutBytes(HKEY_LOCAL_MACHINE, SND_EVENT_KEY, SCHEME_NAME, REG_MULTI_SZ, theme->look.scheme,
                theme->look.schemeBytes);
}

static void ApplyWallpaper(const LoadedTheme *theme) {
    const wchar_t *platform = (const wchar_t *)theme->look.platformWall;
    RegPutText(HKEY_CURRENT_USER, DESKTOP_KEY, L"wallpaper", platform);
    // Going through uint16_t stops sign extension: a tile of -1 is stored as 65535, not
    // 4294967295.
    RegPutDword(HKEY_CURRENT_USER, DESKTOP_KEY, L"tile", (DWORD)(uint16_t)theme->look.tile);
    RegPutText(HKEY_CURRENT_USER, SUITE_KEY, L"szWallPaper",
               (const wchar_t *)theme->look.suiteWall);
    // The handheld shows the platform wallpaper at its next start; the desktop shows it now.
    SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, (void *)platform, SPIF_SENDCHANGE);
}

int ClampMetric(int metric, int value) {
    static const int kWeights[3] = {300, 400, 700};
    int low = 0, high = MARGIN_MAX;
    switch (metric) {
    case METRIC_FONT_WEIGHT:
        for (int weight : kWeights)
            if (weight >= value)
                return weight;
        return kWeights[2];
    case METRIC_CY_VSCR:
    case METRIC_CX_VSCR:
    case METRIC_CY_HSCR:
    case METRIC_CX_HSCR:
        low = SCROLL_MIN;
        high = SCROLL_MAX;
        break;
    }
    return value < low ? low : value > high ? high : value;
}

static void ApplyMetrics(const LoadedTheme *theme) {
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        RegPutDword(HKEY_LOCAL_MACHINE, kThemeMetricKeys[i], kThemeMetricNames[i],
                    (DWORD)ClampMetric(i, theme->look.metrics[i]));
}

static void CopyMembers(const LoadedTheme *theme, unsigned element, ThemeProblems *problems) {
    if (theme->package)
        CopyPackageMembers(theme->path, element, problems);
}

// A package without a record brings only its members: what the record would carry (fonts,
// sound scheme, wallpaper and slide-show paths, metrics) stays as it is.
void ApplyTheme(const LoadedTheme *theme, unsigned elements, uint32_t table[COLOR_TABLE_SIZE],
                ShellSettings *settings, ThemeProblems *problems) {
    int record = theme->hasRecord;
    problems->names[0] = 0;
    if (elements & ELEMENT_COLORS)
        WriteColorTable(table, settings);
    if (elements & ELEMENT_FONTS) {
        if (record)
            ApplyFonts(theme);
        CopyMembers(theme, ELEMENT_FONTS, problems);
    }
    if (elements & ELEMENT_SOUNDS) {
        if (record)
            ApplySounds(theme);
        CopyMembers(theme, ELEMENT_SOUNDS, problems);
    }
    if (elements & ELEMENT_WALLPAPER) {
        CopyMembers(theme, ELEMENT_WALLPAPER, problems);
        if (record)
            ApplyWallpaper(theme);
    }
    if ((elements & ELEMENT_SLIDESHOW) && record)
        RegPutText(HKEY_CURRENT_USER, SUITE_KEY, L"szSlide", (const wchar_t *)theme->look.slide);
    if ((elements & ELEMENT_SYSTEM) && record)
        ApplyMetrics(theme);
    if (elements & ELEMENT_ICONS)
        CopyMembers(theme, ELEMENT_ICONS, problems);
    if (elements & ELEMENT_SKIN) {
        CopyMembers(theme, ELEMENT_SKIN, problems);
        ApplySkin();
    }
}

// Words of the settings record that hold separate switches: a switch another program set
// stays beside the ones the applet changed.
static int IsFlagWord(size_t word) {
    static const size_t kFlagWords[] = {
        offsetof(ShellSettings, flags) / 2, offsetof(ShellSettings, trayActions) / 2,
        offsetof(ShellSettings, startFlags) / 2, offsetof(ShellSettings, viewerFlags) / 2,
        offsetof(ShellSettings, viewFlags) / 2};
    for (size_t flag : kFlagWords)
        if (flag == word)
            return 1;
    return 0;
}

// What the applet changed since it read the record (mine against opened) goes over what is
// stored now (out); the rest stays as stored, whoever stored it.
static void TakeChanges(ShellSettings *out, const ShellSettings *mine,
                        const ShellSettings *opened) {
    uint16_t *o = (uint16_t *)out;
    const uint16_t *m = (const uint16_t *)mine, *was = (const uint16_t *)opened;
    for (size_t i = 0; i < sizeof(ShellSettings) / 2; i++) {
        uint16_t changed = (uint16_t)(m[i] ^ was[i]);
        if (!changed)
            continue;
        o[i] = IsFlagWord(i) ? (uint16_t)((o[i] & ~changed) | (m[i] & changed)) : m[i];
    }
}

int StoreSettings(const ShellSettings *settings, const ShellSettings *opened) {
    ShellSettings out;
    DWORD got = 0;
    // Read, changed and written at once: another program's changes since the applet opened
    // are kept.
    if (RegGetBytes(HKEY_CURRENT_USER, SUITE_KEY, L"riRegInfo", &out, sizeof(out), &got) &&
        got == sizeof(out))
        TakeChanges(&out, settings, opened);
    else
        out = *settings;
    int ok = RegPutBytes(HKEY_CURRENT_USER, SUITE_KEY, L"riRegInfo", REG_BINARY, &out, sizeof(out));
    HWND task = FindWindowW(WREN_TASK_CLASS, NULL);
    DWORD_PTR answer;
    if (task)
        SendMessageTimeoutW(task, WM_COMMAND, WREN_TASK_NOTICE, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    return ok;
}

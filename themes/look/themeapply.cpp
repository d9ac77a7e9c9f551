// Applying a loaded theme's chosen elements in their order, and storing the settings record
// afterwards.
#include "themelook.h"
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

static void ApplyMetrics(const LoadedTheme *theme) {
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        RegPutDword(HKEY_LOCAL_MACHINE, kThemeMetricKeys[i], kThemeMetricNames[i],
                    (DWORD)theme->look.metrics[i]);
}

static void CopyMembers(const LoadedTheme *theme, unsigned element) {
    if (theme->package)
        CopyPackageMembers(theme->path, element);
}

void ApplyTheme(const LoadedTheme *theme, unsigned elements, uint32_t table[COLOR_TABLE_SIZE],
                ShellSettings *settings) {
    if (elements & ELEMENT_COLORS)
        WriteColorTable(table, settings);
    if (elements & ELEMENT_FONTS) {
        ApplyFonts(theme);
        CopyMembers(theme, ELEMENT_FONTS);
    }
    if (elements & ELEMENT_SOUNDS) {
        ApplySounds(theme);
        CopyMembers(theme, ELEMENT_SOUNDS);
    }
    if (elements & ELEMENT_WALLPAPER) {
        // The pictures go in first, because ApplyWallpaper has the desktop load its file at once.
        CopyMembers(theme, ELEMENT_WALLPAPER);
        ApplyWallpaper(theme);
    }
    if (elements & ELEMENT_SLIDESHOW)
        RegPutText(HKEY_CURRENT_USER, SUITE_KEY, L"szSlide", (const wchar_t *)theme->look.slide);
    if (elements & ELEMENT_SYSTEM)
        ApplyMetrics(theme);
    if (elements & ELEMENT_ICONS)
        CopyMembers(theme, ELEMENT_ICONS);
    if (elements & ELEMENT_SKIN) {
        // ApplySkin works from the installed skin, so the package's skin files must be there
        // before it.
        CopyMembers(theme, ELEMENT_SKIN);
        ApplySkin();
    }
}

int StoreSettings(const ShellSettings *settings) {
    ShellSettings stored, out = *settings;
    DWORD got = 0;
    // The shell's current folder is the shell's: the stored one stays.
    if (RegGetBytes(HKEY_CURRENT_USER, SUITE_KEY, L"riRegInfo", &stored, sizeof(stored), &got) &&
        got == sizeof(stored))
        memcpy(out.shell28, stored.shell28, 4);
    int ok = RegPutBytes(HKEY_CURRENT_USER, SUITE_KEY, L"riRegInfo", REG_BINARY, &out, sizeof(out));
    HWND task = FindWindowW(WREN_TASK_CLASS, NULL);
    DWORD_PTR answer;
    // The wait ends after 2000 ms, or sooner if the window hangs. Its outcome is ignored: the
    // result reports the registry write alone.
    if (task)
        SendMessageTimeoutW(task, WM_COMMAND, WREN_TASK_NOTICE, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    return ok;
}

// A theme on the device: the applet's 37-entry colour table, gathering the current look into
// a theme record, loading a theme (".thm" or package), saving one, and applying the chosen
// elements to the platform, the shell and the two bar programs.
#pragma once
#include <windows.h>
#include "themerecord.h"

enum {
    COLOR_TABLE_SIZE = 37, // 0-26 platform, 27-30 suite, 31-36 the Skyrail bar
    PLATFORM_COLORS = 27,
    SUITE_COLORS_AT = 27,
    SKYRAIL_COLORS_AT = 31,
};

// Theme elements: bits of the settings record's word at 54.
#define ELEMENT_SKIN 0x0100
#define ELEMENT_COLORS 0x0200
#define ELEMENT_FONTS 0x0400
#define ELEMENT_SOUNDS 0x0800
#define ELEMENT_WALLPAPER 0x1000
#define ELEMENT_SLIDESHOW 0x2000
#define ELEMENT_SYSTEM 0x4000
#define ELEMENT_ICONS 0x8000

// Platform places.
#define GWE_KEY L"SYSTEM\\GWE"
#define GWE_MENU_KEY L"SYSTEM\\GWE\\Menu"
#define GWE_BUTTON_KEY L"SYSTEM\\GWE\\Button"
#define DESKTOP_KEY L"ControlPanel\\Desktop"
#define SND_EVENT_KEY L"Snd\\Event"
#define SND_SCHEME_KEY L"Snd\\Scheme"
#define SUITE_KEY L"Software\\Quillmoor\\Marlin"
#define SKYRAIL_KEY L"Software\\Quillmoor\\Skyrail"
#define VEYBAR_KEY L"Software\\Quillmoor\\VeyBar"

// The registry places of the eight metrics, in record order.
extern const wchar_t *const kThemeMetricNames[THEME_METRIC_COUNT];
extern const wchar_t *const kThemeMetricKeys[THEME_METRIC_COUNT];
// The platform's defaults of the eight metrics, for values that cannot be read.
extern const int16_t kThemeMetricDefaults[THEME_METRIC_COUNT];

// The colour table from the platform, the settings record and the Skyrail values; a device
// without "SysColor" starts from the platform's current colours.
void ReadColorTable(uint32_t table[COLOR_TABLE_SIZE], const ShellSettings *settings);
// Writes the table back: "SysColor", the Skyrail values, the settings record's colours (64 and
// 68 to 80; the record is stored by the caller), and the platform's colours on screen.
void WriteColorTable(const uint32_t table[COLOR_TABLE_SIZE], ShellSettings *settings);

// The installation folder with its backslash; 0 when it does not fit.
int SuiteFolder(wchar_t *folder, size_t chars);
// The theme folder: installation folder + "Themes\".
int ThemeFolder(wchar_t *folder, size_t chars);

// The current look (fonts through the shared library, which must be bound).
void GatherLook(ThemeLook *look, const uint32_t table[COLOR_TABLE_SIZE]);

struct LoadedTheme {
    ThemeLook look;
    int package;   // loaded from a ".zip": its members can be copied
    int hasRecord; // the look holds a theme record; a package without one has members only
    wchar_t path[MAX_PATH];
};

// The package members that could not be installed while a theme was applied, named in one
// message afterwards.
#define THEME_PROBLEM_CHARS 512
struct ThemeProblems {
    wchar_t names[THEME_PROBLEM_CHARS];
};

// themefile.cpp: replaces path by what write puts into an open file, only when write answers
// 1 and everything was written; the old file stays otherwise.
typedef int (*ThemeFileWriter)(HANDLE file, void *context);
int ReplaceWhole(const wchar_t *path, ThemeFileWriter write, void *context);

// The System page's limits: beyond them the platform's title bars and scroll bars are
// unusable.
#define MARGIN_MAX 40
#define SCROLL_MIN 8
#define SCROLL_MAX 60
// A metric brought into the range the System page allows (a margin 0 to 40, a scroll-bar
// size 8 to 60, a font weight of 300, 400 or 700).
int ClampMetric(int metric, int value);

// 1 when name is a plain theme name (no folder, no path characters, no device name).
int ThemeNameOk(const wchar_t *name);
// Saves the look as name + ".thm" in the theme folder; 1 when the whole file was written.
int SaveTheme(const wchar_t *name, const ThemeLook *look);
// Loads name + ".thm", or else the package name + ".zip". THEME_READ_OK when loaded; the
// record's problem otherwise (nothing of the theme is then used). A package without a whole
// record ("Marlin.thm" absent or shorter than its header) loads with hasRecord 0: only its
// members are applied.
int LoadTheme(const wchar_t *name, LoadedTheme *theme);
// Loads a theme file by its full name (".thm" or ".zip").
int LoadThemeFile(const wchar_t *path, LoadedTheme *theme);

// Applies the chosen elements in order (colours, fonts, sounds, wallpaper, slide show,
// system, icons, bar skin); the settings record is updated in memory. Members that could not
// be installed are named in problems (cleared first).
void ApplyTheme(const LoadedTheme *theme, unsigned elements, uint32_t table[COLOR_TABLE_SIZE],
                ShellSettings *settings, ThemeProblems *problems);
// Stores into the settings record what settings changed against opened (the record as it
// was read), keeping what is stored beside it (the shell's current folder at 28, what other
// programs stored meanwhile), and tells an older task program.
int StoreSettings(const ShellSettings *settings, const ShellSettings *opened);

// themepackage.cpp: copies a package's members of the chosen element groups to their places.
// A member that cannot be read whole is not installed (the file in its place stays) and is
// named in problems.
void CopyPackageMembers(const wchar_t *package, unsigned elements, ThemeProblems *problems);
// themeskin.cpp: the installed skin's registry image, and the notice to the bar program.
int ApplySkin(void);

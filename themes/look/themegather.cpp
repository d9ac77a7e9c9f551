// The current look gathered into a theme, and themes saved to and loaded from the theme
// folder (plain ".thm" records and ".zip" packages).
#include "themelook.h"
#include "themereg.h"
#include "unzipname.h"
#include "nlsbind.h"
#include "zipbind.h"
#include <string.h>
#include <wchar.h>

// Collects the current fonts, colours, paths, sounds and metrics into one ThemeLook, and moves
// such looks to and from files. GatherLook fills the record from the registry and the shared
// library, with defaults for several missing values, and SaveTheme turns it into bytes and writes
// them. Loading runs the other way: LoadTheme picks a file for a name, LoadThemeFile reads it
// plainly or out of a package, and ThemeReadRecord judges the bytes. The Nls calls need the shared
// library bound beforehand, while the zip library is bound here when a package is read.
#define STR_THEMES 1694
#define STR_SHORT_SOUND 1385
#define STR_LOGO 1245
#define STR_LOGO_GREY 1246
#define STR_NONE 1710
#define RECORD_MEMBER L"Marlin.thm"
#define SCHEME_NAME_BYTES 256

const wchar_t *const kThemeMetricNames[THEME_METRIC_COUNT] = {
    L"cyVScr", L"cxVScr", L"cyHScr", L"cxHScr", L"BarRMrg", L"BarLMrg", L"BarTMrg", L"FontWeight"};
const wchar_t *const kThemeMetricKeys[THEME_METRIC_COUNT] = {
    GWE_KEY, GWE_KEY, GWE_KEY, GWE_KEY, GWE_MENU_KEY, GWE_MENU_KEY, GWE_MENU_KEY, GWE_BUTTON_KEY};
const int16_t kThemeMetricDefaults[THEME_METRIC_COUNT] = {20, 14, 14, 20, 6, 6, 2, 700};

int SuiteFolder(wchar_t *folder, size_t chars) {
    wchar_t path[MAX_PATH];
    if (!RegGetText(HKEY_CURRENT_USER, SUITE_KEY, L"szExePath", path, MAX_PATH) || !path[0]) {
        GetModuleFileNameW(NULL, path, MAX_PATH);
        // Some Windows versions leave a path that was cut short without a terminator.
        path[MAX_PATH - 1] = 0;
        wchar_t *slash = wcsrchr(path, L'\\');
        if (slash)
            slash[1] = 0;
    }
    // Room is kept for a backslash and the terminator even if the path already ends in a
    // backslash, so with 260 chars the longest path accepted is 258.
    size_t n = wcslen(path);
    if (n + 2 > chars)
        return 0;
    wcscpy(folder, path);
    if (n && folder[n - 1] != L'\\')
        wcscat(folder, L"\\");
    return 1;
}

// On failure the buffer may already hold the installation folder, so callers must test the result
// before using it.
int ThemeFolder(wchar_t *folder, size_t chars) {
    const wchar_t *themes = Nls.GetNLS(STR_THEMES);
    if (!SuiteFolder(folder, chars) || wcslen(folder) + wcslen(themes) + 2 > chars)
        return 0;
    wcscat(folder, themes);
    wcscat(folder, L"\\");
    return 1;
}

// A longer text is cut to THEME_PATH_UNITS - 1 characters and still terminated.
static void SetPath(uint16_t *out, const wchar_t *text) {
    lstrcpynW((wchar_t *)out, text, THEME_PATH_UNITS);
}

// One buffer serves all four values in turn, so each text must be stored by SetPath before the
// next read overwrites it.
static void GatherStrings(ThemeLook *look) {
    wchar_t text[MAX_PATH];
    if (!RegGetText(HKEY_CURRENT_USER, SUITE_KEY, L"szShortSound", text, MAX_PATH))
        lstrcpynW(text, Nls.GetNLS(STR_SHORT_SOUND), MAX_PATH);
    SetPath(look->shortSound, text);
    if (!RegGetText(HKEY_CURRENT_USER, SUITE_KEY, L"szWallPaper", text, MAX_PATH)) {
        // Starting at 1 selects the colour logo unless the call clears it.
        BYTE color = 1, v211, v30;
        Nls.GetColorModeD(NULL, &color, &v211, &v30);
        const wchar_t *logo = Nls.GetNLS(color ? STR_LOGO : STR_LOGO_GREY);
        if (SuiteFolder(text, MAX_PATH) && wcslen(text) + wcslen(logo) < MAX_PATH)
            wcscat(text, logo);
    }
    SetPath(look->suiteWall, text);
    RegGetText(HKEY_CURRENT_USER, DESKTOP_KEY, L"wallpaper", text, MAX_PATH);
    SetPath(look->platformWall, text);
    if (!RegGetText(HKEY_CURRENT_USER, SUITE_KEY, L"szSlide", text, MAX_PATH))
        lstrcpynW(text, Nls.GetNLS(STR_NONE), MAX_PATH);
    SetPath(look->slide, text);
}

// The platform's current sound-scheme list, copied as it is.
static void GatherScheme(ThemeLook *look) {
    wchar_t name[SCHEME_NAME_BYTES / sizeof(wchar_t)];
    DWORD got = 0;
    if (RegGetText(HKEY_LOCAL_MACHINE, SND_EVENT_KEY, L".Scheme", name,
                   SCHEME_NAME_BYTES / sizeof(wchar_t)) &&
        name[0] &&
        RegGetBytes(HKEY_LOCAL_MACHINE, SND_EVENT_KEY, name, look->scheme, sizeof(look->scheme),
                    &got))
        look->schemeBytes = got / 2 * 2;
}

void GatherLook(ThemeLook *look, const uint32_t table[COLOR_TABLE_SIZE]) {
    memset(look, 0, sizeof(*look));
    for (int i = 0; i < THEME_FONT_COUNT; i++)
        Nls.GetSetSysFontID(i, &look->fonts[i], 0);
    memcpy(look->colors, table, sizeof(look->colors));
    GatherStrings(look);
    GatherScheme(look);
    look->tile = (int16_t)RegGetDwordOr(HKEY_CURRENT_USER, DESKTOP_KEY, L"tile", 0);
    for (int i = 0; i < THEME_METRIC_COUNT; i++)
        look->metrics[i] =
            (int16_t)RegGetDwordOr(HKEY_LOCAL_MACHINE, kThemeMetricKeys[i], kThemeMetricNames[i],
                                   (DWORD)kThemeMetricDefaults[i]);
    DWORD got;
    RegGetBytes(HKEY_LOCAL_MACHINE, GWE_KEY, L"dlgctr", look->dlgctr, THEME_DLGCTR_BYTES, &got);
}

int ThemeNameOk(const wchar_t *name) {
    if (!name || !name[0] || wcslen(name) > 64)
        return 0;
    if (wcspbrk(name, L"\\/:*?\"<>|") || !wcscmp(name, L".") || !wcscmp(name, L".."))
        return 0;
    // "NUL.thm" or "aux.thm" would name a device, not a file of the theme folder.
    if (NameIsDevice(name, wcslen(name)))
        return 0;
    return 1;
}

// The theme folder's file for name with the extension; 0 for a name that is no plain name.
static int ThemeFile(const wchar_t *name, const wchar_t *extension, wchar_t *path) {
    // The sum must stay below MAX_PATH to leave room for the terminator, so 259 characters is the
    // longest full path. The buffer given must hold MAX_PATH characters.
    if (!ThemeNameOk(name) || !ThemeFolder(path, MAX_PATH) ||
        wcslen(path) + wcslen(name) + wcslen(extension) >= MAX_PATH)
        return 0;
    wcscat(path, name);
    wcscat(path, extension);
    return 1;
}

struct Bytes {
    const uint8_t *data;
    DWORD length;
};

static int WriteBytes(HANDLE file, void *context) {
    const Bytes *b = (const Bytes *)context;
    DWORD put = 0;
    return WriteFile(file, b->data, b->length, &put, NULL) && put == b->length;
}

int SaveTheme(const wchar_t *name, const ThemeLook *look) {
    wchar_t path[MAX_PATH];
    uint8_t bytes[THEME_READ_MAX];
    uint32_t length = ThemeWriteRecord(look, bytes, sizeof(bytes));
    if (!length || !ThemeFile(name, L".thm", path))
        return 0;
    wchar_t folder[MAX_PATH];
    if (ThemeFolder(folder, MAX_PATH))
        CreateDirectoryW(folder, NULL);
    Bytes whole = {bytes, length};
    return ReplaceWhole(path, WriteBytes, &whole);
}

// A file that cannot be read and an empty one both give 0; a file longer than THEME_READ_MAX is
// cut there.
static DWORD ReadPlain(const wchar_t *path, uint8_t *bytes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    DWORD got = 0;
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    if (!ReadFile(file, bytes, THEME_READ_MAX, &got, NULL))
        got = 0;
    CloseHandle(file);
    return got;
}

// What reading the package's record found.
enum MemberRead { MEMBER_READ, MEMBER_ABSENT, MEMBER_DAMAGED };

// Reads at most THEME_READ_MAX bytes of "Marlin.thm", every read checked.
static MemberRead ReadMember(const wchar_t *path, uint8_t *bytes, DWORD *total) {
    *total = 0;
    if (!BindZip(NULL))
        return MEMBER_DAMAGED;
    HANDLE archive =
        Zip.ZipCreate(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (archive == INVALID_HANDLE_VALUE)
        return MEMBER_DAMAGED;
    MemberRead result = MEMBER_READ;
    HANDLE member = Zip.ZipCreateFile(archive, RECORD_MEMBER, GENERIC_READ, FILE_SHARE_READ, NULL,
                                      OPEN_EXISTING, 0, NULL);
    if (member == INVALID_HANDLE_VALUE) {
        result = GetLastError() == ERROR_FILE_NOT_FOUND ? MEMBER_ABSENT : MEMBER_DAMAGED;
    } else {
        DWORD got = 0;
        while (*total < THEME_READ_MAX) {
            if (!Zip.ZipReadFile(member, bytes + *total, THEME_READ_MAX - *total, &got, NULL)) {
                result = MEMBER_DAMAGED;
                break;
            }
            if (!got)
                break;
            *total += got;
        }
        Zip.ZipCloseHandle(member);
    }
    Zip.ZipCloseHandle(archive);
    return result;
}

static int IsPackage(const wchar_t *path) {
    size_t n = wcslen(path);
    // The length test keeps the pointer from landing before the start of a short path. Case is
    // ignored, so "NIGHT.ZIP" counts as a package.
    return n >= 4 && !_wcsicmp(path + n - 4, L".zip");
}

// A package whose record is absent or shorter than its header is still a package: its
// members are applied and nothing of a record is.
int LoadThemeFile(const wchar_t *path, LoadedTheme *theme) {
    uint8_t bytes[THEME_READ_MAX];
    memset(theme, 0, sizeof(*theme));
    theme->package = IsPackage(path);
    lstrcpynW(theme->path, path, MAX_PATH);
    DWORD got = 0;
    MemberRead member = MEMBER_READ;
    if (theme->package)
        member = ReadMember(path, bytes, &got);
    else
        got = ReadPlain(path, bytes);
    int read = member == MEMBER_DAMAGED  ? THEME_READ_DAMAGED
               : member == MEMBER_ABSENT ? THEME_READ_SHORT
                                         : ThemeReadRecord(bytes, got, &theme->look);
    theme->hasRecord = read == THEME_READ_OK;
    if (theme->package && read == THEME_READ_SHORT)
        return THEME_READ_OK;
    if (read != THEME_READ_OK) {
        // A refused theme is no package: none of its members may be copied later.
        theme->package = 0;
        theme->path[0] = 0;
    }
    return read;
}

int LoadTheme(const wchar_t *name, LoadedTheme *theme) {
    wchar_t path[MAX_PATH];
    memset(theme, 0, sizeof(*theme));
    if (!ThemeFile(name, L".thm", path))
        return THEME_READ_SHORT;
    // A plain record wins over a package of the same name. The second ThemeFile call cannot run
    // out of room, as both extensions have four characters. With neither file present, the load
    // goes on with the ".zip" path and reads 0 bytes.
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        ThemeFile(name, L".zip", path);
    return LoadThemeFile(path, theme);
}

// A theme package's members copied to their places: sounds and wallpapers to "\Windows\",
// fonts to "\Windows\Fonts\", icons, skin pictures and the skin scheme to folders of the
// installation. Each member is read whole, every read checked, into a file of the system's
// naming beside its place and only then put in place: a damaged member or a full disk
// leaves the old file whole, and the member is named for the user. A member the package
// lacks removes the file of that name only when an earlier package put it there; files the
// suite did not install stay.
#include "themelook.h"
#include "themereg.h"
#include "nametext.h"
#include "nlsbind.h"
#include "zipbind.h"
#include <string.h>
#include <wchar.h>

#define STR_WINDOWS 1344
#define STR_FONTS 1448
#define STR_ICONS 1719
#define COPY_BLOCK 4096
// Destination files that packages have put in place, one value a path.
#define INSTALLED_KEY SUITE_KEY L"\\ThemeFiles"

enum Destination { TO_WINDOWS, TO_FONTS, TO_ICONS, TO_SKINS, TO_SCHEMES };

struct MemberGroup {
    unsigned element;
    Destination destination;
    const wchar_t *extension;
    const wchar_t *const *names;
};

static const wchar_t *const kSounds[] = {
    L"WrenBut",  L"Asterisk", L"Close",   L"Critical", L"Default", L"Exclam", L"InfBeg",
    L"InfEnd",   L"InfIntr",  L"MenuPop", L"MenuSel",  L"NetBeg",  L"NetEnd", L"NetIntr",
    L"OpenProg", L"Question", L"StartUp", L"WindMax",  L"WindMin", NULL};
static const wchar_t *const kWallpapers[] = {L"WrenWall", L"WinWall", NULL};
static const wchar_t *const kFonts[] = {L"SysFont", L"Marlin1", L"Marlin2", L"Marlin3", NULL};
static const wchar_t *const kIcons[] = {L"Clock",    L"CtlPnl",     L"ExpFold", L"Explorer",
                                        L"Folder",   L"MyComp",     L"Parent",  L"Recycle",
                                        L"RecyFull", L"Hivewright", L"Tasks",   NULL};
static const wchar_t *const kSkinText[] = {L"VeySkin", NULL};
static const wchar_t *const kSkinPictures[] = {L"VeySkin", L"VeySkinMW", L"VeySkinBW", NULL};
static const wchar_t *const kSkinScheme[] = {L"VeySkin", NULL};

static const MemberGroup kGroups[] = {
    {ELEMENT_FONTS, TO_FONTS, L".ttf", kFonts},
    {ELEMENT_SOUNDS, TO_WINDOWS, L".wav", kSounds},
    {ELEMENT_WALLPAPER, TO_WINDOWS, L".bmp", kWallpapers},
    {ELEMENT_ICONS, TO_ICONS, L".ico", kIcons},
    {ELEMENT_SKIN, TO_SKINS, L".txt", kSkinText},
    {ELEMENT_SKIN, TO_SKINS, L".bmp", kSkinPictures},
    {ELEMENT_SKIN, TO_SCHEMES, L".lbh", kSkinScheme},
};

// The destination folder, with its backslash, created when it is one of the suite's.
static int DestinationFolder(Destination d, wchar_t *folder) {
    if (d == TO_WINDOWS || d == TO_FONTS) {
        lstrcpynW(folder, Nls.GetNLS(d == TO_WINDOWS ? STR_WINDOWS : STR_FONTS), MAX_PATH);
        return folder[0] != 0;
    }
    const wchar_t *sub = d == TO_ICONS   ? Nls.GetNLS(STR_ICONS)
                         : d == TO_SKINS ? L"Skins"
                                         : L"Schemes";
    if (!SuiteFolder(folder, MAX_PATH) || wcslen(folder) + wcslen(sub) + 2 > MAX_PATH)
        return 0;
    wcscat(folder, sub);
    CreateDirectoryW(folder, NULL);
    wcscat(folder, L"\\");
    return 1;
}

static int InstalledByTheme(const wchar_t *path) {
    DWORD mark;
    return RegGetDword(HKEY_CURRENT_USER, INSTALLED_KEY, path, &mark);
}

static void ForgetInstalled(const wchar_t *path) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, INSTALLED_KEY, 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
        RegDeleteValueW(key, path);
        RegCloseKey(key);
    }
}

// Writes the open member into file: 1 when every read and write succeeded and the library
// answered the member's end (its length and CRC as the archive gives them).
static int WriteMember(HANDLE file, void *member) {
    static BYTE block[COPY_BLOCK];
    for (;;) {
        DWORD got = 0, put = 0;
        if (!Zip.ZipReadFile((HANDLE)member, block, COPY_BLOCK, &got, NULL))
            return 0;
        if (!got)
            return 1;
        if (!WriteFile(file, block, got, &put, NULL) || put != got)
            return 0;
    }
}

static void CopyMember(HANDLE archive, const wchar_t *name, const wchar_t *folder,
                       ThemeProblems *problems) {
    wchar_t path[MAX_PATH];
    if (wcslen(folder) + wcslen(name) >= MAX_PATH) {
        AppendNameList(problems->names, THEME_PROBLEM_CHARS, name);
        return;
    }
    wcscpy(path, folder);
    wcscat(path, name);
    HANDLE member = Zip.ZipCreateFile(archive, name, GENERIC_READ, FILE_SHARE_READ, NULL,
                                      OPEN_EXISTING, 0, NULL);
    if (member == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND)
            AppendNameList(problems->names, THEME_PROBLEM_CHARS, name); // there, but unreadable
        else if (InstalledByTheme(path) &&
                 (DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND))
            ForgetInstalled(path);
        return;
    }
    if (ReplaceWhole(path, WriteMember, member))
        RegPutDword(HKEY_CURRENT_USER, INSTALLED_KEY, path, 1);
    else
        AppendNameList(problems->names, THEME_PROBLEM_CHARS, name);
    Zip.ZipCloseHandle(member);
}

void CopyPackageMembers(const wchar_t *package, unsigned elements, ThemeProblems *problems) {
    if (!BindZip(NULL))
        return;
    HANDLE archive =
        Zip.ZipCreate(package, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (archive == INVALID_HANDLE_VALUE) {
        AppendNameList(problems->names, THEME_PROBLEM_CHARS, Nls.GetFileName(package));
        return;
    }
    for (const MemberGroup &group : kGroups) {
        wchar_t folder[MAX_PATH];
        if (!(elements & group.element) || !DestinationFolder(group.destination, folder))
            continue;
        for (const wchar_t *const *base = group.names; *base; base++) {
            wchar_t name[64];
            wcscpy(name, *base);
            wcscat(name, group.extension);
            CopyMember(archive, name, folder, problems);
        }
    }
    Zip.ZipCloseHandle(archive);
}

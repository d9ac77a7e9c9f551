// Theme packages on a device: the record read from "Marlin.thm", every member kind copied to
// its place byte for byte (also sizes of exact multiples of the copy block), members a
// package lacks removing only files that a package had put there, damaged members never
// replacing a file, and packages without a record still bringing their members.
#include "theme_fixture.h"
#include "themelook.h"
#include <string.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds small zip packages in the suite's Themes folder, loads them by name, applies them and
// compares the files on the device with the bytes that went in. A package is a list of name and
// content pairs that WritePackage stores in list order, and RecordOf turns a ThemeLook into the
// content of its "Marlin.thm". LoadTheme has to come before ApplyTheme, which works from the
// LoadedTheme it filled. The second test applies two packages in turn and depends on the files of
// the first still being there.
typedef std::vector<std::pair<std::wstring, std::string>> Members;

std::wstring ThemePath(const std::wstring &file) {
    return wt::SuitePath(L"Themes\\" + file);
}

// An ASSERT that fails returns from this function alone, so the calling test goes on. A member's
// handle is closed before the next member is created, and the archive's own handle comes last.
void WritePackage(const std::wstring &file, const Members &members) {
    // The call fails when the folder already exists, which is just as good, so its result is not
    // looked at.
    CreateDirectoryW(wt::SuitePath(L"Themes").c_str(), NULL);
    HANDLE a =
        Zip.ZipCreate(ThemePath(file).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    for (const auto &m : members) {
        HANDLE f =
            Zip.ZipCreateFile(a, m.first.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        DWORD put = 0;
        // An empty member is created and closed without a write, so it is still in the package,
        // with length 0. Exclam.wav in the first test takes this way.
        if (!m.second.empty()) {
            ASSERT_TRUE(Zip.ZipWriteFile(f, m.second.data(), (DWORD)m.second.size(), &put, NULL));
        }
        Zip.ZipCloseHandle(f);
    }
    Zip.ZipCloseHandle(a);
}

// The i / 251 term keeps the copy blocks different. 7 * 4096 is a multiple of 256, so without it
// byte 4096 would equal byte 0; with it, 4096 / 251 = 16 makes it seed + 16. A block copied twice
// or in the wrong order therefore shows up in the comparison.
std::string Pattern(size_t size, char seed) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; i++)
        s[i] = (char)(seed + i * 7 + i / 251);
    return s;
}

// The writer returns the record's length, or 0 when it refuses the look, which gives an empty
// string here.
std::string RecordOf(const ThemeLook &look) {
    uint8_t bytes[THEME_READ_MAX];
    uint32_t n = ThemeWriteRecord(&look, bytes, sizeof(bytes));
    return std::string((const char *)bytes, n);
}

// The whole struct is cleared first because a test compares it with memcmp, where leftover bytes
// behind a string's NUL would count as a difference.
ThemeLook SmallLook() {
    ThemeLook look;
    memset(&look, 0, sizeof(look));
    lstrcpyW((wchar_t *)look.shortSound, L"\\Windows\\Close.wav");
    lstrcpyW((wchar_t *)look.platformWall, L"\\Windows\\WinWall.bmp");
    look.colors[1] = 0x336699;
    return look;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. It also tells a
// file that could not be read from an empty one, as both give an empty string.
std::string FileBytes(const std::wstring &path) {
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(path, &bytes)) << std::string(path.begin(), path.end());
    return bytes;
}

void BreakCrc(const std::wstring &file, const std::string &member) {
    ASSERT_EQ(2, BreakMemberCrc(ThemePath(file), member));
}

// Bytes that do not compress: the library stores them.
std::string Noise(size_t size) {
    std::string s(size, '\0');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < size; i++) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s[i] = (char)x;
    }
    return s;
}

// The files in a folder whose names match pattern.
std::vector<std::wstring> Matching(const std::wstring &pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (FindNextFileW(h, &found));
    FindClose(h);
    return names;
}

void Apply(const LoadedTheme &theme, unsigned elements, ThemeProblems *problems) {
    uint32_t table[COLOR_TABLE_SIZE] = {};
    ShellSettings settings = {};
    ApplyTheme(&theme, elements, table, &settings, problems);
}

} // namespace

class ThemePackageTest : public ThemeDeviceTest {};

TEST_F(ThemePackageTest, EveryMemberKindGoesToItsPlace) {
    ThemeLook look = SmallLook();
    Members members = {
        {L"Marlin.thm", RecordOf(look)},
        {L"Info.txt", "A theme for tests."},
        {L"Close.wav", Pattern(8192, 1)}, // two whole copy blocks
        {L"Exclam.wav", ""},
        {L"WinWall.bmp", Pattern(4097, 2)},
        {L"SysFont.ttf", Pattern(300, 3)},
        {L"Clock.ico", Pattern(4096, 4)},
        {L"VeySkin.txt", "MenuWallT: 7\r\n"},
        {L"VeySkinMW.bmp", Pattern(50, 5)},
        {L"VeySkin.lbh", std::string(964, '\0')},
    };
    WritePackage(L"Full.zip", members);
    LoadedTheme theme;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Full", &theme));
    EXPECT_TRUE(theme.package);
    EXPECT_EQ(0, memcmp(&look, &theme.look, sizeof(look)));
    ThemeProblems problems;
    Apply(theme, ELEMENT_FONTS | ELEMENT_SOUNDS | ELEMENT_WALLPAPER | ELEMENT_ICONS | ELEMENT_SKIN,
          &problems);
    EXPECT_EQ(L"", std::wstring(problems.names));
    const std::pair<std::wstring, std::wstring> places[] = {
        {L"Close.wav", L"C:\\windows\\Close.wav"},
        {L"Exclam.wav", L"C:\\windows\\Exclam.wav"},
        {L"WinWall.bmp", L"C:\\windows\\WinWall.bmp"},
        {L"SysFont.ttf", L"C:\\windows\\Fonts\\SysFont.ttf"},
        {L"Clock.ico", wt::SuitePath(L"Icons\\Clock.ico")},
        {L"VeySkin.txt", wt::SuitePath(L"Skins\\VeySkin.txt")},
        {L"VeySkinMW.bmp", wt::SuitePath(L"Skins\\VeySkinMW.bmp")},
        {L"VeySkin.lbh", wt::SuitePath(L"Schemes\\VeySkin.lbh")},
    };
    for (const auto &place : places) {
        std::string expected;
        for (const auto &m : members)
            if (m.first == place.first)
                expected = m.second;
        EXPECT_EQ(expected, FileBytes(place.second))
            << std::string(place.first.begin(), place.first.end());
    }
    EXPECT_EQ(std::vector<std::wstring>{}, Matching(L"C:\\windows\\thm*.tmp"));
}

// Applying one element copies its members and leaves every other element's files as they are.
TEST_F(ThemePackageTest, OnlyTheChosenElementsMembersAreCopied) {
    const std::pair<std::wstring, std::wstring> others[] = {
        {L"WinWall.bmp", L"C:\\windows\\WinWall.bmp"},
        {L"SysFont.ttf", L"C:\\windows\\Fonts\\SysFont.ttf"},
        {L"Clock.ico", wt::SuitePath(L"Icons\\Clock.ico")},
        {L"VeySkin.lbh", wt::SuitePath(L"Schemes\\VeySkin.lbh")},
    };
    Members members = {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Close.wav", "the new close"}};
    for (const auto &o : others) {
        members.push_back({o.first, "from the package"});
        CreateDirectoryW(o.second.substr(0, o.second.rfind(L'\\')).c_str(), NULL);
        ASSERT_TRUE(wt::WriteFileBytes(o.second, "the device's own"));
    }
    WritePackage(L"Mixed.zip", members);
    LoadedTheme theme;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Mixed", &theme));
    ThemeProblems problems;
    Apply(theme, ELEMENT_SOUNDS, &problems);
    EXPECT_EQ("the new close", FileBytes(L"C:\\windows\\Close.wav"));
    for (const auto &o : others)
        EXPECT_EQ("the device's own", FileBytes(o.second))
            << std::string(o.first.begin(), o.first.end());
}

// A member that cannot be read whole (its CRC does not match) is not installed: the file in
// its place keeps its bytes and the member is named for the user. Deflated and stored
// members alike; a user's own file named like a temporary one stays too.
TEST_F(ThemePackageTest, ADamagedMemberNeverReplacesAFile) {
    const struct {
        const char *label;
        std::string data;
    } cases[] = {{"deflated", Pattern(10242, 9)}, {"stored", Noise(10242)}};
    for (const auto &c : cases) {
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\WinWall.bmp", "the good wallpaper"));
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\WinWall.bmp.new", "the user's own"));
        WritePackage(L"Broken.zip", {{L"Marlin.thm", RecordOf(SmallLook())},
                                     {L"WinWall.bmp", c.data},
                                     {L"WrenWall.bmp", "whole"}});
        BreakCrc(L"Broken.zip", "WinWall.bmp");
        LoadedTheme theme;
        ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Broken", &theme));
        ThemeProblems problems;
        Apply(theme, ELEMENT_WALLPAPER, &problems);
        EXPECT_EQ("the good wallpaper", FileBytes(L"C:\\windows\\WinWall.bmp")) << c.label;
        EXPECT_EQ(L"WinWall.bmp", std::wstring(problems.names)) << c.label;
        EXPECT_EQ("whole", FileBytes(L"C:\\windows\\WrenWall.bmp")) << c.label;
        EXPECT_EQ("the user's own", FileBytes(L"C:\\windows\\WinWall.bmp.new")) << c.label;
        EXPECT_EQ(std::vector<std::wstring>{}, Matching(L"C:\\windows\\thm*.tmp")) << c.label;
        // Not recorded as installed: a later package without the member leaves the file.
        WritePackage(L"Lean.zip", {{L"Marlin.thm", RecordOf(SmallLook())}});
        ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Lean", &theme));
        Apply(theme, ELEMENT_WALLPAPER, &problems);
        EXPECT_EQ("the good wallpaper", FileBytes(L"C:\\windows\\WinWall.bmp")) << c.label;
    }
}

TEST_F(ThemePackageTest, AMissingMemberRemovesOnlyWhatAPackageInstalled) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Question.wav", "the platform's own"));
    WritePackage(L"Full.zip", {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Close.wav", "close"}});
    WritePackage(L"Lean.zip", {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Default.wav", "d"}});
    ThemeProblems problems;
    LoadedTheme theme;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Full", &theme));
    Apply(theme, ELEMENT_SOUNDS, &problems);
    ASSERT_EQ("close", FileBytes(L"C:\\windows\\Close.wav"));
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Lean", &theme));
    Apply(theme, ELEMENT_SOUNDS, &problems);
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\Close.wav"));
    EXPECT_EQ("d", FileBytes(L"C:\\windows\\Default.wav"));
    EXPECT_EQ("the platform's own", FileBytes(L"C:\\windows\\Question.wav"));
}

// A package without a whole record is still a package: its members are installed and
// nothing a record would carry (fonts, sound scheme, wallpaper paths, metrics) is written.
TEST_F(ThemePackageTest, APackageWithoutARecordInstallsItsMembersOnly) {
    const struct {
        const wchar_t *file;
        Members members;
    } cases[] = {
        {L"NoRecord.zip", {{L"Info.txt", "no record"}, {L"Close.wav", "close"}}},
        {L"ShortRecord.zip", {{L"Marlin.thm", std::string(1791, '\x7F')}, {L"Close.wav", "close"}}},
    };
    for (const auto &c : cases) {
        DeleteFileW(L"C:\\windows\\Close.wav");
        ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin",
                                       L"szShortSound", L"\\Windows\\mine.wav"));
        ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", 23));
        WritePackage(c.file, c.members);
        std::wstring name(c.file);
        name.resize(name.size() - 4);
        LoadedTheme theme;
        ASSERT_EQ(THEME_READ_OK, LoadTheme(name.c_str(), &theme)) << name.c_str();
        EXPECT_TRUE(theme.package);
        EXPECT_FALSE(theme.hasRecord);
        ThemeProblems problems;
        Apply(theme, ELEMENT_SOUNDS | ELEMENT_SYSTEM | ELEMENT_FONTS, &problems);
        EXPECT_EQ("close", FileBytes(L"C:\\windows\\Close.wav"));
        std::wstring sound;
        ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin",
                                      L"szShortSound", &sound));
        EXPECT_EQ(L"\\Windows\\mine.wav", sound);
        DWORD cy = 0;
        ASSERT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", &cy));
        EXPECT_EQ(23u, cy);
        SysFontSetting font = {};
        Nls.GetSetSysFontID(0, &font, 0);
        EXPECT_NE(0, font.face[0]); // not an empty face from an all-zero record
    }
}

// A damaged record (positions pointing anywhere, a record member that cannot be read) is
// refused, and nothing of the package is used afterwards.
TEST_F(ThemePackageTest, APackageWithADamagedRecordIsRefused) {
    LoadedTheme theme;
    std::string record = RecordOf(SmallLook());
    record[1490] = (char)0xF0; // the wallpaper's position far behind the strings
    WritePackage(L"Damaged.zip", {{L"Marlin.thm", record}, {L"Close.wav", "close"}});
    EXPECT_EQ(THEME_READ_DAMAGED, LoadTheme(L"Damaged", &theme));
    EXPECT_FALSE(theme.package);
    ThemeProblems problems;
    Apply(theme, ELEMENT_SOUNDS, &problems);
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\Close.wav"));
    WritePackage(L"BadCrc.zip", {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Close.wav", "close"}});
    BreakCrc(L"BadCrc.zip", "Marlin.thm");
    EXPECT_EQ(THEME_READ_DAMAGED, LoadTheme(L"BadCrc", &theme));
    EXPECT_FALSE(theme.package);
}

// Both files are called Twin and differ in color 1, so the color tells which one was loaded.
TEST_F(ThemePackageTest, APlainThemeIsPreferredAndBothFilesLoadByTheirNames) {
    ThemeLook plain = SmallLook();
    plain.colors[1] = 0x00AA00;
    ASSERT_TRUE(SaveTheme(L"Twin", &plain));
    WritePackage(L"Twin.zip", {{L"Marlin.thm", RecordOf(SmallLook())}});
    LoadedTheme theme;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Twin", &theme));
    EXPECT_FALSE(theme.package);
    EXPECT_EQ(0x00AA00u, theme.look.colors[1]);
    // A full path names one file exactly, so the preference for the plain theme plays no part and
    // the package is read.
    ASSERT_EQ(THEME_READ_OK, LoadThemeFile(ThemePath(L"Twin.zip").c_str(), &theme));
    EXPECT_TRUE(theme.package);
    EXPECT_EQ(0x336699u, theme.look.colors[1]);
}

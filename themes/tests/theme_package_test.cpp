// Theme packages on a device: the record read from "Marlin.thm", every member kind copied to
// its place byte for byte (also sizes of exact multiples of the copy block), and members a
// package lacks removing only files that a package had put there.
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
    // This holds only if the reader clears what lies behind the strings it fills in, as SmallLook
    // does.
    EXPECT_EQ(0, memcmp(&look, &theme.look, sizeof(look)));
    uint32_t table[COLOR_TABLE_SIZE] = {};
    ShellSettings settings = {};
    ApplyTheme(&theme,
               ELEMENT_FONTS | ELEMENT_SOUNDS | ELEMENT_WALLPAPER | ELEMENT_ICONS | ELEMENT_SKIN,
               table, &settings);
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
    // The expected bytes are looked up by member name, so the table of places need not follow the
    // order of the package. Info.txt has no row because it belongs to no place.
    for (const auto &place : places) {
        std::string expected;
        for (const auto &m : members)
            if (m.first == place.first)
                expected = m.second;
        EXPECT_EQ(expected, FileBytes(place.second))
            << std::string(place.first.begin(), place.first.end());
        // No file with ".new" added to its name may be left beside the finished one.
        EXPECT_FALSE(wt::FileExists(place.second + L".new"));
    }
    // Nothing of an element that was not chosen.
    ApplyTheme(&theme, 0, table, &settings);
    // Covers both calls above: neither the one with the five elements nor the one with none may
    // copy the text file.
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\Info.txt"));
}

// Close.wav comes from the first package and Question.wav from the test itself. The second package
// has neither, so the two files differ in nothing but who put them there.
TEST_F(ThemePackageTest, AMissingMemberRemovesOnlyWhatAPackageInstalled) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\Question.wav", "the platform's own"));
    WritePackage(L"Full.zip", {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Close.wav", "close"}});
    WritePackage(L"Lean.zip", {{L"Marlin.thm", RecordOf(SmallLook())}, {L"Default.wav", "d"}});
    uint32_t table[COLOR_TABLE_SIZE] = {};
    ShellSettings settings = {};
    LoadedTheme theme;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Full", &theme));
    ApplyTheme(&theme, ELEMENT_SOUNDS, table, &settings);
    ASSERT_EQ("close", FileBytes(L"C:\\windows\\Close.wav"));
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Lean", &theme));
    ApplyTheme(&theme, ELEMENT_SOUNDS, table, &settings);
    // The file goes although the look in Lean.zip still names \Windows\Close.wav as its sound: the
    // package's members decide, not the record's paths.
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\Close.wav"));
    EXPECT_EQ("d", FileBytes(L"C:\\windows\\Default.wav"));
    EXPECT_EQ("the platform's own", FileBytes(L"C:\\windows\\Question.wav"));
}

TEST_F(ThemePackageTest, APackageWithoutAWholeRecordIsRefused) {
    LoadedTheme theme;
    // A package with no "Marlin.thm" gives the same result as a record that is too short.
    WritePackage(L"Empty.zip", {{L"Info.txt", "no record"}});
    EXPECT_EQ(THEME_READ_SHORT, LoadTheme(L"Empty", &theme));
    std::string record = RecordOf(SmallLook());
    // This is the low byte of a 16-bit position counted in units. It was 19, behind the 18
    // characters of the sound path and its NUL, and becomes 240. That points to byte 1790 + 2 *
    // 240 = 2270, while the record ends at 1874.
    record[1490] = (char)0xF0; // the wallpaper's position far behind the strings
    WritePackage(L"Damaged.zip", {{L"Marlin.thm", record}});
    EXPECT_EQ(THEME_READ_DAMAGED, LoadTheme(L"Damaged", &theme));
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

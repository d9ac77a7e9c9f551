// Themes on a device: the colour table's sources, gathering and saving the current look and
// loading it back, each element writing exactly its own values, packages copying their
// members, and the bar skin's registry image.
#include "theme_fixture.h"
#include "themelook.h"
#include <string.h>
#include <map>
#include <string>
#include <vector>

namespace {

// One registry value to watch while themes are applied.
struct Place {
    HKEY root;
    const wchar_t *key, *name;
    unsigned element; // the element that writes it
};

// A sample of values for each element except ELEMENT_ICONS, which has none here, so applying it
// must leave the whole list unchanged. A row's position is its key in a Snapshot.
const Place kPlaces[] = {
    {HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", ELEMENT_COLORS},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Skyrail", L"clrSRBack", ELEMENT_COLORS},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Skyrail", L"clrSRClock", ELEMENT_COLORS},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Fonts\\TaskFnt", L"Nm", ELEMENT_FONTS},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szShortSound", ELEMENT_SOUNDS},
    {HKEY_LOCAL_MACHINE, L"Snd\\Event", L".Scheme", ELEMENT_SOUNDS},
    {HKEY_LOCAL_MACHINE, L"Snd\\Event", L"WrenTheme", ELEMENT_SOUNDS},
    {HKEY_LOCAL_MACHINE, L"Snd\\Scheme", L"WrenTheme", ELEMENT_SOUNDS},
    {HKEY_CURRENT_USER, L"ControlPanel\\Desktop", L"wallpaper", ELEMENT_WALLPAPER},
    {HKEY_CURRENT_USER, L"ControlPanel\\Desktop", L"tile", ELEMENT_WALLPAPER},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szWallPaper", ELEMENT_WALLPAPER},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szSlide", ELEMENT_SLIDESHOW},
    {HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", ELEMENT_SYSTEM},
    {HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cxHScr", ELEMENT_SYSTEM},
    {HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE\\Menu", L"BarLMrg", ELEMENT_SYSTEM},
    {HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE\\Button", L"FontWeight", ELEMENT_SYSTEM},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\VeyBar", L"szSkin", ELEMENT_SKIN},
    {HKEY_CURRENT_USER, L"Software\\Quillmoor\\VeyBar\\PlugIn", L"Clock", ELEMENT_SKIN},
};

// A value that can't be read gets no entry in the map. Comparing two snapshots therefore shows
// values that were created or deleted as well as those whose bytes changed.
std::map<int, std::string> Snapshot() {
    std::map<int, std::string> values;
    for (size_t i = 0; i < sizeof(kPlaces) / sizeof(kPlaces[0]); i++) {
        std::string bytes;
        if (wt::RegReadBytes(kPlaces[i].root, kPlaces[i].key, kPlaces[i].name, &bytes))
            values[(int)i] = bytes;
    }
    return values;
}

// lstrcpynW counts the terminator in its limit, so a longer text is cut and still ends in a zero.
void Units(uint16_t *out, const wchar_t *text) {
    lstrcpynW((wchar_t *)out, text, THEME_PATH_UNITS);
}

// A theme unlike the device's look in every value.
LoadedTheme OtherTheme() {
    LoadedTheme t;
    memset(&t, 0, sizeof(t));
    t.hasRecord = 1;
    for (int i = 0; i < THEME_FONT_COUNT; i++) {
        Units(t.look.fonts[i].face, L"Courier New");
        t.look.fonts[i].height = 21;
        t.look.fonts[i].weight = 700;
    }
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        t.look.colors[i] = 0x102030u + (uint32_t)i;
    Units(t.look.shortSound, L"\\Windows\\Other.wav");
    Units(t.look.suiteWall, L"\\Windows\\WrenWall.bmp");
    Units(t.look.platformWall, L"\\Windows\\WinWall.bmp");
    Units(t.look.slide, L"\\My Documents\\first.jpg");
    const wchar_t scheme[] = L"Event\0Other.wav\0";
    memcpy(t.look.scheme, scheme, sizeof(scheme));
    t.look.schemeBytes = sizeof(scheme);
    t.look.tile = 1;
    const int16_t metrics[8] = {25, 17, 18, 26, 9, 8, 4, 400};
    memcpy(t.look.metrics, metrics, sizeof(metrics));
    return t;
}

void WriteFileText(const std::wstring &path, const std::string &bytes) {
    ASSERT_TRUE(wt::WriteFileBytes(path, bytes));
}

// The installed bar skin: a scheme naming "Night", and its description.
void InstallSkin(const std::string &description) {
    CreateDirectoryW(wt::SuitePath(L"Schemes").c_str(), NULL);
    CreateDirectoryW(wt::SuitePath(L"Skins").c_str(), NULL);
    std::string scheme(964, '\0');
    const char16_t name[] = u"Night";
    // The name inside the scheme is also the name of the description file, so "Night" here and
    // Skins\\Night.txt below have to change together.
    memcpy(&scheme[0], name, sizeof(name));
    const char16_t slot[] = u"Run";
    // The offset is 64 + 3 x 64 = 256, the fourth of the 64-byte slots that follow the name.
    memcpy(&scheme[64 + 64 * 3], slot, sizeof(slot)); // slot 2 pressed
    // 832 + 2 x 11 = 854 is the first action of the second row of eleven. Writing just the low
    // byte gives 9.
    scheme[832 + 2 * 11] = 9;                         // group 2, value 0
    WriteFileText(wt::SuitePath(L"Schemes\\VeySkin.lbh"), scheme);
    WriteFileText(wt::SuitePath(L"Skins\\Night.txt"), description);
}

class ThemeLookTest : public ThemeDeviceTest {
  protected:
    void SetUp() override {
        // The base class binds the shared library and the zip library, which has to happen before
        // a test body uses Nls or a theme function.
        ThemeDeviceTest::SetUp();
        memset(&settings, 0, sizeof(settings));
        settings.colors[0] = 0x0000C0;
        WriteBaseline();
    }
    // The device's look before a theme is applied.
    void WriteBaseline() {
        // Every byte is 0x11, so the 27 colours are all 0x11111111, unlike those of OtherTheme.
        std::string colors(108, '\x11');
        wt::RegWriteBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", REG_BINARY,
                          colors.data(), 108);
        wt::RegWriteString(HKEY_CURRENT_USER, L"ControlPanel\\Desktop", L"wallpaper",
                           L"\\Windows\\old.bmp");
        wt::RegWriteDword(HKEY_CURRENT_USER, L"ControlPanel\\Desktop", L"tile", 0);
        wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szSlide",
                           L"\\My Documents\\old.jpg");
        // The scheme's name tells which value beside it holds the list of sounds, so "Default"
        // appears here and again as the value name below.
        wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Snd\\Event", L".Scheme", L"Default");
        const wchar_t list[] = L"Startup\0start.wav\0";
        wt::RegWriteBytes(HKEY_LOCAL_MACHINE, L"Snd\\Event", L"Default", REG_MULTI_SZ, list,
                          sizeof(list));
        wt::RegWriteDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", 20);
        // Sixteen different bytes, so a copy that is cut short or shifted can be told from a full
        // one.
        const BYTE dlgctr[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        wt::RegWriteBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"dlgctr", REG_BINARY, dlgctr, 16);
    }
    ShellSettings settings;
    // The working colours: ReadColorTable fills them, and GatherLook and ApplyTheme take them from
    // here. It has more entries than the 27 in SysColor.
    uint32_t table[COLOR_TABLE_SIZE];
};

} // namespace

TEST_F(ThemeLookTest, WithoutSysColorOrSkyrailTheTableStartsFromThePlatformsColours) {
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Skyrail");
    HKEY gwe;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", 0, KEY_WRITE, &gwe));
    // SetUp has just written this value, so it must be removed for the table to fall back on the
    // platform's colours.
    RegDeleteValueW(gwe, L"SysColor");
    RegCloseKey(gwe);
    ReadColorTable(table, &settings);
    for (int i = 0; i < 25; i++)
        EXPECT_EQ(GetSysColor(i), table[i]) << i;
    // Entry 27 has no platform colour behind it and comes from the first colour of the settings.
    EXPECT_EQ(0x0000C0u, table[27]);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), table[31]);
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), table[33]);
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), table[35]);
}

TEST_F(ThemeLookTest, EachElementWritesExactlyItsOwnValues) {
    InstallSkin("MenuWallL: 5\r\n");
    const unsigned elements[] = {ELEMENT_COLORS,    ELEMENT_FONTS,     ELEMENT_SOUNDS,
                                 ELEMENT_WALLPAPER, ELEMENT_SLIDESHOW, ELEMENT_SYSTEM,
                                 ELEMENT_ICONS,     ELEMENT_SKIN};
    for (unsigned element : elements) {
        WriteBaseline();
        for (int i = 0; i < THEME_FONT_COUNT; i++) {
            SysFontSetting f = {};
            lstrcpyW((wchar_t *)f.face, L"Tahoma");
            f.height = 13;
            f.weight = 400;
            Nls.GetSetSysFontID(i, &f, 1);
        }
        wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\Quillmoor\\VeyBar");
        std::map<int, std::string> before = Snapshot();
        LoadedTheme theme = OtherTheme();
        memcpy(table, theme.look.colors, sizeof(theme.look.colors));
        for (int i = 31; i < COLOR_TABLE_SIZE; i++)
            table[i] = 0x445566u;
        ShellSettings s = settings;
        ThemeProblems problems;
        ApplyTheme(&theme, element, table, &s, &problems);
        EXPECT_EQ(L"", std::wstring(problems.names));
        std::map<int, std::string> after = Snapshot();
        for (size_t i = 0; i < sizeof(kPlaces) / sizeof(kPlaces[0]); i++) {
            bool changed = before.count((int)i) != after.count((int)i) ||
                           (before.count((int)i) && before[(int)i] != after[(int)i]);
            EXPECT_EQ(kPlaces[i].element == element, changed)
                << std::hex << "element " << element << ": " << std::wstring(kPlaces[i].key) << " "
                << std::wstring(kPlaces[i].name);
        }
        bool colours = element == ELEMENT_COLORS;
        EXPECT_EQ(colours ? 0x10204Bu : 0x0000C0u, s.colors[0]) << std::hex << element;
        EXPECT_EQ(colours ? 0x102031u : 0u, s.background) << std::hex << element;
    }
    // The skin's registry image.
    DWORD left = 0;
    std::string wall;
    ASSERT_TRUE(
        wt::RegReadBytes(HKEY_CURRENT_USER, L"Software\\Quillmoor\\VeyBar", L"rcMenuWall", &wall));
    ASSERT_EQ(16u, wall.size());
    memcpy(&left, wall.data(), 4);
    EXPECT_EQ(5u, left);
}

TEST_F(ThemeLookTest, GatherSaveLoadGatherGivesTheSameLook) {
    ReadColorTable(table, &settings);
    ThemeLook first;
    GatherLook(&first, table);
    EXPECT_EQ(L"\\Windows\\old.bmp", std::wstring((const wchar_t *)first.platformWall));
    EXPECT_EQ(L"\\Windows\\asterisk.wav", std::wstring((const wchar_t *)first.shortSound));
    EXPECT_EQ(sizeof(L"Startup\0start.wav\0"), first.schemeBytes);
    EXPECT_EQ(16, first.dlgctr[15]);
    ASSERT_TRUE(SaveTheme(L"Round Trip", &first));
    EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"Themes\\Round Trip.thm")));
    LoadedTheme loaded;
    ASSERT_EQ(THEME_READ_OK, LoadTheme(L"Round Trip", &loaded));
    EXPECT_FALSE(loaded.package);
    EXPECT_EQ(0, memcmp(&first, &loaded.look, sizeof(first)));
    memcpy(table, loaded.look.colors, sizeof(loaded.look.colors));
    ThemeProblems problems;
    ApplyTheme(&loaded, 0xFF00, table, &settings, &problems);
    ReadColorTable(table, &settings);
    ThemeLook again;
    GatherLook(&again, table);
    // The sound scheme comes back under the applied scheme's name with the same list.
    EXPECT_EQ(0, memcmp(first.scheme, again.scheme, sizeof(first.scheme)));
    EXPECT_EQ(first.schemeBytes, again.schemeBytes);
    EXPECT_EQ(0, memcmp(&first, &again, sizeof(first)));
}

// What a theme record carries is brought into the System page's ranges before it is written.
TEST_F(ThemeLookTest, AThemesMetricsAreClampedAsTheSystemPageClampsThem) {
    const struct {
        int metric;
        int16_t stored;
        DWORD written;
    } cases[] = {
        {METRIC_CY_VSCR, 32767, 60},      {METRIC_CX_VSCR, -32768, 8},
        {METRIC_CY_HSCR, 3, 8},           {METRIC_CX_HSCR, 22, 22},
        {METRIC_BAR_RMRG, -5, 0},         {METRIC_BAR_LMRG, 41, 40},
        {METRIC_BAR_TMRG, 7, 7},          {METRIC_FONT_WEIGHT, -1, 300},
        {METRIC_FONT_WEIGHT, 301, 400},   {METRIC_FONT_WEIGHT, 401, 700},
        {METRIC_FONT_WEIGHT, 32767, 700},
    };
    for (const auto &c : cases) {
        LoadedTheme theme = OtherTheme();
        theme.look.metrics[c.metric] = c.stored;
        ThemeProblems problems;
        ApplyTheme(&theme, ELEMENT_SYSTEM, table, &settings, &problems);
        DWORD v = 0;
        ASSERT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, kThemeMetricKeys[c.metric],
                                     kThemeMetricNames[c.metric], &v));
        EXPECT_EQ(c.written, v) << c.metric << " " << c.stored;
    }
}

TEST_F(ThemeLookTest, ThemeNamesStayInsideTheThemeFolder) {
    ThemeLook look;
    ReadColorTable(table, &settings);
    GatherLook(&look, table);
    // Device names, whatever their case, extension or trailing blanks, name no file.
    for (const wchar_t *name :
         {L"..\\escape", L"C:\\escape", L"a/b", L"..", L"", L"NUL", L"aux", L"Con", L"com1",
          L"LPT9", L"nul.txt", L"prn ", L"CONOUT$", L"clock$"})
        EXPECT_FALSE(SaveTheme(name, &look)) << std::wstring(name);
    // Names that only begin like a device are plain names.
    for (const wchar_t *name : {L"auxiliary", L"com10", L"Console"}) {
        EXPECT_TRUE(SaveTheme(name, &look)) << std::wstring(name);
        EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"Themes\\") + name + L".thm"));
    }
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"escape.thm")));
    EXPECT_FALSE(wt::FileExists(L"C:\\escape.thm"));
}

// A new device holds the platform's colour table, made from the colours the desktop
// platform starts with, and the metrics and sound scheme the applet reads.
TEST(ThemeDevice, HoldsThePlatformsColourTableAndMetrics) {
    // A plain TEST without the fixture, so no baseline has been written and the values are those
    // that the device starts with.
    std::string colours;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &colours));
    ASSERT_EQ(108u, colours.size());
    for (int i : {COLOR_SCROLLBAR, COLOR_BACKGROUND, COLOR_ACTIVECAPTION, COLOR_WINDOW,
                  COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_INFOBK})
        EXPECT_EQ(GetSysColor(i), wt::Dword(colours, 4 * i)) << i;
    // From 25 on the table no longer follows GetSysColor's numbering: entry 25 repeats the button
    // face and entry 26 the window text.
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), wt::Dword(colours, 4 * 25));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), wt::Dword(colours, 4 * 26));
    DWORD v = 0;
    EXPECT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE\\Menu", L"BarTMrg", &v));
    EXPECT_EQ(2u, v);
    std::wstring scheme;
    EXPECT_TRUE(wt::RegReadString(HKEY_LOCAL_MACHINE, L"Snd\\Event", L".Scheme", &scheme));
    EXPECT_EQ(L"Default", scheme);
}

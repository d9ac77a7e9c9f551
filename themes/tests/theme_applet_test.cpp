// themes.cpl opened through the control-panel host in a device: its three pages, a theme
// picked in the combo and applied, the platform's colours and the settings record written,
// and the platform's own colour table taking the theme's desktop colour.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "themerecord.h"
#include "records.h"
#include <commctrl.h>
#include <string.h>
#include <string>

namespace {

const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const uint32_t kGreen = 0x008000; // red in the low byte

void WriteSettings(uint16_t elements) {
    ShellSettings s = {};
    s.viewerFlags = elements;
    s.colors[0] = 0x0000C0;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

void WriteTheme(const std::wstring &name) {
    ThemeLook look;
    memset(&look, 0, sizeof(look));
    for (int i = 0; i < THEME_FONT_COUNT; i++) {
        lstrcpyW((wchar_t *)look.fonts[i].face, L"Tahoma");
        look.fonts[i].height = 13;
        look.fonts[i].weight = 400;
    }
    for (int i = 0; i < THEME_COLOR_COUNT; i++)
        look.colors[i] = GetSysColor(i < 25 ? i : COLOR_BTNFACE);
    look.colors[1] = kGreen;
    look.colors[27] = 0x123456;
    lstrcpyW((wchar_t *)look.shortSound, L"\\Windows\\asterisk.wav");
    lstrcpyW((wchar_t *)look.slide, L"(none)");
    uint8_t bytes[THEME_READ_MAX];
    uint32_t n = ThemeWriteRecord(&look, bytes, sizeof(bytes));
    ASSERT_GT(n, 0u);
    CreateDirectoryW(wt::SuitePath(L"Themes").c_str(), NULL);
    ASSERT_TRUE(
        wt::WriteFileBytes(wt::SuitePath(L"Themes\\" + name), std::string((const char *)bytes, n)));
}

HWND WaitShown(const wchar_t *cls, const wchar_t *title) {
    HWND w = wt::WaitForWindow(cls, title);
    for (int i = 0; w && !IsWindowVisible(w) && i < 100; i++)
        wt::Pump(50);
    return w;
}

HWND CurrentPage(HWND sheet) {
    return (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

class ThemeAppletTest : public ::testing::Test {
  protected:
    HWND Open() {
        EXPECT_TRUE(wt::Start(kHost, L"themes.cpl", &host));
        HWND sheet = WaitShown(L"#32770", L"Marlin Properties");
        EXPECT_NE(nullptr, sheet);
        return sheet;
    }
    wt::Program host;
};

} // namespace

TEST_F(ThemeAppletTest, OpensThroughTheHostWithThreePagesThatFitTheScreen) {
    WriteSettings(0xFE00);
    WriteTheme(L"Green.thm");
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    EXPECT_NE(nullptr, FindWindowW(L"ThmProps", L"Theme Properties"));
    const wchar_t *pages[3] = {L"\\themes-page-themes.bmp", L"\\themes-page-fonts.bmp",
                               L"\\themes-page-system.bmp"};
    for (int i = 0; i < 3; i++) {
        SendMessageW(sheet, PSM_SETCURSEL, i, 0);
        HWND page = CurrentPage(sheet);
        ASSERT_NE(nullptr, page);
        RECT r;
        GetWindowRect(page, &r);
        EXPECT_LE(r.right, 240) << i;
        EXPECT_LE(r.bottom, 320) << i;
        wt::Pump(300);
        wt::Screenshot(pages[i]);
    }
    SendMessageW(sheet, PSM_SETCURSEL, 0, 0);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234);
    EXPECT_EQ(L"Current Theme", wt::WindowText(themes));
    ASSERT_EQ(1, (int)SendMessageW(themes, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"Desktop", wt::WindowText(GetDlgItem(page, 2231)));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, host.Wait());
}

TEST_F(ThemeAppletTest, AChosenThemeIsAppliedToThePlatformAndTheSettings) {
    WriteSettings(0x0200); // colours only
    WriteTheme(L"Green.thm");
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234);
    ASSERT_EQ(1, (int)SendMessageW(themes, CB_GETCOUNT, 0, 0));
    SendMessageW(themes, CB_SETCURSEL, 0, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_SELCHANGE), (LPARAM)themes);
    EXPECT_EQ(L"Save", wt::WindowText(GetDlgItem(page, 1091)));
    EXPECT_EQ(L"0\r\n128\r\n0", wt::WindowText(GetDlgItem(page, 2232)));
    wt::Screenshot(L"\\themes-chosen.bmp");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND fyi = WaitShown(L"#32770", L"FYI");
    ASSERT_NE(nullptr, fyi);
    PostMessageW(fyi, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, host.Wait());
    std::string colours;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &colours));
    ASSERT_EQ(108u, colours.size());
    EXPECT_EQ(kGreen, wt::Dword(colours, 4));
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    ASSERT_EQ(132u, record.size());
    EXPECT_EQ(kGreen, wt::Dword(record, 64));
    EXPECT_EQ(0x123456u, wt::Dword(record, 68));
    // The platform's own colour table took the desktop colour, for every program started
    // from now on.
    std::wstring background;
    ASSERT_TRUE(
        wt::RegReadString(HKEY_CURRENT_USER, L"Control Panel\\Colors", L"Background", &background));
    EXPECT_EQ(L"0 128 0", background);
    wt::Screenshot(L"\\themes-applied.bmp");
}

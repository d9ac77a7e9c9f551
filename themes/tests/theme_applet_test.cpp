// themes.cpl opened through the control-panel host in a device: its three pages, a theme
// picked in the combo and applied, the platform's colours and the settings record written,
// and the platform's own colour table taking the theme's desktop colour.
#include <gtest/gtest.h>
#include "theme_fixture.h"
#include "listtaps.h"
#include "themerecord.h"
#include "records.h"
#include "../../platform/ceplatform/ceplatform.h"
#include "../../platform/aygshell/aygshell.h"
#include <commctrl.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <utility>

namespace {

const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
// A COLORREF holds red, green and blue from the low byte up, so this is red 0, green 128, blue 0.
const uint32_t kGreen = 0x008000; // red in the low byte

// Stores the record that the applet finds when it starts, so it has to run before Open. The
// argument lands in viewerFlags and selects the elements of a theme to apply; apart from one
// colour the rest is zero.
void WriteSettings(uint16_t elements) {
    ShellSettings s = {};
    s.viewerFlags = elements;
    s.colors[0] = 0x0000C0;
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

void WriteTheme(const std::wstring &name, COLORREF face = CLR_INVALID) {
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
    if (face != CLR_INVALID)
        look.colors[COLOR_BTNFACE] = face;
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
    if (!w || !wt::WaitUntil([&] { return IsWindowVisible(w) != 0; }))
        return NULL;
    return w;
}

// The screen has 16 bits a pixel: a colour comes back within a step of 8 in each channel.
bool NearColour(COLORREF a, COLORREF b) {
    return abs(GetRValue(a) - GetRValue(b)) <= 8 && abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           abs(GetBValue(a) - GetBValue(b)) <= 8;
}

bool WaitPixel(int x, int y, COLORREF colour) {
    return wt::WaitUntil([&] { return NearColour(wt::ScreenPixel(x, y) & 0xFFFFFF, colour); });
}

// Picks a listed theme in the page's theme combo, as a tap on it does.
void PickTheme(HWND page, int index) {
    HWND themes = GetDlgItem(page, 2234);
    SendMessageW(themes, CB_SETCURSEL, index, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_SELCHANGE), (LPARAM)themes);
}

// Each page is a window of its own, so a handle from before a page change still means the earlier
// page. Ask again after PSM_SETCURSEL.
HWND CurrentPage(HWND sheet) {
    return (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

class ThemeAppletTest : public ThemeDeviceTest {
  protected:
    // OK on the sheet: the theme is applied, the soft-reset note is acknowledged, the host ends.
    void PressOk(HWND sheet) {
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        HWND fyi = WaitShown(L"#32770", L"FYI");
        ASSERT_NE(nullptr, fyi);
        PostMessageW(fyi, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0u, host.Wait());
    }
    HWND Open() {
        EXPECT_TRUE(wt::Start(kHost, L"themes.cpl", &host));
        HWND sheet = WaitShown(L"#32770", L"Themes Properties");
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
        // The sheet is narrowed to the screen once it is made.
        RECT r;
        wt::WaitUntil([&] { return GetWindowRect(page, &r) && r.right <= 240; });
        EXPECT_LE(r.right, 240) << i;
        EXPECT_LE(r.bottom, 320) << i;
        RedrawWindow(sheet, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN); // painted now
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
    PickTheme(page, 0);
    EXPECT_EQ(L"Save", wt::WindowText(GetDlgItem(page, 1091)));
    EXPECT_EQ(L"0\r\n128\r\n0", wt::WindowText(GetDlgItem(page, 2232)));
    RECT swatch;
    GetWindowRect(GetDlgItem(page, 2233), &swatch);
    EXPECT_TRUE(WaitPixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2,
                          RGB(0, 128, 0)))
        << "the swatch shows the theme's desktop colour";
    wt::Screenshot(L"\\themes-chosen.bmp");
    PressOk(sheet);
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

namespace {

// A point of a page control, in the page's client coordinates.
POINT ControlPoint(HWND page, int id, int fx, int fy) {
    // fx and fy are percentages of the control's width and height. Taking one off the size keeps
    // 100 inside: in a control 50 pixels high, 100 gives row 49 and 0 gives row 0.
    RECT r;
    GetWindowRect(GetDlgItem(page, id), &r);
    // A RECT is laid out as two POINTs, so one call converts both corners from screen to page
    // coordinates.
    MapWindowPoints(NULL, page, (POINT *)&r, 2);
    POINT p = {r.left + (r.right - r.left - 1) * fx / 100,
               r.top + (r.bottom - r.top - 1) * fy / 100};
    return p;
}

bool WaitText(HWND window, const std::wstring &text) {
    return wt::WaitUntil([&] { return wt::WindowText(window) == text; });
}

// Selects an entry and then sends the notification that CB_SETCURSEL leaves out, so that the page
// switches to the chosen colour.
void ChooseColourName(HWND page, int index) {
    HWND names = GetDlgItem(page, 2231);
    SendMessageW(names, CB_SETCURSEL, index, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2231, CBN_SELCHANGE), (LPARAM)names);
}

} // namespace

// The strips set saturation and value from their ends; "Jobtray" edits entry 30, which goes
// to the settings record and not to the platform's table.
TEST_F(ThemeAppletTest, StripTapsEditTheEntryAndJobtrayLandsInTheSettings) {
    WriteSettings(0x0200);
    std::string before;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &before));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND rgb = GetDlgItem(page, 2232);
    uint32_t desktop = wt::Dword(before, 4);
    int v = (int)std::max({desktop & 0xFF, (desktop >> 8) & 0xFF, (desktop >> 16) & 0xFF});
    std::wstring grey =
        std::to_wstring(v) + L"\r\n" + std::to_wstring(v) + L"\r\n" + std::to_wstring(v);
    POINT top = ControlPoint(page, 2238, 50, 0);
    wt::PostTap(page, top.x, top.y); // saturation 0: the grey of the colour's value
    EXPECT_TRUE(WaitText(rgb, grey)) << std::string(grey.begin(), grey.end());
    POINT box = ControlPoint(page, 2240, 84, 21); // the task box in the preview
    wt::PostTap(page, box.x, box.y);
    EXPECT_TRUE(WaitText(GetDlgItem(page, 2231), L"Jobtray"));
    ChooseColourName(page, 30); // "Jobtray" again, through the combo
    POINT bottom = ControlPoint(page, 2239, 50, 100);
    wt::PostTap(page, bottom.x, bottom.y); // value 0: black
    EXPECT_TRUE(WaitText(rgb, L"0\r\n0\r\n0"));
    RECT swatch;
    GetWindowRect(GetDlgItem(page, 2233), &swatch);
    EXPECT_TRUE(
        WaitPixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2, RGB(0, 0, 0)))
        << "the swatch shows the edited colour";
    wt::Screenshot(L"\\themes-strips.bmp");
    PressOk(sheet);
    std::string record, after;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    EXPECT_EQ(0u, wt::Dword(record, 80));
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &after));
    EXPECT_EQ(v, (int)(wt::Dword(after, 4) & 0xFF)) << "the desktop entry took the grey";
    EXPECT_EQ(before.substr(8), after.substr(8)) << "no other platform colour changed";
}

// Typing a name turns the button into Save, which saves the current look under that name;
// a package turns it into Info, which shows the package's text.
TEST_F(ThemeAppletTest, SaveAndInfoFollowTheThemeCombo) {
    WriteSettings(0xFE00);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234), button = GetDlgItem(page, 1091);
    SetWindowTextW(themes, L"Mine");
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_EDITCHANGE), (LPARAM)themes);
    EXPECT_EQ(L"Save", wt::WindowText(button));
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(1091, BN_CLICKED), (LPARAM)button);
    // The file is read back once the applet has listed it, which it does after saving it.
    ASSERT_TRUE(wt::WaitUntil([&] { return SendMessageW(themes, CB_GETCOUNT, 0, 0) == 1; }))
        << "the new theme is listed";
    std::string saved;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Themes\\Mine.thm"), &saved));
    ASSERT_GT(saved.size(), 1790u);
    ThemeLook look;
    EXPECT_EQ(THEME_READ_OK, ThemeReadRecord((const uint8_t *)saved.data(), saved.size(), &look));
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), look.colors[1]);
    // A name with a path is refused with a message and writes nothing.
    SetWindowTextW(themes, L"..\\Outside");
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(1091, BN_CLICKED), (LPARAM)button);
    HWND refused = WaitShown(L"#32770", L"I Don't Think So!");
    ASSERT_NE(nullptr, refused);
    PostMessageW(refused, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Outside.thm")));
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Themes\\..\\Outside.thm")));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, host.Wait());
}

// With the Fonts page current, OK stores the settings record but applies no theme; the
// System page's scroll width goes to both of its metrics.
TEST_F(ThemeAppletTest, AnotherPageCurrentAppliesNoThemeAndTheSystemPageWritesItsMetrics) {
    WriteSettings(0x0200);
    WriteTheme(L"Green.thm");
    std::string before;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &before));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    PickTheme(CurrentPage(sheet), 0);
    SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
    HWND system = CurrentPage(sheet);
    SetDlgItemTextW(system, 2091, L"16");
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait());
    std::string after, record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"SysColor", &after));
    EXPECT_EQ(before, after);
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    EXPECT_EQ(3, wt::Word(record, 56)) << "the Fonts page was the last one shown";
    DWORD cx = 0, cy = 0;
    EXPECT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cxVScr", &cx));
    EXPECT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyHScr", &cy));
    EXPECT_EQ(16u, cx);
    EXPECT_EQ(16u, cy);
}

// A package in the combo turns the button into Info, which shows the package's text.
TEST_F(ThemeAppletTest, APackageShowsItsInformation) {
    WriteSettings(0xFE00);
    WriteTheme(L"Plain.thm");
    std::string record;
    // The bytes of the plain theme become the package's member, so the package is sure to hold a
    // valid record.
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Themes\\Plain.thm"), &record));
    HANDLE a = Zip.ZipCreate(wt::SuitePath(L"Themes\\Boxed.zip").c_str(), GENERIC_WRITE, 0, NULL,
                             CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    const std::pair<const wchar_t *, std::string> members[] = {
        {L"Marlin.thm", record}, {L"Info.txt", "Boxed theme, made for the tests."}};
    for (const auto &m : members) {
        HANDLE f = Zip.ZipCreateFile(a, m.first, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        DWORD put = 0;
        ASSERT_TRUE(Zip.ZipWriteFile(f, m.second.data(), (DWORD)m.second.size(), &put, NULL));
        // Each member is closed before the next one is created, and the archive itself is closed
        // before the host starts, so the applet meets a finished file.
        Zip.ZipCloseHandle(f);
    }
    Zip.ZipCloseHandle(a);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234), button = GetDlgItem(page, 1091);
    // Both the plain file and the package are listed, each under its name without the extension.
    ASSERT_EQ(2, (int)SendMessageW(themes, CB_GETCOUNT, 0, 0));
    // Looked up by name, so the test doesn't depend on the order of the list. A start of -1
    // searches from the first item.
    int boxed = (int)SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Boxed");
    ASSERT_GE(boxed, 0);
    SendMessageW(themes, CB_SETCURSEL, boxed, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_SELCHANGE), (LPARAM)themes);
    EXPECT_EQ(L"Info", wt::WindowText(button));
    PostMessageW(page, WM_COMMAND, MAKEWPARAM(1091, BN_CLICKED), (LPARAM)button);
    HWND fyi = WaitShown(L"#32770", L"FYI");
    ASSERT_NE(nullptr, fyi);
    // 0xFFFF is the control id that a message box gives its text.
    EXPECT_EQ(L"Boxed theme, made for the tests.", wt::WindowText(GetDlgItem(fyi, 0xFFFF)));
    wt::Screenshot(L"\\themes-info.bmp");
    PostMessageW(fyi, WM_COMMAND, IDOK, 0);
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, host.Wait());
}

namespace {

// The same select-and-notify pair as ChooseColourName, for a combo given by its id.
void Choose(HWND page, int id, int index) {
    HWND combo = GetDlgItem(page, id);
    SendMessageW(combo, CB_SETCURSEL, index, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)combo);
}

// A missing value comes back as 0xFFFFFFFF, which equals none of the sizes, weights or flags
// expected below, so its check fails.
DWORD FontValue(const wchar_t *usage, const wchar_t *name) {
    DWORD v = 0xFFFFFFFF;
    wt::RegReadDword(HKEY_CURRENT_USER, std::wstring(L"Software\\Quillmoor\\Fonts\\") + usage, name,
                     &v);
    return v;
}

} // namespace

// The Fonts page edits a usage at once and writes all seventeen on OK; Defaults gives the
// task box its own size and weight. No move is chosen, and the restart is still offered.
TEST_F(ThemeAppletTest, TheFontsPageWritesTheUsagesAndOffersTheRestart) {
    WriteSettings(0xFE00);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = CurrentPage(sheet);
    ASSERT_NE(nullptr, page);
    ASSERT_GT((int)SendDlgItemMessageW(page, 2100, CB_GETCOUNT, 0, 0), 0);
    // Defaults comes first because it resets the usages; done later it would undo the choices made
    // below.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(1116, BN_CLICKED),
                 (LPARAM)GetDlgItem(page, 1116)); // Defaults
    // The usage is picked before the face, weight and slant, because those controls edit whichever
    // usage is selected.
    Choose(page, 2102, 4);                        // "Wren Explorer List"
    Choose(page, 2100, 0);                        // the first face listed
    wchar_t face[64] = L"";
    SendDlgItemMessageW(page, 2100, CB_GETLBTEXT, 0, (LPARAM)face);
    Choose(page, 2103, 2); // Bold
    CheckDlgButton(page, 1117, BST_CHECKED);
    // CheckDlgButton changes the box without a BN_CLICKED, so the click is sent separately, after
    // the new state is set for the page to read.
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(1117, BN_CLICKED), (LPARAM)GetDlgItem(page, 1117));
    // The test leaves the size as it is and reads it from the item data of the selected line, to
    // compare with the stored height.
    int height = (int)SendDlgItemMessageW(page, 2101, CB_GETITEMDATA,
                                          SendDlgItemMessageW(page, 2101, CB_GETCURSEL, 0, 0), 0);
    wt::Screenshot(L"\\themes-fonts.bmp");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait());
    std::wstring written;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Fonts\\ExpLFnt", L"Nm",
                                  &written));
    EXPECT_EQ(std::wstring(face), written);
    // 700 is the bold weight and 400 the normal one.
    EXPECT_EQ(700u, FontValue(L"ExpLFnt", L"Wt"));
    EXPECT_EQ(1u, FontValue(L"ExpLFnt", L"It"));
    EXPECT_EQ((DWORD)height, FontValue(L"ExpLFnt", L"Ht"));
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Fonts\\TaskFnt", L"Nm",
                                  &written));
    EXPECT_EQ(L"Tahoma", written);
    // These two usages were not edited after Defaults. They show its values, 16 and bold for the
    // task box against 13 and normal for the desktop, and that the edits above stayed with their
    // own usage.
    EXPECT_EQ(16u, FontValue(L"TaskFnt", L"Ht"));
    EXPECT_EQ(700u, FontValue(L"TaskFnt", L"Wt"));
    EXPECT_EQ(13u, FontValue(L"DeskFnt", L"Ht"));
    EXPECT_EQ(400u, FontValue(L"DeskFnt", L"Wt"));
}

namespace {

namespace {

// The element chooser: the applet's window that holds the "Colors" check box.
HWND WaitChooser(DWORD pid) {
    HWND chooser = nullptr;
    wt::WaitUntil([&] {
        for (HWND w : wt::TopLevelWindows()) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w) && GetDlgItem(w, 1711))
                chooser = w;
        }
        return chooser != nullptr;
    });
    return chooser;
}

} // namespace

// The element chooser opens checked from the element bits, closes when it loses the
// activation and stores its check boxes into the bits, which OK stores in the settings.
TEST_F(ThemeAppletTest, TheElementChooserStoresItsChoiceInTheSettings) {
    WriteSettings(0x0200 | 0x1000); // colours and wallpaper
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    RECT button;
    GetWindowRect(GetDlgItem(page, 2251), &button);
    ASSERT_TRUE(wt::RealTapOn(GetDlgItem(page, 2251), (button.left + button.right) / 2,
                              (button.top + button.bottom) / 2));
    HWND chooser = WaitChooser(host.pi.dwProcessId);
    ASSERT_NE(nullptr, chooser);
    const int boxes[8] = {1711, 1712, 1713, 1714, 1715, 1716, 1718, 1736};
    const bool checked[8] = {true, false, false, true, false, false, false, false};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(checked[i], IsDlgButtonChecked(chooser, boxes[i]) == BST_CHECKED) << boxes[i];
    wt::Screenshot(L"\\themes-chooser.bmp");
    // Each tap is waited for until its box shows it, so that the next one is not taken while
    // the chooser is still busy with it.
    const struct {
        int id;
        UINT state;
    } taps[] = {{1714, BST_UNCHECKED}, {1736, BST_CHECKED}}; // Wallpaper off, VeySkin on
    for (const auto &t : taps) {
        HWND box = GetDlgItem(chooser, t.id);
        RECT r;
        GetWindowRect(box, &r);
        ASSERT_TRUE(wt::RealTapOn(box, r.left + 4, (r.top + r.bottom) / 2)) << t.id;
        EXPECT_TRUE(wt::WaitUntil([&] { return IsDlgButtonChecked(chooser, t.id) == t.state; }))
            << t.id;
    }
    // A tap on the page closes the chooser: the page comes to the front, the chooser loses the
    // activation.
    HWND preview = GetDlgItem(page, 2240);
    RECT swatch;
    GetWindowRect(preview, &swatch);
    ASSERT_TRUE(wt::RealTapOn(preview, swatch.left + 2, swatch.bottom - 2));
    EXPECT_TRUE(wt::WaitWindowGone(chooser));
    PressOk(sheet);
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    EXPECT_EQ(0x0200 | 0x0100, wt::Word(record, 54));
}

// With the System page current, OK applies no theme and still stores the settings record.
TEST_F(ThemeAppletTest, TheSystemPageCurrentStillStoresTheSettings) {
    WriteSettings(0x0200);
    WriteTheme(L"Green.thm");
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    PickTheme(CurrentPage(sheet), 0);
    SendMessageW(sheet, PSM_SETCURSEL, 2, 0);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    EXPECT_EQ(0u, host.Wait());
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    EXPECT_EQ(6, wt::Word(record, 56)) << "the System page was the last one shown";
    EXPECT_NE(0x008000u, wt::Dword(record, 64)) << "no theme applied";
}

// While the applet is open the properties applet still opens its own sheet: the two sheets'
// titles differ.
TEST_F(ThemeAppletTest, ThePropertiesAppletOpensBesideIt) {
    WriteSettings(0xFE00);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    wt::Program properties;
    ASSERT_TRUE(wt::Start(kHost, L"marlin.cpl", &properties));
    HWND other = nullptr;
    wt::WaitUntil([&] {
        other = wt::FindProcessWindow(properties.pi.dwProcessId, L"#32770", L"Marlin Properties");
        return other != nullptr;
    });
    ASSERT_NE(nullptr, other) << "the properties applet took the themes sheet for its own";
    EXPECT_TRUE(properties.Running());
    PostMessageW(other, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, properties.Wait());
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, host.Wait());
}

// A settings record the desktop starts with: no wallpaper, so the list shows the background
// colour at 64 (teal), or (flags 0x0004) its default wallpaper laid on the platform's desktop
// colour; only the theme's colours are applied.
void WriteDesktopSettings(uint16_t flags = 0) {
    std::string s(132, '\0');
    auto put = [&s](int at, uint16_t v) {
        s[at] = (char)(v & 0xFF);
        s[at + 1] = (char)(v >> 8);
    };
    const std::pair<int, uint16_t> words[] = {
        {0, 21},      {2, 2},       {4, 75},      {6, 80},      {10, 1},     {12, 239}, {14, 1},
        {16, 239},    {18, 160},    {22, 0x82},   {24, 8},      {44, 21140}, {46, 660}, {48, 5},
        {54, 0x0200}, {58, 0x0008}, {64, 0x8000}, {66, 0x0080}, {84, 2},     {8, flags}};
    for (const auto &w : words)
        put(w.first, w.second);
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, s.data(),
                                  (DWORD)s.size()));
}

// Starts the desktop with the settings flags at 8, applies the green theme through the
// applet and waits for the desktop point at x, y to turn from the colour it had to green.
// With a wallpaper, its picture (the sun at the top right) is shown first.
void DesktopTakesTheAppliedColour(uint16_t flags, int x, int y, const wchar_t *shots) {
    WriteDesktopSettings(flags);
    WriteTheme(L"Green.thm");
    wt::Program shell;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Marlin.exe"), L"", &shell));
    HWND desktop = wt::WaitForWindow(L"Mrl", L"Marlin");
    ASSERT_NE(nullptr, desktop);
    const COLORREF before = flags ? GetSysColor(COLOR_BACKGROUND) : RGB(0, 128, 128);
    const COLORREF green = RGB(0, 128, 0);
    ASSERT_FALSE(NearColour(before, green));
    if (flags)
        ASSERT_TRUE(WaitPixel(168, 95, RGB(255, 231, 165))) << std::hex << wt::ScreenPixel(168, 95);
    ASSERT_TRUE(WaitPixel(x, y, before)) << std::hex << wt::ScreenPixel(x, y);
    wt::Screenshot(std::wstring(L"\\themes-") + shots + L"-before.bmp");
    wt::Program host;
    ASSERT_TRUE(wt::Start(kHost, L"themes.cpl", &host));
    HWND sheet = WaitShown(L"#32770", L"Themes Properties");
    ASSERT_NE(nullptr, sheet);
    PickTheme(CurrentPage(sheet), 0);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND fyi = WaitShown(L"#32770", L"FYI");
    ASSERT_NE(nullptr, fyi);
    PostMessageW(fyi, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, host.Wait());
    EXPECT_TRUE(WaitPixel(x, y, green)) << std::hex << wt::ScreenPixel(x, y);
    wt::Screenshot(std::wstring(L"\\themes-") + shots + L"-after.bmp");
    PostMessageW(desktop, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, shell.Wait());
}

} // namespace

// The running desktop takes the theme's desktop colour as soon as the applet closes.
TEST_F(ThemeAppletTest, TheRunningDesktopRepaintsInTheAppliedColour) {
    DesktopTakesTheAppliedColour(0, 120, 240, L"desktop"); // below the desktop's icons
}

// With its default wallpaper the desktop shows the platform's desktop colour around the
// picture: the applied colour reaches the running desktop, which lays its picture anew on it.
TEST_F(ThemeAppletTest, TheRunningDesktopLaysItsWallpaperOnTheAppliedColour) {
    DesktopTakesTheAppliedColour(0x0004, 4, 260, L"wallpaper"); // beside and below the picture
}

// The platform's bar (with its input panel) runs in a program of its own; it takes the
// applied theme's colours too and repaints in them.
TEST_F(ThemeAppletTest, TheBarTakesTheAppliedColours) {
    WriteSettings(0x0200); // colours only
    const COLORREF face = RGB(200, 104, 48);
    WriteTheme(L"Rust.thm", face);
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    ASSERT_NE(nullptr, WaitShown(L"HHTaskBar", NULL));
    const int barX = 100, barY = 4; // the bar's face between the Start button and the title
    ASSERT_TRUE(WaitPixel(barX, barY, GetSysColor(COLOR_BTNFACE)))
        << std::hex << wt::ScreenPixel(barX, barY);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    PickTheme(CurrentPage(sheet), 0);
    PressOk(sheet);
    EXPECT_TRUE(WaitPixel(barX, barY, face)) << std::hex << wt::ScreenPixel(barX, barY);
    wt::Screenshot(L"\\themes-bar-after.bmp");
    bar.Kill();
}

// A page writes only what its user changed on it: glancing at Fonts and System, then
// applying a theme with its fonts and metrics, leaves the theme's values in place.
TEST_F(ThemeAppletTest, PagesOnlyGlancedAtKeepTheAppliedThemesFontsAndMetrics) {
    WriteSettings(0x0400 | 0x4000); // fonts and system
    WriteTheme(L"Green.thm");       // Tahoma 13 for every usage; metrics 0 (clamped)
    SysFontSetting mine = {};
    lstrcpyW((wchar_t *)mine.face, L"Courier New");
    mine.height = 20;
    mine.weight = 700;
    Nls.GetSetSysFontID(0, &mine, 1);
    ASSERT_TRUE(wt::RegWriteDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", 20));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    for (int page : {1, 2, 0})
        SendMessageW(sheet, PSM_SETCURSEL, page, 0);
    PickTheme(CurrentPage(sheet), 0);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND fyi = WaitShown(L"#32770", L"FYI");
    ASSERT_NE(nullptr, fyi);
    PostMessageW(fyi, WM_COMMAND, IDOK, 0);
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait());
    SysFontSetting font = {};
    Nls.GetSetSysFontID(0, &font, 0);
    EXPECT_EQ(L"Tahoma", std::wstring((const wchar_t *)font.face));
    EXPECT_EQ(13, font.height);
    DWORD cy = 0;
    ASSERT_TRUE(wt::RegReadDword(HKEY_LOCAL_MACHINE, L"SYSTEM\\GWE", L"cyVScr", &cy));
    EXPECT_EQ(8u, cy); // the theme's 0, clamped as the System page clamps
}

// A package member that cannot be read whole is named to the user before the soft-reset
// note, and the file in its place keeps its bytes; the theme list shows every theme.
TEST_F(ThemeAppletTest, ADamagedMemberIsNamedAndEveryThemeIsListed) {
    WriteSettings(0x1000); // wallpaper
    WriteTheme(L"Plain.thm");
    std::string record;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Themes\\Plain.thm"), &record));
    for (int i = 0; i < 70; i++)
        ASSERT_TRUE(wt::WriteFileBytes(
            wt::SuitePath(L"Themes\\More" + std::to_wstring(i) + L".thm"), record));
    DeleteFileW(wt::SuitePath(L"Themes\\Plain.thm").c_str());
    std::wstring package = wt::SuitePath(L"Themes\\Broken.zip");
    HANDLE a = Zip.ZipCreate(package.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, a);
    for (const auto &m : {std::make_pair(L"Marlin.thm", record),
                          std::make_pair(L"WinWall.bmp", std::string(10242, 'w'))}) {
        HANDLE f = Zip.ZipCreateFile(a, m.first, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
        ASSERT_NE(INVALID_HANDLE_VALUE, f);
        DWORD put = 0;
        ASSERT_TRUE(Zip.ZipWriteFile(f, m.second.data(), (DWORD)m.second.size(), &put, NULL));
        Zip.ZipCloseHandle(f);
    }
    Zip.ZipCloseHandle(a);
    ASSERT_EQ(2, BreakMemberCrc(package, "WinWall.bmp"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\WinWall.bmp", "the good wallpaper"));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234);
    ASSERT_EQ(71, (int)SendMessageW(themes, CB_GETCOUNT, 0, 0));
    int broken = (int)SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Broken");
    ASSERT_GE(broken, 0);
    PickTheme(page, broken);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND refused = WaitShown(L"#32770", L"I Don't Think So!");
    ASSERT_NE(nullptr, refused);
    EXPECT_EQ(L"Can't process WinWall.bmp", wt::WindowText(GetDlgItem(refused, 0xFFFF)));
    PostMessageW(refused, WM_COMMAND, IDOK, 0);
    HWND fyi = WaitShown(L"#32770", L"FYI");
    ASSERT_NE(nullptr, fyi);
    PostMessageW(fyi, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, host.Wait());
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Windows\\WinWall.bmp", &bytes));
    EXPECT_EQ("the good wallpaper", bytes);
}

// A folder link in the theme folder is no theme: it is not listed, and a theme saved under
// its name never lands in the folder it points to; a theme saved under the name of a link to
// a file replaces the link, and the file it points to keeps its bytes.
TEST_F(ThemeAppletTest, ALinkInTheThemeFolderIsNeitherListedNorWrittenThrough) {
    WriteSettings(0xFE00);
    WriteTheme(L"Plain.thm");
    std::string record;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Themes\\Plain.thm"), &record));
    const std::wstring elsewhere = L"C:\\Elsewhere\\";
    CreateDirectoryW(elsewhere.c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(elsewhere + L"Inside.thm", record));
    ASSERT_TRUE(wt::MakeHostLink(wt::SuitePath(L"Themes\\Linked.thm"), L"C:\\Elsewhere"));
    ASSERT_TRUE(wt::MakeHostLink(wt::SuitePath(L"Themes\\Bundle.zip"), L"C:\\Elsewhere"));
    ASSERT_TRUE(wt::MakeHostLink(wt::SuitePath(L"Themes\\Held.thm"), elsewhere + L"Inside.thm"));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    HWND page = CurrentPage(sheet);
    HWND themes = GetDlgItem(page, 2234), button = GetDlgItem(page, 1091);
    for (const wchar_t *link : {L"Linked", L"Bundle"})
        EXPECT_EQ(CB_ERR, SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)link))
            << link;
    ASSERT_NE(CB_ERR, SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)L"Plain"));
    // Saving over the folder link is refused and leaves the link; saving over the file link
    // lists the new theme.
    for (const auto &c : {std::make_pair(L"Linked", true), std::make_pair(L"Held", false)}) {
        SCOPED_TRACE(std::string(c.first, c.first + wcslen(c.first)));
        SetWindowTextW(themes, c.first);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(2234, CBN_EDITCHANGE), (LPARAM)themes);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(1091, BN_CLICKED), (LPARAM)button);
        HWND refused = NULL;
        ASSERT_TRUE(wt::WaitUntil([&] {
            refused = wt::FindProcessWindow(host.pi.dwProcessId, L"#32770", L"I Don't Think So!");
            return refused ||
                   SendMessageW(themes, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)c.first) != CB_ERR;
        }));
        EXPECT_EQ(c.second, refused != NULL);
        if (refused) {
            PostMessageW(refused, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(wt::WaitWindowGone(refused));
        }
    }
    EXPECT_EQ((DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              GetFileAttributesW(wt::SuitePath(L"Themes\\Linked.thm").c_str()));
    std::string held;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Themes\\Held.thm"), &held));
    EXPECT_FALSE(held == record) << "the saved look is in the theme folder";
    std::vector<std::wstring> there;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((elsewhere + L"*").c_str(), &d);
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileW(h, &d))
        if (d.cFileName[0] != L'.')
            there.push_back(d.cFileName);
    FindClose(h);
    EXPECT_EQ((std::vector<std::wstring>{L"Inside.thm"}), there);
    std::string inside;
    ASSERT_TRUE(wt::ReadFileBytes(elsewhere + L"Inside.thm", &inside));
    EXPECT_TRUE(inside == record);
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, host.Wait());
}

// Move Fonts moves the font files of the folder and leaves a folder link of a font's name
// where it is, with what it points to.
TEST_F(ThemeAppletTest, MoveFontsLeavesALinkWhereItIs) {
    WriteSettings(0xFE00);
    const std::wstring elsewhere = L"C:\\Elsewhere\\";
    CreateDirectoryW(elsewhere.c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(elsewhere + L"Inside.fnt", "theirs"));
    CreateDirectoryW(L"C:\\Windows\\Fonts", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\Plain.fnt", "a font"));
    ASSERT_TRUE(wt::MakeHostLink(L"C:\\Windows\\Linked.fnt", L"C:\\Elsewhere"));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = CurrentPage(sheet);
    ASSERT_NE(nullptr, page);
    CheckDlgButton(page, 1119, BST_CHECKED); // Move fonts
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(1119, BN_CLICKED), (LPARAM)GetDlgItem(page, 1119));
    CheckRadioButton(page, 1120, 1121, 1121); // to the fonts folder
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait());
    EXPECT_TRUE(wt::FileExists(L"C:\\Windows\\Fonts\\Plain.fnt"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Windows\\Plain.fnt"));
    EXPECT_EQ((DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              GetFileAttributesW(L"C:\\Windows\\Linked.fnt"));
    EXPECT_FALSE(wt::Listed(L"C:\\Windows\\Fonts\\Linked.fnt"));
    std::string inside;
    EXPECT_TRUE(wt::ReadFileBytes(elsewhere + L"Inside.fnt", &inside));
    EXPECT_EQ("theirs", inside);
}

// A font whose path is too long to name is left where it is and named to the user: its
// path is never cut into the path of another file, which stays where it is.
TEST_F(ThemeAppletTest, MoveFontsNeverCutsAPathIntoAnother) {
    WriteSettings(0xFE00);
    CreateDirectoryW(L"C:\\Windows\\Fonts", NULL);
    // "\Windows\" and the name make 260 characters: one more than a path holds.
    const std::wstring name = std::wstring(247, L'f') + L".fnt";
    const std::wstring cut = L"\\\\?\\C:\\Windows\\" + name.substr(0, name.size() - 1);
    ASSERT_TRUE(wt::WriteFileBytes(L"\\\\?\\C:\\Windows\\" + name, "long font"));
    ASSERT_TRUE(wt::WriteFileBytes(cut, "another file"));
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    SendMessageW(sheet, PSM_SETCURSEL, 1, 0);
    HWND page = CurrentPage(sheet);
    ASSERT_NE(nullptr, page);
    CheckDlgButton(page, 1119, BST_CHECKED); // Move fonts
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(1119, BN_CLICKED), (LPARAM)GetDlgItem(page, 1119));
    CheckRadioButton(page, 1120, 1121, 1121); // to the fonts folder
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    HWND refused = WaitShown(L"#32770", L"I Don't Think So!");
    ASSERT_NE(nullptr, refused);
    std::wstring said = wt::WindowText(GetDlgItem(refused, 0xFFFF));
    EXPECT_EQ(0u, said.find(L"Can't process " + name.substr(0, 100)))
        << std::string(said.begin(), said.end());
    PostMessageW(refused, WM_COMMAND, IDOK, 0);
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait());
    for (const auto &kept : {std::make_pair(cut, "another file"),
                             std::make_pair(L"\\\\?\\C:\\Windows\\" + name, "long font")}) {
        std::string bytes;
        EXPECT_TRUE(wt::ReadFileBytes(kept.first, &bytes));
        EXPECT_EQ(kept.second, bytes);
    }
}

// What another program stores in the settings record while the applet is open stays: the
// applet writes back only what it changed (the theme's colours, its element bits, its page).
TEST_F(ThemeAppletTest, OKKeepsWhatAnotherProgramStoredMeanwhile) {
    WriteSettings(0xFE00);
    WriteTheme(L"Green.thm");
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    auto put = [&record](int at, uint16_t v) {
        record[at] = (char)(v & 0xFF);
        record[at + 1] = (char)(v >> 8);
    };
    put(8, 0x0002);  // the desktop's flags
    put(54, 0xFE01); // an image viewer's flag beside the element bits
    put(58, 0x0004); // the view flags
    put(26, 0x0040); // a start-up flag
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY,
                                  record.data(), (DWORD)record.size()));
    PickTheme(CurrentPage(sheet), 0);
    PressOk(sheet);
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &record));
    EXPECT_EQ(0x0002, wt::Word(record, 8));
    EXPECT_EQ(0xFE01, wt::Word(record, 54));
    EXPECT_EQ(0x0004, wt::Word(record, 58));
    EXPECT_EQ(0x0040, wt::Word(record, 26));
    EXPECT_EQ(kGreen, wt::Dword(record, 64)) << "the theme's desktop colour";
}

// With the platform's task bar across the top, the sheet opens below it, fitted to the rest of
// the screen: on every page each control lies on the screen, and OK can be tapped.
TEST_F(ThemeAppletTest, WithTheTaskBarRunningEveryPageFitsBelowIt) {
    WriteSettings(0xFE00);
    WriteTheme(L"Green.thm");
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND barWindow = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_NE(nullptr, barWindow);
    RECT barRect, r;
    GetWindowRect(barWindow, &barRect);
    HWND sheet = Open();
    ASSERT_NE(nullptr, sheet);
    const RECT screen = {0, barRect.bottom, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN)};
    auto onScreen = [&](HWND w) {
        GetWindowRect(w, &r);
        return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
               r.bottom <= screen.bottom;
    };
    // The sheet is fitted once it is made.
    wt::WaitUntil([&] { return onScreen(sheet); });
    EXPECT_TRUE(onScreen(sheet)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    typedef BOOL(WINAPI * SipInfoProc)(UINT, UINT, PVOID, UINT);
    HMODULE ayg = LoadLibraryW(L"C:\\Windows\\aygshell.dll");
    SipInfoProc sipInfo = ayg ? (SipInfoProc)GetProcAddress(ayg, "SHSipInfo") : NULL;
    ASSERT_NE(nullptr, sipInfo);
    const wchar_t *shots[3] = {L"\\themes-bar-themes.bmp", L"\\themes-bar-fonts.bmp",
                               L"\\themes-bar-system.bmp"};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        SendMessageW(sheet, PSM_SETCURSEL, i, 0);
        HWND page = CurrentPage(sheet);
        ASSERT_NE(nullptr, page);
        // The input panel, raised by the System page, lowered as the user would to see the
        // whole page: the task bar, which moved the sheet up to the field meanwhile, puts it
        // back below itself.
        SIPINFO sip = {};
        sip.cbSize = sizeof(sip);
        sipInfo(SPI_SETSIPINFO, 0, &sip, 0);
        ASSERT_TRUE(wt::WaitUntil([&] { return onScreen(sheet); }))
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            if (IsWindowVisible(c))
                EXPECT_TRUE(onScreen(c)) << GetDlgCtrlID(c) << " at " << r.left << "," << r.top
                                         << " " << r.right << "," << r.bottom;
        RedrawWindow(sheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        wt::Screenshot(shots[i]);
    }
    HWND ok = GetDlgItem(sheet, IDOK);
    ASSERT_TRUE(onScreen(ok));
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(wt::WaitUntil([&] { return WindowFromPoint(at) == ok; }))
        << wt::ClassName(WindowFromPoint(at));
    wt::RealTap(at.x, at.y);
    // OK stores the pages and asks whether the shell is restarted.
    HWND restart = WaitShown(L"#32770", L"Restart Marlin?");
    ASSERT_NE(nullptr, restart);
    PostMessageW(restart, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(0u, host.Wait(15000));
    bar.Kill();
}

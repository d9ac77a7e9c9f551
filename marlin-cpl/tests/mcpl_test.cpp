// The shell-properties applet in a device: opened through the control-panel host, its pages
// driven through the sheet and their controls, the settings record, the StartUp shortcuts,
// the picture types and the notices to the shell and the tray-icon program read back.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "records.h"
#include "stubrecord.h"
#include "storagecard.h"
#include "paintnow.h"
#include "helprequest.h"
#include "nlsformat.h"
#include "../../platform/ceplatform/ceplatform.h"
#include "../../platform/aygshell/aygshell.h"
#include <commctrl.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace stubtest;

const wchar_t kHost[] = L"C:\\Windows\\CtlPnl.exe";
const wchar_t kVoltmindLink[] = L"C:\\Windows\\StartUp\\Voltmind.lnk";
const wchar_t kMarlinLink[] = L"C:\\Windows\\StartUp\\Marlin.lnk";

enum { kShortcuts, kImages, kTray, kStartup };

template <typename Pred> bool WaitFor(Pred pred, DWORD ms = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms;) {
        if (pred())
            return true;
        wt::Pump(50);
    }
    return pred();
}

// What the host shows, for a failure that found no sheet.
std::wstring HostWindows(const wt::Program &host) {
    std::wstring out = host.Running() ? L"host running;" : L"host ended;";
    for (HWND w : wt::TopLevelWindows()) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == host.pi.dwProcessId)
            out += L" [" + wt::ClassName(w) + L" \"" + wt::WindowText(w) + L"\"" +
                   (IsWindowVisible(w) ? L" shown]" : L" hidden]");
    }
    return out;
}

ShellSettings BaseSettings() {
    ShellSettings s = {};
    s.iconLeft = 21;
    s.iconTop = 2;
    s.iconSpacingX = 75;
    s.iconSpacingY = 80;
    s.flags = 0x0004;
    s.trayActions = 0x0082;
    return s;
}

void StoreSettings(const ShellSettings &s) {
    ASSERT_TRUE(
        wt::RegWriteBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", REG_BINARY, &s, sizeof(s)));
}

ShellSettings StoredSettings() {
    ShellSettings s = {};
    std::string bytes;
    if (wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &bytes) &&
        bytes.size() == sizeof(s))
        memcpy(&s, bytes.data(), sizeof(s));
    return s;
}

std::wstring ItemText(HWND window, int id) {
    wchar_t text[512] = L"";
    GetDlgItemTextW(window, id, text, 512);
    return text;
}

// Windows of the test itself that stand for the programs the applet tells: they count the
// commands they are sent.
struct Listener {
    HWND window = NULL;
    int reloads = 0;  // WM_COMMAND 43015
    int oldTasks = 0; // WM_COMMAND 46009
    static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
        Listener *self = (Listener *)GetWindowLongPtrW(w, GWLP_USERDATA);
        if (m == WM_COMMAND && self) {
            if (LOWORD(wp) == 43015)
                self->reloads++;
            if (LOWORD(wp) == 46009)
                self->oldTasks++;
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    }
    void Create(const wchar_t *cls, const wchar_t *title) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = cls;
        RegisterClassW(&wc);
        window = CreateWindowW(cls, title, WS_POPUP, 0, 0, 1, 1, NULL, NULL, wc.hInstance, NULL);
        SetWindowLongPtrW(window, GWLP_USERDATA, (LONG_PTR)this);
    }
    ~Listener() {
        if (window)
            DestroyWindow(window);
    }
};

class McplTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StoreSettings(BaseSettings());
        WriteStub(0, 0);
    }
    void TearDown() override {
        if (host.Running())
            host.Kill();
    }
    HWND Open(int page = -1) {
        EXPECT_TRUE(wt::Start(kHost, L"marlin.cpl", &host));
        sheet = NULL;
        WaitFor([&] {
            sheet = wt::FindProcessWindow(host.pi.dwProcessId, NULL, L"Marlin Properties");
            return sheet && IsWindowVisible(sheet);
        });
        EXPECT_NE(nullptr, sheet) << HostWindows(host);
        if (sheet && page >= 0)
            SendMessageW(sheet, PSM_SETCURSEL, page, 0);
        return sheet;
    }
    HWND Page() { return (HWND)SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0); }
    int PageIndex() {
        HWND tab = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
        return (int)SendMessageW(tab, TCM_GETCURSEL, 0, 0);
    }
    void Click(int id) { SendMessageW(GetDlgItem(Page(), id), BM_CLICK, 0, 0); }
    bool Checked(int id) { return IsDlgButtonChecked(Page(), id) == BST_CHECKED; }
    bool Active(int id) { return IsWindowEnabled(GetDlgItem(Page(), id)) != 0; }
    // Presses a button of the sheet and waits (handling the messages the applet sends to
    // this test's windows) until the host has ended.
    void Press(int button) {
        PostMessageW(sheet, PSM_PRESSBUTTON, button, 0);
        EXPECT_TRUE(WaitFor([&] { return !host.Running(); }, 15000));
    }
    // The desktop running on a record past its first run, once its list is shown.
    HWND StartDesktop(wt::Program *desktop) {
        ShellSettings s = BaseSettings();
        s.viewFlags = 0x0008; // no first-run colours
        s.viewerFlags = 0xFE00;
        StoreSettings(s);
        EXPECT_TRUE(wt::Start(L"C:\\Program Files\\Marlin\\Marlin.exe", L"", desktop));
        HWND main = wt::WaitForWindow(L"Mrl", L"Marlin");
        bool shown = main && WaitFor([&] {
                         HWND list = GetDlgItem(main, 2114);
                         return list && IsWindowVisible(list);
                     });
        return shown ? main : NULL;
    }
    void Shot(const wchar_t *name) {
        painttest::PaintNow(host.pi.dwProcessId);
        wt::Screenshot(std::wstring(L"C:\\") + name + L".bmp");
    }
    wt::Program host;
    HWND sheet = NULL;
};

} // namespace

TEST_F(McplTest, OpensOnTheLastPageAndKeepsOneSheet) {
    ShellSettings s = BaseSettings();
    s.lastPage = kImages;
    StoreSettings(s);
    ASSERT_NE(nullptr, Open());
    EXPECT_EQ(kImages, PageIndex());
    RECT r;
    GetWindowRect(sheet, &r);
    EXPECT_LE(r.right - r.left, 240);
    wt::Program second;
    ASSERT_TRUE(wt::Start(kHost, L"marlin.cpl", &second));
    EXPECT_EQ(0u, second.Wait(10000));
    EXPECT_TRUE(IsWindow(sheet));
    SendMessageW(sheet, PSM_SETCURSEL, kTray, 0);
    Press(PSBTN_OK);
    EXPECT_EQ(kTray, StoredSettings().lastPage);
}

TEST_F(McplTest, WithoutTheSettingsRecordTheAppletDoesNothing) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, kSuiteKey, 0, KEY_WRITE, &key));
    RegDeleteValueW(key, L"riRegInfo");
    RegCloseKey(key);
    ASSERT_TRUE(wt::Start(kHost, L"marlin.cpl", &host));
    EXPECT_EQ(0u, host.Wait(10000));
    std::string bytes;
    EXPECT_FALSE(wt::RegReadBytes(HKEY_CURRENT_USER, kSuiteKey, L"riRegInfo", &bytes));
}

// The icon layout typed in is stored with its limits; spacing 0 and 0 is free positioning,
// shown as 0 and 0 at the next opening.
TEST_F(McplTest, LayoutIsStoredWithItsLimits) {
    const struct {
        const wchar_t *left, *top, *x, *y;
        int16_t wantLeft, wantTop, wantX, wantY;
        bool free;
    } cases[] = {
        {L"10", L"2", L"75", L"80", 21, 2, 75, 80, false},
        {L"300", L"400", L"75", L"80", 187, 230, 75, 80, false},
        {L"40", L"5", L"0", L"50", 40, 5, 32, 50, false},
        {L"40", L"5", L"0", L"0", 40, 5, 75, 80, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.wantLeft << " " << c.free);
        StoreSettings(BaseSettings());
        ASSERT_NE(nullptr, Open(kShortcuts));
        SetDlgItemTextW(Page(), 2106, c.left);
        SetDlgItemTextW(Page(), 2107, c.top);
        SetDlgItemTextW(Page(), 2108, c.x);
        SetDlgItemTextW(Page(), 2109, c.y);
        Press(PSBTN_OK);
        ShellSettings s = StoredSettings();
        EXPECT_EQ(c.wantLeft, s.iconLeft);
        EXPECT_EQ(c.wantTop, s.iconTop);
        EXPECT_EQ(c.wantX, s.iconSpacingX);
        EXPECT_EQ(c.wantY, s.iconSpacingY);
        EXPECT_EQ(c.free, (s.viewFlags & 0x0010) != 0);
    }
    ASSERT_NE(nullptr, Open(kShortcuts));
    EXPECT_EQ(L"0", ItemText(Page(), 2108));
    EXPECT_EQ(L"0", ItemText(Page(), 2109));
    EXPECT_EQ(L"40", ItemText(Page(), 2106));
    EXPECT_EQ(L"asterisk", ItemText(Page(), 2245));
    Shot(L"mcpl-shortcuts");
    Press(PSBTN_CANCEL);
}

// The shortcut-tap sound is picked with the Browse dialog and shown by its name.
TEST_F(McplTest, TheSoundIsPickedWithBrowse) {
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\chime.wav", "RIFF"));
    ASSERT_NE(nullptr, Open(kShortcuts));
    PostMessageW(GetDlgItem(Page(), 1027), BM_CLICK, 0, 0);
    HWND browse = NULL;
    ASSERT_TRUE(WaitFor([&] {
        browse = wt::FindProcessWindow(host.pi.dwProcessId, NULL, L"Browse for Sounds");
        return browse && IsWindowVisible(browse);
    }));
    Shot(L"mcpl-browse");
    SetDlgItemTextW(browse, 2229, L"chime.wav");
    PostMessageW(browse, WM_COMMAND, MAKEWPARAM(1606, BN_CLICKED), 0);
    ASSERT_TRUE(wt::WaitWindowGone(browse));
    EXPECT_TRUE(WaitFor([&] { return ItemText(Page(), 2245) == L"chime"; }));
    std::wstring sound;
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szShortSound", &sound));
    EXPECT_EQ(L"\\chime.wav", sound);
    Press(PSBTN_CANCEL);
}

// "View Img" registers the picture types for the viewer when it is turned on, and only then.
TEST_F(McplTest, ViewImgRegistersThePictureTypesWhenTurnedOn) {
    ASSERT_NE(nullptr, Open(kImages));
    EXPECT_FALSE(Checked(1014));
    Shot(L"mcpl-images");
    Click(1014);
    Press(PSBTN_OK);
    EXPECT_TRUE(StoredSettings().flags & 0x0040);
    for (const wchar_t *type : {L".bmp", L".2bp", L".gif", L".jpg", L".jpeg", L".png"}) {
        std::wstring kind;
        EXPECT_TRUE(wt::RegReadString(HKEY_CLASSES_ROOT, type, L"", &kind)) << type;
        EXPECT_EQ(L"ImageFile", kind) << type;
    }
    std::wstring command;
    EXPECT_TRUE(
        wt::RegReadString(HKEY_CLASSES_ROOT, L"ImageFile\\Shell\\Open\\Command", L"", &command));
    EXPECT_EQ(L"\"\\Program Files\\Marlin\\Pictor.exe\" %1", command);
    // Already on: an Apply registers nothing again.
    ASSERT_TRUE(wt::RegDeleteTree(HKEY_CLASSES_ROOT, L".jpg"));
    ASSERT_NE(nullptr, Open(kImages));
    EXPECT_TRUE(Checked(1014));
    Press(PSBTN_OK);
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CLASSES_ROOT, L".jpg"));
}

// A translation of the suite: the built-in English strings from 1000 to 1767, with some
// replaced.
void WriteTranslation(const std::map<UINT, std::wstring> &replaced) {
    HMODULE nls = LoadLibraryW(L"C:\\Program Files\\Marlin\\wrennls.dll");
    ASSERT_NE(nullptr, nls);
    typedef int(WINAPI * InitProc)(void);
    typedef const WCHAR *(WINAPI * GetProc)(UINT);
    InitProc init = (InitProc)(void *)GetProcAddress(nls, "InitNLS");
    InitProc close = (InitProc)(void *)GetProcAddress(nls, "CloseNLS");
    GetProc get = (GetProc)(void *)GetProcAddress(nls, "GetNLS");
    ASSERT_TRUE(init && close && get);
    init();
    std::vector<std::wstring> strings;
    for (UINT n = 1000; n < 1768; n++) {
        auto r = replaced.find(n);
        strings.push_back(r != replaced.end() ? r->second : std::wstring(get(n)));
    }
    close();
    FreeLibrary(nls);
    size_t units = 0;
    for (const auto &t : strings)
        units += t.size();
    std::string table(NlsHeaderBytes((uint32_t)strings.size()) + 2 * units, '\0');
    NlsTableWriter w;
    NlsBeginTable(&w, (uint8_t *)&table[0], table.size(), (uint32_t)strings.size());
    for (const auto &t : strings)
        NlsAddString(&w, (const uint16_t *)t.data(), t.size());
    ASSERT_TRUE(NlsEndTable(&w));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Program Files\\Marlin\\Marlin.nls", table));
}

// A translated registry value name too long for the key list is not written past it: the
// applet goes on and stores the record.
TEST_F(McplTest, ALongTranslatedValueNameDoesNotOverrunTheKeyList) {
    WriteTranslation({{1486, std::wstring(600, L'D')}});
    ASSERT_NE(nullptr, Open(kImages));
    Click(1014);
    Press(PSBTN_OK);
    EXPECT_EQ(0u, host.Wait(1000));
    EXPECT_TRUE(StoredSettings().flags & 0x0040);
}

// The picture types' registration under translated key names: written under the names as
// they stand (never cut), or, when they do not fit, not at all: no type is pointed at a class
// without an open command.
TEST_F(McplTest, ThePictureTypesAreRegisteredWholeOrNotAtAll) {
    const std::wstring longShell = L"Befehlsschale-lang", tooLong(150, L'O');
    struct Case {
        UINT string;
        std::wstring text;
        std::wstring commandKey; // empty: nothing is written
    } cases[] = {
        {1487, longShell, L"ImageFile\\" + longShell + L"\\Open\\Command"},
        {1488, tooLong, L""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.string);
        wt::RegDeleteTree(HKEY_CLASSES_ROOT, L"ImageFile");
        for (const wchar_t *type : {L".bmp", L".2bp", L".gif", L".jpg", L".jpeg"})
            wt::RegDeleteTree(HKEY_CLASSES_ROOT, type);
        WriteTranslation({{c.string, c.text}});
        StoreSettings(BaseSettings()); // "View Img" off
        ASSERT_NE(nullptr, Open(kImages));
        Click(1014);
        Press(PSBTN_OK);
        std::wstring command, kind;
        bool written = !c.commandKey.empty();
        EXPECT_EQ(written, wt::RegReadString(HKEY_CLASSES_ROOT,
                                             c.commandKey.empty() ? L"ImageFile" : c.commandKey,
                                             L"", &command));
        EXPECT_EQ(written, wt::RegKeyExists(HKEY_CLASSES_ROOT, L"ImageFile"));
        EXPECT_EQ(written, wt::RegReadString(HKEY_CLASSES_ROOT, L".jpg", L"", &kind));
        if (written) {
            EXPECT_EQ(L"\"\\Program Files\\Marlin\\Pictor.exe\" %1", command);
            EXPECT_EQ(L"ImageFile", kind);
        }
    }
}

TEST_F(McplTest, ImagesPageShowsTheWallpaperAndSlideShow) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szWallPaper",
                                   L"\\My Documents\\sea.side.bmp"));
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szSlide", L"\\My Documents\\first.jpg"));
    ASSERT_NE(nullptr, Open(kImages));
    EXPECT_EQ(L"Show: sea", ItemText(Page(), 1008));
    EXPECT_EQ(L"Start with: first", ItemText(Page(), 1708));
    EXPECT_TRUE(Checked(1008));
    EXPECT_TRUE(Checked(1010));
    SetDlgItemTextW(Page(), 2255, L"7");
    Click(1009);
    Press(PSBTN_OK);
    ShellSettings s = StoredSettings();
    EXPECT_EQ(7, s.slidePause);
    EXPECT_TRUE(s.flags & 0x0020);
}

// Once the start-up page has been applied, every page has a Help button, and it opens the
// page's own help topic.
TEST_F(McplTest, OnceStartupWasAppliedEachPageHasItsHelp) {
    ASSERT_NE(nullptr, Open(kShortcuts));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet, IDHELP)));
    SendMessageW(sheet, PSM_SETCURSEL, kStartup, 0);
    Press(PSBTN_OK);
    ASSERT_TRUE(StoredSettings().viewerFlags & 0x0080);
    const struct {
        int page;
        const wchar_t *request;
    } cases[] = {{kShortcuts, L"Marlin.htm#Marlin70.htp"},
                 {kImages, L"Marlin.htm#Marlin71.htp"},
                 {kTray, L"Marlin.htm#Marlin73.htp"},
                 {kStartup, L"Marlin.htm#Marlin74.htp"}};
    ASSERT_NE(nullptr, Open(kShortcuts));
    HWND help = GetDlgItem(sheet, IDHELP);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(help) != 0; }));
    RECT helpBox, sheetBox;
    GetWindowRect(help, &helpBox);
    GetWindowRect(sheet, &sheetBox);
    EXPECT_GE(helpBox.left, sheetBox.left);
    EXPECT_LE(helpBox.right, sheetBox.right);
    Shot(L"mcpl-help");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        SendMessageW(sheet, PSM_SETCURSEL, c.page, 0);
        DWORD before = helptest::Requests();
        SendMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDHELP, BN_CLICKED), (LPARAM)help);
        EXPECT_EQ(c.request, helptest::RequestAfter(before, c.request));
    }
    Press(PSBTN_CANCEL);
}

// The tap actions: the older form shown as actions, a choice stored in the current form at
// OK, and left as stored at Cancel.
TEST_F(McplTest, TapActionsAreStoredAtOkAndKeptAtCancel) {
    for (int button : {PSBTN_CANCEL, PSBTN_OK}) {
        SCOPED_TRACE(button);
        StoreSettings(BaseSettings());
        ASSERT_NE(nullptr, Open(kTray));
        HWND taps = GetDlgItem(Page(), 2083), actions = GetDlgItem(Page(), 2084);
        EXPECT_EQ(L"Single Tap: Next Task", ItemText(Page(), 2083));
        EXPECT_EQ(8, SendMessageW(actions, CB_GETCOUNT, 0, 0));
        SendMessageW(taps, CB_SETCURSEL, 1, 0);
        SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(2083, CBN_SELCHANGE), (LPARAM)taps);
        SendMessageW(actions, CB_SETCURSEL, 6, 0);
        SendMessageW(Page(), WM_COMMAND, MAKEWPARAM(2084, CBN_SELCHANGE), (LPARAM)actions);
        EXPECT_EQ(L"Double Tap: Snippet", ItemText(Page(), 2083));
        if (button == PSBTN_OK)
            Shot(L"mcpl-tray");
        Press(button);
        EXPECT_EQ(button == PSBTN_OK ? 0x8061 : 0x0082, StoredSettings().trayActions);
    }
}

// The battery gauge needs the battery watch: without it the box is greyed and cleared.
TEST_F(McplTest, TheBatteryGaugeNeedsTheWatch) {
    ShellSettings s = BaseSettings();
    s.startFlags = 0x0018;
    StoreSettings(s);
    ASSERT_NE(nullptr, Open(kTray));
    EXPECT_FALSE(Checked(1087));
    EXPECT_FALSE(Active(1087));
    EXPECT_TRUE(Checked(1086));
    Press(PSBTN_OK);
    EXPECT_EQ(0x0010, StoredSettings().startFlags & 0x0018);
    WriteStub(0, STUB_FLAG_ENABLED);
    ASSERT_NE(nullptr, Open(kTray));
    EXPECT_TRUE(Active(1087));
    Press(PSBTN_CANCEL);
}

// With hibernate and the battery watch on, Enable and Minimized are checked and greyed;
// without hibernate, Minimized is cleared and greyed.
TEST_F(McplTest, HibernateWithTheWatchChecksAndGreysTheStartBoxes) {
    WriteStub(0, STUB_FLAG_ENABLED);
    ASSERT_NE(nullptr, Open(kStartup));
    EXPECT_FALSE(Checked(1016));
    EXPECT_FALSE(Active(1085));
    Click(1016);
    EXPECT_TRUE(Checked(1084));
    EXPECT_TRUE(Checked(1085));
    EXPECT_FALSE(Active(1084));
    EXPECT_FALSE(Active(1085));
    Shot(L"mcpl-startup");
    Click(1016);
    EXPECT_TRUE(Checked(1084));
    EXPECT_FALSE(Checked(1085));
    EXPECT_TRUE(Active(1084));
    EXPECT_FALSE(Active(1085));
    Press(PSBTN_CANCEL);
}

// The StartUp shortcuts written at Apply, byte for byte.
TEST_F(McplTest, StartupShortcutsByteForByte) {
    cardtest::StorageCard card;
    ASSERT_TRUE(card.Make());
    // The suite installed on the card: the host binds the applet's library from there.
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Storage Card\\Marlin", NULL));
    ASSERT_TRUE(CopyFileW(L"C:\\Program Files\\Marlin\\wrennls.dll",
                          L"C:\\Storage Card\\Marlin\\wrennls.dll", FALSE));
    const struct {
        const char *name;
        int hibernate, enable, watch;
        const wchar_t *installFolder;
        const char *marlin;   // null: no such file
        const char *voltmind; // null: no such file
    } cases[] = {
        {"plain", 0, 1, 0, L"\\Program Files\\Marlin\\",
         "34#\"\\Program Files\\Marlin\\Marlin.exe\"", nullptr},
        {"through the watch", 1, 1, 1, L"\\Program Files\\Marlin\\", nullptr,
         "23#\"\\Windows\\Voltmind.exe\""},
        {"none", 0, 0, 0, L"\\Program Files\\Marlin\\", nullptr, nullptr},
        {"on the card", 0, 1, 1, L"\\Storage Card\\Marlin\\",
         "23#\"\\Windows\\Cardwait.exe\" \\Storage Card\\Marlin\\Marlin.exe",
         "23#\"\\Windows\\Voltmind.exe\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(wt::WriteFileBytes(kMarlinLink, "old"));
        ASSERT_TRUE(wt::WriteFileBytes(kVoltmindLink, "23#\"\\Windows\\Voltmind.exe\""));
        ASSERT_TRUE(
            wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExePath", c.installFolder));
        ShellSettings s = BaseSettings();
        s.flags |= c.hibernate ? 0x0080 : 0;
        s.startFlags = c.enable ? 0x0002 : 0;
        StoreSettings(s);
        WriteStub(0, c.watch ? STUB_FLAG_ENABLED : 0);
        ASSERT_NE(nullptr, Open(kStartup));
        Press(PSBTN_OK);
        std::string bytes;
        EXPECT_EQ(c.marlin != nullptr, wt::ReadFileBytes(kMarlinLink, &bytes));
        if (c.marlin) {
            EXPECT_EQ(c.marlin, bytes);
        }
        EXPECT_EQ(c.voltmind != nullptr, wt::ReadFileBytes(kVoltmindLink, &bytes));
        if (c.voltmind) {
            EXPECT_EQ(c.voltmind, bytes);
        }
        EXPECT_TRUE(StoredSettings().viewerFlags & 0x0080);
    }
    std::wstring stored;
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kSuiteKey, L"szStorageCard", &stored));
    EXPECT_EQ(L"\\Storage Card", stored);
}

// A StartUp folder too long for the links' names: no file of a cut name is deleted (or
// written) in its place.
TEST_F(McplTest, AStartUpFolderTooLongForTheLinksLeavesItsFilesAlone) {
    const std::wstring outer = L"\\" + std::wstring(120, L'a');
    const std::wstring folder = outer + L"\\" + std::wstring(128, L'b');
    ASSERT_EQ(250u, folder.size());
    ASSERT_TRUE(CreateDirectoryW((L"C:" + outer).c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW((L"C:" + folder).c_str(), NULL));
    // What "\Voltmind.lnk" and "\Marlin.lnk" become when cut to the 259 characters of a path.
    const std::wstring cutWatch = L"C:" + folder + L"\\Voltmind";
    const std::wstring cutShell = L"C:" + folder + L"\\Marlin.l";
    ASSERT_TRUE(wt::WriteFileBytes(cutWatch, "kept"));
    ASSERT_TRUE(wt::WriteFileBytes(cutShell, "kept"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szStartUp", folder));
    ASSERT_NE(nullptr, Open(kStartup));
    Press(PSBTN_OK);
    EXPECT_TRUE(StoredSettings().viewerFlags & 0x0080);
    EXPECT_TRUE(wt::FileExists(cutWatch));
    EXPECT_TRUE(wt::FileExists(cutShell));
}

// Apply stores the record and tells the older task program, the shell and the tray-icon
// program; the close tells the shell and the tray-icon program once more.
TEST_F(McplTest, TheShellAndTrayglyphAreToldToReload) {
    Listener shell, tray, oldTasks;
    shell.Create(L"Mrl", L"Marlin");
    tray.Create(L"MrlTrayglyph", L"Wren Trayglyph");
    oldTasks.Create(L"WrenTask", L"");
    ASSERT_NE(nullptr, Open(kShortcuts));
    SetDlgItemTextW(Page(), 2106, L"60");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    ASSERT_TRUE(WaitFor([&] { return StoredSettings().iconLeft == 60; }));
    EXPECT_TRUE(WaitFor([&] { return oldTasks.oldTasks > 0; }));
    EXPECT_TRUE(WaitFor([&] { return shell.reloads == 1 && tray.reloads == 1; }));
    Press(PSBTN_CANCEL);
    EXPECT_TRUE(WaitFor([&] { return shell.reloads == 2 && tray.reloads == 2; }));
    EXPECT_EQ(0, oldTasks.reloads);
}

// The running desktop follows an Apply at once: when it ends while the sheet is still open,
// it writes back what the applet stored, not its own older copy.
TEST_F(McplTest, TheRunningDesktopFollowsAnApplyAtOnce) {
    wt::Program desktop;
    HWND main = StartDesktop(&desktop);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, Open(kShortcuts));
    SetDlgItemTextW(Page(), 2106, L"60");
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
    ASSERT_TRUE(WaitFor([&] { return StoredSettings().iconLeft == 60; }));
    // The sheet has finished its Apply once it answers again.
    DWORD_PTR answer;
    ASSERT_TRUE(SendMessageTimeoutW(sheet, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, desktop.Wait(10000));
    EXPECT_EQ(60, StoredSettings().iconLeft);
    Press(PSBTN_CANCEL);
}

// The running desktop reloads the record when the sheet closes: what the applet stored is
// what the desktop writes back when it ends, not its own older copy.
TEST_F(McplTest, TheRunningDesktopKeepsWhatTheAppletStored) {
    wt::Program desktop;
    HWND main = StartDesktop(&desktop);
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, Open(kShortcuts));
    SetDlgItemTextW(Page(), 2106, L"60");
    SetDlgItemTextW(Page(), 2108, L"100");
    Press(PSBTN_OK);
    EXPECT_EQ(60, StoredSettings().iconLeft);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, desktop.Wait(10000));
    ShellSettings after = StoredSettings();
    EXPECT_EQ(60, after.iconLeft);
    EXPECT_EQ(100, after.iconSpacingX);
}

// With hibernate on, an Apply on the tray page restarts the older stub program: its window
// is closed and the program started anew with "/b". A copy of the control-panel host stands
// in for the program here; it shows its own page naming what it was given.
TEST_F(McplTest, HibernateRestartsTheOlderStubProgram) {
    std::string stub;
    ASSERT_TRUE(wt::ReadFileBytes(kHost, &stub));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\WrenStub.exe", stub));
    for (bool hibernate : {false, true}) {
        SCOPED_TRACE(hibernate);
        ShellSettings s = BaseSettings();
        s.flags |= hibernate ? 0x0080 : 0;
        StoreSettings(s);
        Listener oldTasks;
        oldTasks.Create(L"WrenTask", L"");
        ASSERT_NE(nullptr, Open(kTray));
        Press(PSBTN_OK);
        EXPECT_EQ(!hibernate, IsWindow(oldTasks.window) != 0);
        // The page is shown once its set-up has put in the text read below.
        HWND started = NULL;
        bool shown = WaitFor(
            [&] {
                started = FindWindowW(L"Dialog", L"Control Panel");
                return started && IsWindowVisible(started);
            },
            hibernate ? 10000 : 0);
        EXPECT_EQ(hibernate, shown);
        if (started) {
            EXPECT_NE(std::wstring::npos, ItemText(started, 101).find(L"/b"))
                << ItemText(started, 101);
            PostMessageW(started, WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(wt::WaitWindowGone(started));
        }
    }
}

// The page's shown controls that overlap another (group boxes hold others and are left out).
std::wstring OverlappingControls(HWND page) {
    std::vector<std::pair<HWND, RECT>> shown;
    for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        if (IsWindowVisible(c) && GetWindowRect(c, &r) &&
            (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
            shown.push_back({c, r});
    }
    std::wstring out;
    RECT both;
    for (size_t a = 0; a < shown.size(); a++)
        for (size_t b = a + 1; b < shown.size(); b++)
            if (IntersectRect(&both, &shown[a].second, &shown[b].second))
                out += std::to_wstring(GetDlgCtrlID(shown[a].first)) + L"/" +
                       std::to_wstring(GetDlgCtrlID(shown[b].first)) + L" ";
    return out;
}

void LowerInputPanel() {
    typedef BOOL(WINAPI * SipInfoProc)(UINT, UINT, PVOID, UINT);
    HMODULE ayg = LoadLibraryW(L"C:\\Windows\\aygshell.dll");
    SipInfoProc sipInfo = ayg ? (SipInfoProc)GetProcAddress(ayg, "SHSipInfo") : NULL;
    SIPINFO sip = {};
    sip.cbSize = sizeof(sip);
    if (sipInfo)
        sipInfo(SPI_SETSIPINFO, 0, &sip, 0);
}

// With the platform's task bar across the top, the sheet opens below it and fits the rest of
// the screen, with the English page titles and with titles far too long for the tabs: on
// every page each control lies on the screen, none covers another, and OK can be tapped.
TEST_F(McplTest, WithTheTaskBarRunningEveryPageFitsBelowIt) {
    wt::Program bar;
    ASSERT_TRUE(wt::Start(L"C:\\Windows\\taskbar.exe", L"", &bar));
    HWND barWindow = wt::WaitForWindow(L"HHTaskBar", NULL);
    ASSERT_NE(nullptr, barWindow);
    RECT barRect, r;
    GetWindowRect(barWindow, &barRect);
    const RECT screen = {0, barRect.bottom, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN)};
    auto onScreen = [&](HWND w) {
        GetWindowRect(w, &r);
        return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right &&
               r.bottom <= screen.bottom;
    };
    const wchar_t *pageNames[] = {L"shortcuts", L"images", L"tray", L"startup"};
    for (bool longTitles : {false, true}) {
        SCOPED_TRACE(longTitles);
        if (longTitles)
            WriteTranslation({{1564, std::wstring(200, L'S')},
                              {1566, std::wstring(200, L'I')},
                              {1567, std::wstring(200, L'T')},
                              {1578, std::wstring(200, L'U')}});
        ASSERT_NE(nullptr, Open());
        EXPECT_TRUE(onScreen(sheet)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        for (int page = kShortcuts; page <= kStartup; page++) {
            SCOPED_TRACE(page);
            SendMessageW(sheet, PSM_SETCURSEL, page, 0);
            ASSERT_TRUE(WaitFor([&] { return PageIndex() == page && IsWindowVisible(Page()); }));
            // The page as laid out for the lowered input panel: a page that raises the panel
            // has the task bar move the sheet up to its field until the panel goes down.
            LowerInputPanel();
            ASSERT_TRUE(WaitFor([&] { return onScreen(sheet); }))
                << r.left << "," << r.top << " " << r.right << "," << r.bottom;
            for (HWND c = GetWindow(Page(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (IsWindowVisible(c))
                    EXPECT_TRUE(onScreen(c))
                        << GetDlgCtrlID(c) << " " << wt::WindowText(c) << " at " << r.left << ","
                        << r.top << " " << r.right << "," << r.bottom;
            EXPECT_EQ(L"", OverlappingControls(Page()));
            // The page painted, to look at the whole of it.
            RedrawWindow(sheet, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            Shot((std::wstring(L"mcpl-bar-") + (longTitles ? L"long-" : L"") + pageNames[page])
                     .c_str());
        }
        HWND ok = GetDlgItem(sheet, IDOK);
        ASSERT_TRUE(onScreen(ok));
        wt::RealTap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_EQ(0u, host.Wait(15000));
    }
    bar.Kill();
}

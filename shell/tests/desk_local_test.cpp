// The desktop's localization commands: a Localize.txt compiled into Marlin.nls changes the
// names the desktop shows, Kill Nls brings the English back, and the D key dumps the file.
#include "desk_fixture.h"
#include <algorithm>

using desk::Desktop;

// The text every string of a hostile translation holds: 1,000 characters full of
// conversions that read arguments nobody passed.
static const char kHostileUnit[] = "%s%s%nx";
static std::string HostileText() {
    std::string text;
    while (text.size() < 1000)
        text += kHostileUnit;
    return text.substr(0, 1000);
}

// A Localize.txt of the built-in table (read through the shared library) with one text
// replaced; number 0 replaces every text by the hostile one (lists stay lists).
static std::string LocalizeText(unsigned number, const char *replacement) {
    HMODULE nls = LoadLibraryW(wt::SuitePath(L"wrennls.dll").c_str());
    typedef int(WINAPI * Init)(void);
    typedef int(WINAPI * Copy)(WCHAR *, UINT);
    Init init = (Init)GetProcAddress(nls, "InitNLS");
    Copy copy = (Copy)GetProcAddress(nls, "CopyNLS");
    if (!init || !copy)
        return "";
    init();
    std::string text;
    static WCHAR buf[4096];
    for (unsigned n = 1000; n <= 1735; n++) {
        buf[0] = buf[1] = 0;
        copy(buf, n);
        size_t len = 0;
        while (buf[len] || buf[len + 1])
            len++;
        std::string line = std::to_string(n) + " \"";
        if (n == number) {
            line += replacement;
        } else if (number == 0) {
            line += HostileText();
            if (std::find(buf, buf + len, 0) != buf + len)
                line += "\\0";
        } else {
            for (size_t i = 0; i < len; i++) {
                WCHAR c = buf[i];
                if (c == 0)
                    line += "\\0";
                else if (c == '"')
                    line += "\\\"";
                else if (c == '\\')
                    line += "\\\\";
                else if (c == '\r')
                    line += "\\r";
                else if (c == '\n')
                    line += "\\n";
                else
                    line += c < 128 ? (char)c : '?';
            }
        }
        text += line + "\"\r\n";
    }
    FreeLibrary(nls);
    return text;
}

TEST(DeskLocal, ACompiledTranslationRenamesAndKillNlsBringsEnglishBack) {
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), LocalizeText(1362, "Bin")));
    Desktop d;
    ASSERT_TRUE(d.Start());
    PostMessageW(d.main, WM_COMMAND, 1472, 0);
    HWND box = NULL;
    for (int i = 0; i < 100 && !box; i++, wt::Pump(50))
        box = desk::FindMessageBox(L"Complete");
    ASSERT_TRUE(box != NULL);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(box));
    d.Settle();
    EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Bin|Clock", desk::Labels(d));

    PostMessageW(d.list, WM_KEYDOWN, 'D', 0);
    d.Settle(); // the dump is written while the key is handled
    std::string dump;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Data.txt", &dump));
    EXPECT_EQ("0x04, 0x00, 0x00, 0x00, ", dump.substr(0, 24));
    EXPECT_EQ("\r\n\t", dump.substr(16 * 6, 3));

    d.Command(1583);
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
}

// A visible dialog or message box of a process that is not one of those given.
static HWND WaitProcessDialog(DWORD pid, std::initializer_list<HWND> known, DWORD ms = 10000) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < ms; wt::Pump(20)) {
        for (HWND w : wt::TopLevelWindows()) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w) && wt::ClassName(w) == L"#32770" &&
                std::find(known.begin(), known.end(), w) == known.end())
                return w;
        }
    }
    return NULL;
}

// Answers a message box or dialog with OK and waits until it is gone.
static bool Dismiss(HWND box) {
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return wt::WaitWindowGone(box);
}

// The screen capture of the shared library, run in this process on the translation in place.
// The library stays loaded: the capture's sound may still be playing from it.
static int CaptureWithTheLibrary() {
    static HMODULE nls = LoadLibraryW(wt::SuitePath(L"wrennls.dll").c_str());
    typedef int(WINAPI * Plain)(void);
    typedef int(WINAPI * ColorMode)(DWORD *, BYTE *, BYTE *, BYTE *);
    Plain init = (Plain)GetProcAddress(nls, "InitNLS");
    Plain close = (Plain)GetProcAddress(nls, "CloseNLS");
    Plain capture = (Plain)GetProcAddress(nls, "CaptureScreen");
    ColorMode mode = (ColorMode)GetProcAddress(nls, "GetColorModeD");
    if (!init || !close || !capture || !mode)
        return -1;
    init();
    DWORD size[2];
    BYTE colour, v211, v3;
    mode(size, &colour, &v211, &v3);
    int written = capture();
    close();
    return written;
}

// A translation whose every text is 1,000 characters of "%s%s%n": the desktop's About, a
// screen capture, Hivewright's Export and the localization commands all run on it without
// harm, showing the texts as they stand, and Kill Nls brings the English back.
TEST(DeskLocal, AHostileTranslationBreaksNothing) {
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Localize.txt"), LocalizeText(0, "")));
    Desktop d;
    ASSERT_TRUE(d.Start());
    DWORD pid = d.program.pi.dwProcessId;
    d.Command(1472);
    HWND box = WaitProcessDialog(pid, {});
    ASSERT_TRUE(box != NULL);
    EXPECT_EQ(0u, desk::MessageText(box).find(L"%s%s%nx%s%s%nx")); // the new table in place
    ASSERT_TRUE(Dismiss(box));
    ASSERT_TRUE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));

    // About: the version goes into the first "%s"; the rest stands as it is, cut to the line.
    std::wstring hostile;
    for (char c : HostileText())
        hostile += (wchar_t)c;
    std::wstring version = L"4.93.06 of 5-14-2001" + hostile.substr(2);
    d.Command(1169);
    HWND about = WaitProcessDialog(pid, {});
    ASSERT_TRUE(about != NULL);
    EXPECT_EQ(version.substr(0, 191), wt::WindowText(GetDlgItem(about, 1020)));
    ASSERT_TRUE(wt::Screenshot(L"C:\\hostile-about.bmp"));
    ASSERT_TRUE(Dismiss(about));

    // A capture takes the file name as it stands (no number is asked for), once.
    std::wstring name = hostile.substr(0, 63);
    EXPECT_EQ(1, CaptureWithTheLibrary());
    EXPECT_TRUE(wt::FileExists(name));
    EXPECT_EQ(0, CaptureWithTheLibrary());

    // Hivewright: the folder "Reg" by that name does not fit a path, and Export says so.
    wt::Program hive;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Hivewright.exe"), L"", &hive));
    HWND main = WaitProcessDialog(hive.pi.dwProcessId, {});
    ASSERT_TRUE(main != NULL);
    PostMessageW(main, WM_COMMAND, MAKEWPARAM(1592, BN_CLICKED), (LPARAM)GetDlgItem(main, 1592));
    HWND files = WaitProcessDialog(hive.pi.dwProcessId, {main});
    ASSERT_TRUE(files != NULL);
    SetWindowTextW(GetDlgItem(files, 2207), L"saved");
    PostMessageW(files, WM_COMMAND, MAKEWPARAM(1606, BN_CLICKED), (LPARAM)GetDlgItem(files, 1606));
    ASSERT_TRUE(wt::WaitWindowGone(files));
    HWND refusal = WaitProcessDialog(hive.pi.dwProcessId, {main});
    ASSERT_TRUE(refusal != NULL);
    EXPECT_EQ(0u, desk::MessageText(refusal).find(L"savedsaved%nxsavedsaved%nx"));
    ASSERT_TRUE(Dismiss(refusal));
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, hive.Wait(10000));

    // Every localization command, with the hostile texts in place, then back to English.
    for (UINT command : {1472u, 1469u, 1470u, 1471u}) {
        d.Command(command);
        box = WaitProcessDialog(pid, {});
        ASSERT_TRUE(box != NULL) << command;
        EXPECT_FALSE(desk::MessageText(box).empty()) << command;
        ASSERT_TRUE(Dismiss(box)) << command;
    }
    d.Command(1583);
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.nls")));
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    EXPECT_TRUE(d.program.Running());
}

// Start-up and shut-down of the desktop in a fresh device: one instance, the installation
// folders, the settings it keeps, the saved folder, and the messages of the other programs.
#include "desk_fixture.h"

using desk::Desktop;

TEST(DeskStart, FreshDeviceShowsTheDefaultButtons) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d));
    EXPECT_TRUE(IsWindowVisible(d.main));
    EXPECT_TRUE(d.tool != NULL);
    RECT r;
    GetWindowRect(d.main, &r);
    EXPECT_EQ(0, r.left);
    EXPECT_EQ(0, r.top);
    EXPECT_EQ(240, r.right);
    EXPECT_EQ(320, r.bottom);
    EXPECT_EQ(0u, d.Close());
}

TEST(DeskStart, SecondStartBringsTheFirstForwardAndEnds) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // Another task must hold the foreground first. Otherwise the desktop would already be in
    // front, and the last checks would pass even if the second start did nothing.
    HWND other = desk::MakeOtherTask();
    SetForegroundWindow(other);
    for (int i = 0; i < 100 && GetForegroundWindow() != other; i++)
        wt::Pump(20);
    ASSERT_EQ(other, GetForegroundWindow());
    // The second instance is a bare program and not a Desktop, because it is expected to show no
    // window of its own and to end with exit code 0.
    wt::Program second;
    ASSERT_TRUE(wt::Start(desk::kMarlin, L"", &second));
    EXPECT_EQ(0u, second.Wait());
    for (int i = 0; i < 100 && GetForegroundWindow() != d.main; i++)
        wt::Pump(20);
    EXPECT_EQ(d.main, GetForegroundWindow());
    EXPECT_TRUE(d.program.Running());
    EXPECT_EQ(d.main, FindWindowW(L"Mrl", L"Marlin"));
    DestroyWindow(other);
}

TEST(DeskStart, FreshStartMakesTheFoldersEmptiesTmpAndStoresTheExePath) {
    // CreateDirectoryW makes only the last level and fails on a folder that exists, so this step
    // needs the Marlin folder to be there and Tmp to be absent.
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Program Files\\Marlin\\Tmp", NULL));
    ASSERT_TRUE(CreateDirectoryW(L"C:\\Program Files\\Marlin\\Tmp\\sub", NULL));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Program Files\\Marlin\\Tmp\\a.txt", "a"));
    // The file one level down shows that emptying Tmp reaches into its subfolders.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Program Files\\Marlin\\Tmp\\sub\\b.txt", "b"));
    // A wrong path is stored beforehand, so the later check proves that the start overwrites an
    // existing value and does not merely fill in a missing one.
    wt::RegWriteString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szExePath", L"\\Elsewhere\\");
    Desktop d;
    ASSERT_TRUE(d.Start());
    for (const wchar_t *folder : {L"Reg", L"Tmp", L"Themes", L"Icons"}) {
        DWORD a = GetFileAttributesW((wt::SuiteDir() + folder).c_str());
        // INVALID_FILE_ATTRIBUTES has all its bits set, so the directory bit alone would also pass
        // for a missing folder. Both conditions are needed.
        EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << folder;
    }
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Tmp\\a.txt")));
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Tmp\\sub\\b.txt")));
    std::wstring exePath;
    ASSERT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szExePath", &exePath));
    EXPECT_EQ(L"\\Program Files\\Marlin\\", exePath);
    std::wstring docs;
    // Only the presence of this value is checked, not its text.
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, desk::kSuiteKey, L"szMyDocuments", &docs));
    EXPECT_EQ(0u, d.Close());
}

// The cleanup of "Tmp" deletes only what lies in it: a link there to a folder elsewhere is
// not entered, and a link to a file goes as a link, the file staying where it is.
TEST(DeskStart, TheTmpCleanupDeletesNothingOutsideTmp) {
    const std::wstring tmp = L"C:\\Program Files\\Marlin\\Tmp";
    ASSERT_TRUE(CreateDirectoryW(tmp.c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW((tmp + L"\\sub").c_str(), NULL));
    ASSERT_TRUE(wt::WriteFileBytes(tmp + L"\\sub\\b.txt", "b"));
    ASSERT_TRUE(CreateDirectoryW(L"C:\\My Documents", NULL) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\letter.txt", "mine"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\single.txt", "mine too"));
    ASSERT_TRUE(wt::MakeHostLink(tmp + L"\\docs", L"C:\\My Documents"));
    ASSERT_TRUE(wt::MakeHostLink(tmp + L"\\sub\\loop", L".."));
    ASSERT_TRUE(wt::MakeHostLink(tmp + L"\\single.txt", L"C:\\My Documents\\single.txt"));
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_FALSE(wt::FileExists(tmp + L"\\sub\\b.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\My Documents\\letter.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\My Documents\\single.txt"));
    EXPECT_EQ(0u, d.Close());
}

TEST(DeskStart, TheOpenSubFolderReopensAfterARestart) {
    // Declared outside the block so that it outlives the first desktop, which goes out of scope
    // before the second one starts.
    std::wstring folderLabels;
    {
        Desktop d;
        ASSERT_TRUE(d.Start());
        int cpl = d.Find(L"Control Panel");
        ASSERT_GE(cpl, 0);
        d.TapItem(cpl);
        for (int i = 0; i < 100 && d.Find(L"Parent") < 0; i++)
            wt::Pump(50);
        folderLabels = desk::Labels(d);
        // The root's items must be gone, which shows that the folder replaced the list and was not
        // added to it.
        ASSERT_EQ(std::wstring::npos, folderLabels.find(L"Tasks|Explorer")) << folderLabels;
        ASSERT_NE(std::wstring::npos, folderLabels.find(L"Parent")) << folderLabels;
        EXPECT_EQ(0u, d.Close());
    }
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    // The double word at byte 28 is the offset of the saved folder, the same field that the next
    // test fills with bad values.
    EXPECT_GT(wt::Dword(s.bytes, 28), 12u);
    Desktop again;
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(folderLabels, desk::Labels(again));
}

TEST(DeskStart, ABadSavedFolderOffsetFallsBackToTheRoot) {
    for (unsigned long bad : {0x7FFFul, 13ul, 0x10000000ul}) {
        // The settings are stored by 16-bit words, so the 32-bit offset is split, low word at 28
        // and high word at 30. 0x10000000 becomes 0 and 0x1000, while 0x7FFF becomes 0x7FFF and 0.
        desk::StoreSettings(
            {{28, (unsigned short)(bad & 0xFFFF)}, {30, (unsigned short)(bad >> 16)}});
        Desktop d;
        ASSERT_TRUE(d.Start());
        EXPECT_EQ(L"Tasks|Explorer|Control Panel|Recycle|Clock", desk::Labels(d)) << bad;
        EXPECT_EQ(0u, d.Close());
    }
}

TEST(DeskStart, ChangedSettingsAreUsedAfterMessage43015) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_EQ(96, d.Position(1).x);
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    s.SetWord(4, 100);
    // The file changes while the desktop is running, so the desktop learns of it only through the
    // message. That has to come before the refill, which places the items anew: item 1 then moves
    // from x 96 to 121.
    s.Write();
    PostMessageW(d.main, WM_COMMAND, 43015, 0);
    d.Command(1151); // a new Clock item refills the desktop
    // The five default items and the new Clock make six.
    ASSERT_TRUE(d.WaitForItems(6));
    EXPECT_EQ(121, d.Position(1).x);
    EXPECT_EQ(0u, d.Close());
    // Read again after the close, because a desktop that still held its old settings could write
    // them back over the 100.
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(100, s.Word(4));
}

TEST(DeskStart, Message43014SendsTheDesktopBehindTheOtherTasks) {
    HWND other = desk::MakeOtherTask();
    Desktop d;
    ASSERT_TRUE(d.Start());
    SetForegroundWindow(d.main);
    // A lower number from ZOrderOf means nearer to the front.
    for (int i = 0; i < 100 && desk::ZOrderOf(d.main) > desk::ZOrderOf(other); i++)
        wt::Pump(20);
    // The desktop must really be in front before the command is given, or the wait below would end
    // at once and prove nothing.
    ASSERT_LT(desk::ZOrderOf(d.main), desk::ZOrderOf(other));
    d.Command(43014);
    for (int i = 0; i < 100 && desk::ZOrderOf(d.main) < desk::ZOrderOf(other); i++)
        wt::Pump(20);
    EXPECT_TRUE(d.program.Running());
    EXPECT_GT(desk::ZOrderOf(d.main), desk::ZOrderOf(other));
    DestroyWindow(other);
}

TEST(DeskStart, Message43014HibernatesWhenHibernateIsSet) {
    // Bit 0x80 of the word at 8 turns the same message from sending the desktop back into ending
    // it.
    desk::StoreSettings({{8, 4 | 0x80}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    PostMessageW(d.main, WM_COMMAND, 43014, 0);
    EXPECT_EQ(0u, d.program.Wait());
    // The settings are read only after the program has ended, here and after the second run, so
    // both checks see what that run left behind.
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(0x8000, s.Word(8) & 0x8000); // the desktop closed itself
    Desktop again;
    ASSERT_TRUE(again.Start());
    again.Command(1154); // Exit clears the mark
    EXPECT_EQ(0u, again.program.Wait());
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(0, s.Word(8) & 0x8000);
}

static const wchar_t kGwe[] = L"SYSTEM\\GWE";

// A failed assertion returns from this helper only. The calling test records the failure but runs
// on.
static void MakeDesktopBlack() {
    int element = COLOR_BACKGROUND;
    COLORREF black = 0;
    ASSERT_TRUE(SetSysColors(1, &element, &black));
    wt::Pump(100);
}

// On a black desktop the first run gives the desktop and the suite their colours: "SysColor"
// gets the desktop entry when all 27 colours were read, and is left alone otherwise; the
// settings can skip the step.
TEST(DeskStart, FirstRunColours) {
    // 27 colours of 4 bytes each make 108 bytes.
    std::string full(108, '\0');
    full[8] = 0x11; // entry 2 keeps its value
    std::string written = full;
    // COLOR_BACKGROUND is entry 1, so it takes bytes 4 to 7. The bytes 00 80 80 00 read as the
    // COLORREF 0x808000, the value also expected in the settings at 64.
    written[4] = (char)0x00, written[5] = (char)0x80, written[6] = (char)0x80;
    // 100 bytes hold only 25 colours, two short of the full set. The filler differs from the new
    // colour, so a stray write would show.
    const std::string shortOne(100, '\x22');
    struct Case {
        const char *what;
        std::string colours;
        unsigned short flags58;
        std::string stored;    // "SysColor" afterwards
        unsigned long desktop; // the settings colour at 64 afterwards, or 0: not looked at
    } cases[] = {
        {"27 colours", full, 0, written, 0x808000},
        {"a short SysColor", shortOne, 0, shortOne, 0x808000},
        {"skipped by the settings", full, 0x0008, full, 0},
    };
    for (const Case &c : cases) {
        // The desktop is blackened anew for each case, since the run before may have given it a
        // colour.
        MakeDesktopBlack();
        wt::RegWriteBytes(HKEY_LOCAL_MACHINE, kGwe, L"SysColor", REG_BINARY, c.colours.data(),
                          (DWORD)c.colours.size());
        // 0x1234 at 68 is a marker: a run that sets the colours clears it to 0, and a skipped run
        // leaves it alone.
        desk::StoreSettings({{58, c.flags58}, {68, 0x1234}});
        Desktop d;
        ASSERT_TRUE(d.Start()) << c.what;
        std::string stored;
        ASSERT_TRUE(wt::RegReadBytes(HKEY_LOCAL_MACHINE, kGwe, L"SysColor", &stored));
        EXPECT_TRUE(c.stored == stored) << c.what;
        desk::Settings s;
        ASSERT_TRUE(s.Read());
        if (c.desktop) {
            EXPECT_EQ(c.desktop, wt::Dword(s.bytes, 64)) << c.what;
            EXPECT_EQ(0u, wt::Dword(s.bytes, 68)) << c.what;
        } else {
            EXPECT_EQ(0x1234u, wt::Dword(s.bytes, 68)) << c.what;
        }
        EXPECT_EQ(0u, d.Close()) << c.what;
    }
}

TEST(DeskStart, WithTipsOnATipFromTheArchiveIsShownAtStart) {
    desk::StoreSettings({{8, 4 | 2}});
    Desktop d;
    ASSERT_TRUE(d.Start());
    HWND box = NULL;
    for (int i = 0; i < 100 && !box; i++, wt::Pump(50))
        box = desk::FindMessageBox(L"Didja Know?");
    ASSERT_TRUE(box != NULL);
    d.messageText = desk::MessageText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    std::string tips = desk::ArchiveMember(L"Proverbs.txt");
    ASSERT_GT(tips.size(), 1000u);
    ASSERT_GT(d.messageText.size(), 20u);
    // Narrowing character by character is enough only for text whose characters fit in one byte
    // each.
    std::string narrow(d.messageText.begin(), d.messageText.end());
    // The zero bytes on both sides demand a whole entry of the archive text, so a cut-off tip
    // fails. They are added as characters, because a "\0" literal would count as an empty string
    // and add nothing.
    EXPECT_NE(std::string::npos, tips.find('\0' + narrow + '\0')) << narrow;
}

TEST(DeskStart, ShowTipsTogglesTheSettingAtOnce) {
    Desktop d;
    ASSERT_TRUE(d.Start());
    // One toggle has to leave bit 2 set, so the test relies on tips being off on a fresh device.
    d.Command(1165);
    EXPECT_EQ(0u, d.Close());
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(2, s.Word(8) & 2);
}

// A program that is not the older stub program, standing in a stub record.
TEST(DeskStart, UninstallRemovesTheSuiteButEndsOnlyTheOlderStubProgram) {
    wt::Program other;
    ASSERT_TRUE(wt::Start(L"C:\\windows\\system32\\notepad.exe", L"", &other));
    std::string stub(104, '\0');
    DWORD pid = other.pi.dwProcessId;
    memcpy(&stub[32], &pid, 4);
    wt::RegWriteBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"siStubInfo", REG_BINARY, stub.data(),
                      104);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\StartUp\\Marlin.lnk", "23#\"\\x\""));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\WrenStub.exe", "stub"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\windows\\WrenBar.dll", "bar"));
    Desktop d;
    ASSERT_TRUE(d.Start());
    ASSERT_TRUE(wt::FileExists(wt::SuitePath(L"Marlin.btn")));
    // The tray launcher the desktop starts reads the settings through the library, which makes
    // their key when it is missing: it is up before the key goes.
    ASSERT_TRUE(wt::WaitForWindow(L"MrlTrayglyph", L"Wren Trayglyph", 30000));
    PostMessageW(d.main, WM_COMMAND, 1153, 0);
    // The question "Nuke Marlin? (!)" is answered Yes when the library asks it.
    DWORD start = GetTickCount();
    while (d.program.Running() && GetTickCount() - start < 8000) {
        if (HWND box = FindWindowW(L"#32770", L"Nuke Marlin? (!)"))
            PostMessageW(box, WM_COMMAND, IDYES, 0);
        wt::Pump(100);
    }
    EXPECT_EQ(0u, d.program.Wait());
    EXPECT_TRUE(other.Running());
    EXPECT_FALSE(wt::FileExists(wt::SuitePath(L"Marlin.btn")));
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\StartUp\\Marlin.lnk"));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, desk::kSuiteKey));
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\WrenStub.exe"));
    EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"WrenStub.exe")));
    EXPECT_FALSE(wt::FileExists(L"C:\\windows\\WrenBar.dll"));
    EXPECT_TRUE(wt::FileExists(wt::SuitePath(L"WrenBar.dll")));
    other.Kill();
}

// The launching tests' probe program stands in for the programs the desktop starts.
static void PutProbe(const std::wstring &as) {
    ASSERT_TRUE(CopyFileW(L"C:\\windows\\launchprobe.exe", as.c_str(), FALSE)) << as;
}

// Waits about two seconds at most and returns the first record it can read. Entries added later
// are missed, so RecordHolds is the one to use when waiting for a certain text.
static std::string ProbeRecord() {
    std::string r;
    for (int i = 0; i < 40 && !wt::ReadFileBytes(L"C:\\launchprobe.txt", &r); i++)
        wt::Pump(50);
    return r;
}

// Whether the probe's record holds the text within ms.
static bool RecordHolds(const char *text, DWORD ms) {
    // The file is read afresh on each pass, as the started programs may still be adding to it. The
    // time is checked after the read, so even a wait of 0 looks once.
    for (DWORD start = GetTickCount();; wt::Pump(50)) {
        std::string r;
        if (wt::ReadFileBytes(L"C:\\launchprobe.txt", &r) && r.find(text) != std::string::npos)
            return true;
        if (GetTickCount() - start > ms)
            return false;
    }
}

// The battery watch is started early in the start-up, the tray launcher at its end: once the
// launcher is in the record, the watch is there too when it was asked for; when it was not,
// it does not come within the next seconds either.
TEST(DeskStart, StartsTheBatteryWatchOnlyWhenTheStubRecordAsks) {
    PutProbe(L"C:\\windows\\Voltmind.exe");
    PutProbe(wt::SuitePath(L"Trayglyph.exe"));
    for (bool enabled : {false, true}) {
        // Without this the second round would find the tray launcher's entry from the first and
        // stop waiting too early.
        DeleteFileW(L"C:\\launchprobe.txt");
        std::string stub(104, '\0');
        // Byte 28 of the stub record is the switch for the battery watch.
        stub[28] = enabled ? 1 : 0;
        wt::RegWriteBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"siStubInfo", REG_BINARY,
                          stub.data(), 104);
        Desktop d;
        ASSERT_TRUE(d.Start());
        EXPECT_TRUE(RecordHolds("Trayglyph.exe", 10000));
        // An expected entry ends the wait as soon as it appears, while an unwanted one costs the
        // full 2 seconds, hence the shorter limit.
        EXPECT_EQ(enabled, RecordHolds("Voltmind.exe", enabled ? 10000 : 2000)) << ProbeRecord();
        EXPECT_EQ(0u, d.Close());
    }
}

TEST(DeskStart, StartsTheTrayLauncherAndRunsSysInfoThroughTheControlPanel) {
    PutProbe(wt::SuitePath(L"Trayglyph.exe"));
    PutProbe(L"C:\\windows\\CtlPnl.exe");
    Desktop d;
    ASSERT_TRUE(d.Start());
    EXPECT_TRUE(RecordHolds("Trayglyph.exe", 10000));
    // The entries of the start are removed, so the record that ProbeRecord waits for can come only
    // from something started afterwards.
    DeleteFileW(L"C:\\launchprobe.txt");
    d.Command(1164);
    std::string r = ProbeRecord();
    EXPECT_NE(std::string::npos, r.find("CtlPnl.exe")) << r;
    EXPECT_NE(std::string::npos, r.find("|wrensi.cpl")) << r;
}

// A button file that cannot be opened (here: held by another program) is reported, and
// closing the desktop keeps the saved folder and the file as they were.
TEST(DeskStart, AButtonFileThatCannotBeOpenedIsReportedAndTheSavedFolderKept) {
    const std::wstring file = wt::SuitePath(L"Marlin.btn");
    desk::AddFolder(L"Sub", L"");
    std::string before;
    ASSERT_TRUE(wt::ReadFileBytes(file, &before));
    desk::StoreSettings({{28, 0x0123}, {30, 0}});
    // Share mode 0 makes every other attempt to open the file fail for as long as this handle is
    // open.
    HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_TRUE(holder != INVALID_HANDLE_VALUE);
    // Started as a bare program, because the error box has to be answered before the main window
    // is waited for.
    wt::Program p;
    ASSERT_TRUE(wt::Start(desk::kMarlin, L"", &p));
    HWND box = NULL;
    for (int i = 0; i < 200 && !box; i++, wt::Pump(50))
        box = desk::FindMessageBox(L"I'm Sorry.");
    ASSERT_TRUE(box != NULL);
    EXPECT_NE(std::wstring::npos, desk::MessageText(box).find(L"Marlin.btn"));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND main = wt::WaitForWindow(L"Mrl", L"Marlin");
    ASSERT_TRUE(main != NULL);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, p.Wait());
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    // Closing must not replace the saved offset with that of whatever the desktop showed without
    // its button file.
    EXPECT_EQ(0x0123u, wt::Dword(s.bytes, 28));
    // Released only after the desktop has ended, so the file was locked for its whole run, but
    // before the read below, which the lock would refuse as well.
    CloseHandle(holder);
    std::string after;
    ASSERT_TRUE(wt::ReadFileBytes(file, &after));
    EXPECT_TRUE(before == after);
}

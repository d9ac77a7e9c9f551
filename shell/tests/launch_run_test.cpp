// Running desktop items in a device: program buttons with their arguments, documents through
// their associations, pictures with and without the picture setting, control-panel entries
// through the host, folders and missing programs through Explorer, the suite's programs by
// kind, the hibernate rule, reset.exe and the shortcut sound.
#include "launch_fixture.h"
#include "cplprobe.h"
#include <commctrl.h>
#include <set>

namespace {

const wchar_t kSuite[] = L"C:\\Program Files\\Marlin\\";

// Registers ext (".wrd") as a file type opened by launchprobe.exe.
void AssociateWithProbe(const std::wstring &ext, const std::wstring &type) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, ext, L"", type));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, type + L"\\shell\\open\\command", L"",
                                   L"\"C:\\Windows\\launchprobe.exe\" \"%1\""));
}

bool EndsWith(const std::wstring &s, const std::wstring &tail) {
    return s.size() >= tail.size() &&
           _wcsicmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

} // namespace

TEST_F(LaunchTest, ProgramButtonStartsWithTheStoredArguments) {
    CreateDirectoryW(L"C:\\My Documents\\Tools", NULL);
    InstallProbe(L"C:\\My Documents\\Tools\\app.exe");
    EXPECT_EQ(1, Run(L"\\My Documents\\Tools\\app.exe", L"-x \"two words\" last"));
    std::vector<ProbeStart> starts = WaitStarts(1);
    ASSERT_EQ(1u, starts.size());
    EXPECT_TRUE(EndsWith(starts[0].module, L"\\My Documents\\Tools\\app.exe"));
    EXPECT_EQ(L"-x \"two words\" last", starts[0].argsText);
    std::vector<std::wstring> args = {L"-x", L"two words", L"last"};
    EXPECT_EQ(args, starts[0].args);
    EXPECT_EQ(0, ClosesReceived()); // hibernate is off
    EXPECT_EQ(0, settings.flags & LAUNCH_FLAG_CLOSED);
}

TEST_F(LaunchTest, DocumentsOpenThroughTheirAssociation) {
    AssociateWithProbe(L".wrd", L"wrdfile");
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\letter.wrd", "text"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\memo.wrd", "text"));
    // A button whose application is the document itself, and one whose application is gone.
    EXPECT_EQ(1, Run(L"\\My Documents\\letter.wrd", L""));
    WaitStarts(1);
    EXPECT_EQ(1, Run(L"\\Program Files\\Gone\\writer.exe", L"\\My Documents\\memo.wrd"));
    std::vector<ProbeStart> starts = WaitStarts(2);
    ASSERT_EQ(2u, starts.size());
    ASSERT_EQ(1u, starts[0].args.size());
    EXPECT_TRUE(EndsWith(starts[0].args[0], L"\\My Documents\\letter.wrd"));
    ASSERT_EQ(1u, starts[1].args.size());
    EXPECT_TRUE(EndsWith(starts[1].args[0], L"\\My Documents\\memo.wrd"));
}

TEST_F(LaunchTest, PicturesGoToPictorOnlyWithThePictureSetting) {
    InstallProbe(std::wstring(kSuite) + LAUNCH_PICTOR);
    InstallProbe(L"C:\\Windows\\viewer.exe");
    AssociateWithProbe(L".jpg", L"jpegfile");
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\sea.jpg", "jpeg"));
    SetFocus(mainWindow);

    settings.flags = LAUNCH_FLAG_PICTOR;
    EXPECT_EQ(1, Run(L"Internal", L"\\My Documents\\sea.jpg"));
    std::vector<ProbeStart> starts = WaitStarts(1);
    ASSERT_EQ(1u, starts.size());
    EXPECT_TRUE(EndsWith(starts[0].module, L"\\Program Files\\Marlin\\Pictor.exe"));
    EXPECT_EQ(L"\\My Documents\\sea.jpg", starts[0].argsText);
    EXPECT_EQ(desktopList, GetFocus());

    // Without the setting the button's own application gets the picture, and a picture
    // button without one ("Internal") opens it through its association.
    settings.flags = 0;
    EXPECT_EQ(1, Run(L"\\Windows\\viewer.exe", L"\\My Documents\\sea.jpg"));
    WaitStarts(2);
    EXPECT_EQ(1, Run(L"Internal", L"\\My Documents\\sea.jpg"));
    starts = WaitStarts(3);
    ASSERT_EQ(3u, starts.size());
    EXPECT_TRUE(EndsWith(starts[1].module, L"\\Windows\\viewer.exe"));
    EXPECT_EQ(L"\\My Documents\\sea.jpg", starts[1].argsText);
    EXPECT_TRUE(EndsWith(starts[2].module, L"\\Windows\\launchprobe.exe"));
    ASSERT_EQ(1u, starts[2].args.size());
    EXPECT_TRUE(EndsWith(starts[2].args[0], L"\\My Documents\\sea.jpg"));
}

TEST_F(LaunchTest, ControlPanelEntriesRunThroughTheHostWithTheirRenames) {
    // The host itself stands in as a probe, so the exact parameters can be read back.
    InstallProbe(L"C:\\Windows\\CtlPnl.exe");
    struct {
        const wchar_t *params, *given;
    } cases[] = {
        {L"\\Windows\\owner.cpl", L"\\Windows\\passwrd.cpl,x,1,0"},
        {L"\\Windows\\stylus.cpl", L"\\Windows\\screen.cpl,x,1,0"},
        {L"\\Windows\\dialing.cpl", L"\\Windows\\comm.cpl,x,1,0"},
        {L"\\Windows\\system2.cpl", L"\\Windows\\system.cpl"},
        {L"\\Windows\\cplmain.cpl,5,0", L"\\Windows\\cplmain.cpl,5,0"},
    };
    settings.flags = LAUNCH_FLAG_HIBERNATE;
    size_t n = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(0, Run(L"\\Windows\\ctlpnl.exe", c.params));
        std::vector<ProbeStart> starts = WaitStarts(++n);
        ASSERT_EQ(n, starts.size());
        EXPECT_EQ(c.given, starts.back().argsText);
    }
    // Control-panel entries leave the desktop open even with hibernate on.
    EXPECT_EQ(0, ClosesReceived());
    EXPECT_EQ(0, settings.flags & LAUNCH_FLAG_CLOSED);
}

TEST_F(LaunchTest, AnOlderDeviceRunsTheGreyVariantsOfItsApplets) {
    wt::SetPlatformVersion(L"2.11");
    InitHost();
    InstallProbe(L"C:\\Windows\\CtlPnl.exe");
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\passwrdg.cpl", "x"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\themesg.cpl", "x"));
    // The grey variant stands in only for an applet the device lacks: the suite's own
    // themes.cpl goes first.
    ASSERT_TRUE(DeleteFileW(L"C:\\Windows\\themes.cpl"));
    EXPECT_EQ(0, Run(L"\\Windows\\ctlpnl.exe", L"\\Windows\\owner.cpl"));
    EXPECT_EQ(0, Run(L"\\Windows\\ctlpnl.exe", L"\\Windows\\themes.cpl"));
    // The two hosts run side by side, so their records may come in either order.
    std::vector<ProbeStart> starts = WaitStarts(2);
    ASSERT_EQ(2u, starts.size());
    std::set<std::wstring> given = {starts[0].argsText, starts[1].argsText};
    std::set<std::wstring> expected = {L"\\Windows\\passwrdg.cpl,x,1,0", L"\\Windows\\themesg.cpl"};
    EXPECT_EQ(expected, given);
}

TEST_F(LaunchTest, ACplDocumentOpensInTheHostOnTheAskedForPage) {
    settings.flags = LAUNCH_FLAG_HIBERNATE;
    EXPECT_EQ(0, Run(L"\\Windows\\ctlpnl.exe", L"\\Windows\\cplprobe.cpl,1,2"));
    HWND sheet = WaitShown(NULL, CPLPROBE_TITLE_1);
    ASSERT_TRUE(sheet != NULL);
    HWND tab = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
    EXPECT_EQ(2, (int)SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(sheet));
    // An applet file as the application, with the applet and page in its parameters or
    // without them, or as the document of a button without one, is opened by the host too.
    struct {
        const wchar_t *app, *params, *title;
        int page;
    } cases[] = {
        {L"\\Windows\\cplprobe.cpl", L"", CPLPROBE_TITLE_0, 0},
        {L"\\Windows\\cplprobe.cpl", L"1,2", CPLPROBE_TITLE_1, 2},
        {L"\\Windows\\cplprobe.cpl", L",1,1", CPLPROBE_TITLE_1, 1},
        {L"Internal", L"\\Windows\\cplprobe.cpl", CPLPROBE_TITLE_0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(0, Run(c.app, c.params));
        sheet = WaitShown(NULL, c.title);
        ASSERT_TRUE(sheet != NULL) << c.app << " " << c.params;
        tab = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
        EXPECT_EQ(c.page, (int)SendMessageW(tab, TCM_GETCURSEL, 0, 0)) << c.params;
        PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(wt::WaitWindowGone(sheet));
    }
    EXPECT_EQ(0, ClosesReceived());
}

TEST_F(LaunchTest, HibernateClosesTheDesktopAfterALaunch) {
    InstallProbe(L"C:\\Windows\\notes.exe");
    InstallProbe(std::wstring(kSuite) + LAUNCH_TASKS);
    settings.flags = LAUNCH_FLAG_HIBERNATE;
    EXPECT_EQ(1, Run(L"\\Windows\\notes.exe", L""));
    EXPECT_EQ(1, ClosesReceived());
    EXPECT_EQ(LAUNCH_FLAG_HIBERNATE | LAUNCH_FLAG_CLOSED, settings.flags);
    settings.flags = LAUNCH_FLAG_HIBERNATE;
    EXPECT_EQ(1, RunSuiteItem(BTN_KIND_TASKS));
    EXPECT_EQ(1, ClosesReceived());
    EXPECT_EQ(LAUNCH_FLAG_HIBERNATE | LAUNCH_FLAG_CLOSED, settings.flags);
    WaitStarts(2);
}

TEST_F(LaunchTest, ResetClosesTheShellOnce) {
    InstallProbe(L"C:\\Windows\\reset.exe");
    // With hibernate on, the close is a hibernation after a launch like any other.
    for (uint16_t flags : {(uint16_t)0, (uint16_t)LAUNCH_FLAG_HIBERNATE}) {
        settings.flags = flags;
        EXPECT_EQ(0, Run(L"\\WINDOWS\\Reset.exe", L""));
        EXPECT_EQ(1, ClosesReceived()) << flags;
        EXPECT_EQ(flags ? LAUNCH_FLAG_CLOSED : 0, settings.flags & LAUNCH_FLAG_CLOSED) << flags;
    }
    EXPECT_EQ(2u, WaitStarts(2).size());
}

TEST_F(LaunchTest, FoldersAndMissingProgramsGoToExplorer) {
    InstallProbe(std::wstring(kSuite) + LAUNCH_EXPLORER);
    EXPECT_EQ(1, Run(L"\\My Documents", L""));
    WaitStarts(1);
    EXPECT_EQ(1, Run(L"\\Program Files\\Gone\\old.exe", L"-p"));
    WaitStarts(2);
    EXPECT_EQ(1, Run(L"", L""));
    std::vector<ProbeStart> starts = WaitStarts(3);
    ASSERT_EQ(3u, starts.size());
    EXPECT_EQ(L"\\My Documents", starts[0].argsText);
    EXPECT_EQ(L"\\Program Files\\Gone\\old.exe", starts[1].argsText);
    EXPECT_EQ(L"", starts[2].argsText);
    for (const ProbeStart &s : starts)
        EXPECT_TRUE(EndsWith(s.module, L"\\Program Files\\Marlin\\Explorer.exe"));
}

TEST_F(LaunchTest, SuiteProgramsByKind) {
    struct {
        int kind;
        const wchar_t *file;
    } kinds[] = {{BTN_KIND_TASKS, LAUNCH_TASKS},
                 {BTN_KIND_EXPLORER, LAUNCH_EXPLORER},
                 {BTN_KIND_CLOCK, LAUNCH_CLOCK},
                 {BTN_KIND_HIVEWRIGHT, LAUNCH_HIVEWRIGHT}};
    // Not there yet: nothing starts (the user is told). The device may hold the real clock.
    DeleteFileW((std::wstring(kSuite) + LAUNCH_CLOCK).c_str());
    EXPECT_EQ(0, StartSuiteProgram(LAUNCH_CLOCK, NULL, 1));
    size_t n = 0;
    for (const auto &k : kinds) {
        InstallProbe(std::wstring(kSuite) + k.file);
        EXPECT_EQ(1, RunSuiteItem(k.kind));
        std::vector<ProbeStart> starts = WaitStarts(++n);
        ASSERT_EQ(n, starts.size());
        EXPECT_TRUE(EndsWith(starts.back().module, std::wstring(L"\\") + k.file));
        EXPECT_EQ(L"", starts.back().argsText);
    }
    EXPECT_EQ(0, RunSuiteItem(BTN_KIND_PARENT));
}

TEST_F(LaunchTest, ShortcutSoundOnlyWhenAskedForAndPresent) {
    settings.flags = 0;
    EXPECT_EQ(0, PlayShortcutSound());
    settings.flags = LAUNCH_FLAG_SOUND;
    DeleteFileW(L"C:\\Windows\\asterisk.wav");
    EXPECT_EQ(0, PlayShortcutSound());
    std::string wav;
    wav += "RIFF";
    wav += std::string("\x24\x00\x00\x00", 4);
    wav += "WAVEfmt ";
    wav += std::string("\x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00"
                       "\x01\x00\x08\x00",
                       20);
    wav += "data";
    wav += std::string("\x00\x00\x00\x00", 4);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Windows\\asterisk.wav", wav));
    EXPECT_GE(PlayShortcutSound(), 1);
    // The sound chosen in the settings is played instead, when it exists.
    const wchar_t key[] = L"Software\\Quillmoor\\Marlin";
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_CURRENT_USER, key, L"szShortSound", L"\\My Documents\\tap.wav"));
    EXPECT_EQ(0, PlayShortcutSound());
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\tap.wav", wav));
    DeleteFileW(L"C:\\Windows\\asterisk.wav");
    EXPECT_GE(PlayShortcutSound(), 1);
    // A sound still playing when the test program ends can bring its process down.
    sndPlaySoundW(NULL, 0);
}

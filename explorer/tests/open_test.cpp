// Opening files from Explorer in a device: a document with its associated program, a failed
// start reported with Explorer staying open, close-after-launch, the Associate File dialog
// writing an association, and the tap-and-hold menu.
#include "explorer_fixture.h"
#include <commctrl.h>

using ex::Explorer;

namespace {

// Two values make an association: the extension's key names the class, and the class's
// Shell\Open\Command key holds the command. For .pw that is .pw = pwfile, then
// pwfile\Shell\Open\Command = the probe's command line. A failed ASSERT here leaves only this
// helper; the calling test is marked failed but runs on.
void Associate(const wchar_t *ext, const wchar_t *cls, const wchar_t *command) {
    std::wstring key = std::wstring(L"Software\\Classes\\") + ext;
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, key, L"Default", cls));
    key = std::wstring(L"Software\\Classes\\") + cls + L"\\Shell\\Open\\Command";
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, key, L"Default", command));
}

class ExplorerOpen : public ::testing::Test {
  protected:
    // Explorer is not started here, so a test can still add files, view flags or a translation
    // that must be in place before Start. c.xyz gets no association on purpose: it is the document
    // for the "no association" cases.
    void SetUp() override {
        CreateDirectoryW(L"C:\\Open", NULL);
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Open\\a.pw", "a"));
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Open\\b.gone", "b"));
        ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Open\\c.xyz", "c"));
        Associate(L".pw", L"pwfile", L"\"\\Windows\\launchprobe.exe\" \"%1\"");
        Associate(L".gone", L"gonefile", L"\\Windows\\missing.exe %1");
    }
    // Opens a list entry with the action key.
    void Open(const std::wstring &name) {
        e.Select({e.IndexOf(name)});
        // The key is posted, not sent, because opening may end in a message box that the test
        // itself has to find and close.
        wt::PostKey(e.list, 0x86);
    }
    // Browse in the Associate File dialog, the program typed there and OK.
    void BrowseProgram(HWND associate, const wchar_t *program) {
        // The browse dialog opens on top of the associate dialog. The helper returns once it has
        // gone, so the caller can go on with the associate dialog.
        ex::Press(associate, 1027);
        HWND browse = e.WaitDialog(L"Browse for Applications");
        ASSERT_NE(nullptr, browse);
        SendMessageW(GetDlgItem(browse, 2229), WM_SETTEXT, 0, (LPARAM)program);
        ex::Press(browse, 1606);
        ASSERT_TRUE(wt::WaitWindowGone(browse));
    }
    Explorer e;
};

} // namespace

TEST_F(ExplorerOpen, ADocumentOpensWithItsProgramAndAQuotedArgument) {
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    Open(L"a.pw");
    std::string record = ex::WaitProbeRecord();
    EXPECT_NE(std::string::npos, record.find("launchprobe.exe")) << record;
    // The quotes come from the "%1" of the .pw command, and the path is passed without a drive
    // letter.
    EXPECT_NE(std::string::npos, record.find("\"\\Open\\a.pw\"")) << record;
    EXPECT_TRUE(e.program.Running());
}

TEST_F(ExplorerOpen, AFailedStartIsReportedAndExplorerStaysOpen) {
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    Open(L"b.gone");
    // The class of .gone exists, but its command names a program that the fixture does not put
    // there. The failure therefore comes from the start and not from the lookup.
    HWND box = e.WaitDialog(L"I Don't Think So!");
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, ex::DialogText(box).find(L"b.gone"))
        << ex::DialogText(box).size();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    // The next box has the same title, so this one must be gone first; otherwise the second
    // WaitDialog could find the old window again.
    ASSERT_TRUE(wt::WaitWindowGone(box));
    EXPECT_TRUE(e.program.Running());
    Open(L"c.xyz");
    box = e.WaitDialog(L"I Don't Think So!");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"There's no association for this file!", ex::DialogText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(ExplorerOpen, CloseAfterLaunchClosesExplorerAndSaysSo) {
    ex::WriteViewRecord(0x0080, 0); // close after a launch
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    Open(L"a.pw");
    EXPECT_NE((DWORD)STILL_ACTIVE, e.program.Wait(10000));
    std::string saved;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, ex::kExplorerKey, L"riRegInfo", &saved));
    // 0x8080 is the 0x0080 written before the start plus the bit 0x8000, which Explorer added when
    // it saved the record on its way out.
    EXPECT_EQ(0x8080, wt::Word(saved, 0));
}

TEST_F(ExplorerOpen, AssociateFileWritesTheClassAndTheQuotedCommand) {
    // The class name made of xyz and "file" is already in use here; the test expects the dialog to
    // settle on MLxyzfile.
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\xyzfile", L"x", L"y"));
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    e.Select({e.IndexOf(L"c.xyz")});
    e.Post(1177);
    HWND d = e.WaitDialog(L"Associate File");
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(L"No\r\nAssociation!", ex::ControlText(GetDlgItem(d, 1026)));
    BrowseProgram(d, L"Program Files\\X\\x.exe");
    // The dialog may show the chosen program only some time after the browse dialog has gone, so
    // the text is polled every 50 ms for up to 10 seconds. After a time-out the comparison below
    // reports what the dialog does show.
    for (DWORD w = 0;
         w < 10000 && ex::ControlText(GetDlgItem(d, 1026)).find(L"x.exe") == std::wstring::npos;
         w += 50)
        wt::Pump(50);
    // Three lines are expected: the extension without its dot, the class, and the program's file
    // name without its folder.
    EXPECT_EQ(L"xyz\r\nMLxyzfile\r\nx.exe", ex::ControlText(GetDlgItem(d, 1026)));
    // BM_SETCHECK changes the box without the BN_CLICKED that a tap would cause, so the dialog
    // learns the new state only by reading the box.
    SendMessageW(GetDlgItem(d, 1029), BM_SETCHECK, BST_CHECKED, 0);
    ex::Shot(L"associate.bmp");
    ex::Press(d, 1606);
    ASSERT_TRUE(wt::WaitWindowGone(d));
    std::wstring cls, command;
    ASSERT_TRUE(
        wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.xyz", L"Default", &cls));
    EXPECT_EQ(L"MLxyzfile", cls);
    ASSERT_TRUE(wt::RegReadString(HKEY_LOCAL_MACHINE,
                                  L"Software\\Classes\\MLxyzfile\\Shell\\Open\\Command", L"Default",
                                  &command));
    // The program was typed without a leading backslash. It comes back with one, and in quotes,
    // which the space in "Program Files" makes necessary.
    EXPECT_EQ(L"\"\\Program Files\\X\\x.exe\" \"%1\"", command);
}

TEST_F(ExplorerOpen, HoldingTheStylusOpensTheHoldMenuWhereItWasHeld) {
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    RECT r;
    GetWindowRect(e.list, &r);
    int x = r.left + 120, y = r.bottom - 30;
    ASSERT_TRUE(ex::WaitShown(e.list, {x, y}));
    ex::Mouse(x, y, MOUSEEVENTF_LEFTDOWN);
    HWND menu = ex::WaitPopupMenu();
    // The stylus is lifted before the menu is checked, so that a failed assertion does not leave
    // the button pressed for whatever runs next.
    ex::Mouse(x, y, MOUSEEVENTF_LEFTUP);
    ASSERT_NE(nullptr, menu);
    RECT m;
    GetWindowRect(menu, &m);
    EXPECT_EQ(x, m.left);
    ex::Shot(L"holdmenu.bmp");
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(ExplorerOpen, PicturesGoToPictorAndExplorerStaysOpen) {
    // The viewer's place holds the probe, which records how it was started.
    ASSERT_TRUE(CopyFileW(L"C:\\Windows\\launchprobe.exe", L"C:\\Program Files\\Marlin\\Pictor.exe",
                          FALSE));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Open\\photo one.jpg", "jpg"));
    // Both bits are set so that the last check means something: close-after-launch is on, yet
    // opening a picture must leave Explorer running.
    ex::WriteViewRecord(0x0040 | 0x0080, 0); // pictures with Pictor, close after a launch
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(4));
    Open(L"photo one.jpg");
    std::string probe = ex::WaitProbeRecord();
    EXPECT_NE(std::string::npos, probe.find("Pictor.exe")) << probe;
    // The path stands between the bars as one piece, so the space in the name did not split the
    // argument.
    EXPECT_NE(std::string::npos, probe.find("|\\Open\\photo one.jpg|")) << probe;
    EXPECT_TRUE(e.program.Running());
}

// The key names of an association come from the string table; a long translation of one
// finds no association instead of overrunning the key path.
TEST_F(ExplorerOpen, ALongTranslatedKeyNameFindsNoAssociation) {
    // Without this translation a.pw would open in the probe, as the first test shows. The "no
    // association" message therefore comes from the replaced key name alone.
    ASSERT_TRUE(ex::WriteTranslation(1487, std::wstring(700, L's')));
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    Open(L"a.pw");
    HWND box = e.WaitDialog(L"I Don't Think So!");
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(L"There's no association for this file!", ex::DialogText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e.program.Running());
}

// A long translation of the class suffix makes no class: nothing is written, and Explorer
// goes on.
TEST_F(ExplorerOpen, ALongTranslatedClassSuffixWritesNothing) {
    ASSERT_TRUE(ex::WriteTranslation(1410, std::wstring(700, L'f')));
    ASSERT_TRUE(e.Start(L"\\Open\\"));
    ASSERT_TRUE(e.WaitCount(3));
    e.Select({e.IndexOf(L"c.xyz")});
    e.Post(1177);
    HWND d = e.WaitDialog(L"Associate File");
    ASSERT_NE(nullptr, d);
    BrowseProgram(d, L"Windows\\x.exe");
    ex::Press(d, 1606);
    ASSERT_TRUE(wt::WaitWindowGone(d));
    EXPECT_TRUE(e.program.Running());
    std::wstring cls;
    // The fixture writes nothing for .xyz, so a value found here could only come from the dialog.
    EXPECT_FALSE(
        wt::RegReadString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.xyz", L"Default", &cls));
}

// Launching from the running desktop: a button file made here is opened by Marlin.exe, and
// taps on its items start what each kind of item starts; control-panel entries open through
// "\Windows\CtlPnl.exe"; hibernate closes the desktop after a launch but not after a
// control-panel entry; reset.exe closes the shell.
#include "launch_fixture.h"
#include "desk_fixture.h"
#include "btnfile.h"
#include "cplprobe.h"
#include <string.h>

namespace {

const wchar_t kSuite[] = L"C:\\Program Files\\Marlin\\";

struct Button {
    const wchar_t *name, *app, *params;
};

// Writes the suite's button file: a new file (Tasks, Explorer, the control-panel folder, the
// Recycle Bin, Clock), the registry editor, then the given buttons.
void WriteButtonFile(int colour, std::initializer_list<Button> buttons) {
    BtnHost h = {};
    h.PrepareImage = LaunchPrepareImage;
    h.FillControlPanel = LaunchFillControlPanel;
    ButtonFile bf;
    BtnMemIo io;
    BtnInit(&bf, &h, colour);
    bf.io = &io;
    ASSERT_EQ(1, BtnCreateNew(&bf));
    BtnCreateSpecial(&bf, BTN_ROOT_OFFSET, BTN_SPECIAL_HIVEWRIGHT);
    for (const Button &b : buttons) {
        ButtonDescriptor d = {};
        d.kind = BTN_KIND_PROGRAM;
        wcscpy(d.path, b.app);
        wcscpy(d.params, b.params);
        wcscpy(d.name, b.name);
        ASSERT_EQ(1, BtnMakeRecord(&bf, &d, BTN_ROOT_OFFSET, NULL));
    }
    BtnWriteReserved(&bf);
    ASSERT_TRUE(wt::WriteFileBytes(std::wstring(kSuite) + L"Marlin.btn", io.bytes));
}

// Waits for a dialog, expects its control id to hold the text says, and closes it with OK.
void ExpectDialogSays(const wchar_t *cls, const wchar_t *title, int id, const wchar_t *says) {
    HWND dialog = WaitShown(cls, title);
    ASSERT_TRUE(dialog != NULL) << std::wstring(title).c_str();
    wchar_t text[400] = L"";
    GetDlgItemTextW(dialog, id, text, 400);
    EXPECT_NE(nullptr, wcsstr(text, says)) << text;
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

bool EndsWith(const std::wstring &s, const std::wstring &tail) {
    return s.size() >= tail.size() &&
           _wcsicmp(s.c_str() + s.size() - tail.size(), tail.c_str()) == 0;
}

// An item tapped by its label, and the start it makes: the file and the end of its arguments.
struct TapCase {
    const wchar_t *label, *module, *argsEnd;
};

class LaunchDeskTest : public LaunchTest {
  protected:
    desk::Desktop desktop;
    void TearDown() override {
        if (desktop.program.Running())
            desktop.Close();
        desktop.program.Kill();
        LaunchTest::TearDown();
    }
    void Tap(const std::wstring &label) {
        int i = desktop.Find(label);
        ASSERT_GE(i, 0) << "no item " << std::string(label.begin(), label.end());
        desktop.TapItem(i);
    }
    // Taps the items one after the other and checks what each started.
    void TapAll(std::initializer_list<TapCase> taps);
};

} // namespace

void LaunchDeskTest::TapAll(std::initializer_list<TapCase> taps) {
    size_t n = 0;
    for (const TapCase &t : taps) {
        SCOPED_TRACE(std::wstring(t.label));
        Tap(t.label);
        std::vector<ProbeStart> starts = WaitStarts(++n);
        ASSERT_EQ(n, starts.size());
        EXPECT_TRUE(EndsWith(starts.back().module, t.module)) << starts.back().module.c_str();
        EXPECT_TRUE(EndsWith(starts.back().argsText, t.argsEnd)) << starts.back().argsText.c_str();
    }
    EXPECT_TRUE(desktop.program.Running());
}

TEST_F(LaunchDeskTest, SuiteItemsAndProgramButtonsStartTheirPrograms) {
    for (const wchar_t *f : {LAUNCH_TASKS, LAUNCH_EXPLORER, LAUNCH_CLOCK, LAUNCH_HIVEWRIGHT})
        InstallProbe(std::wstring(kSuite) + f);
    InstallProbe(L"C:\\Windows\\notes.exe");
    WriteButtonFile(host.colour, {{L"Notes", L"\\Windows\\notes.exe", L"-a \"b c\""}});
    desk::StoreSettings({});
    ASSERT_TRUE(desktop.Start());
    TapAll({{L"Tasks", L"\\WrenTasks.exe", L""},
            {L"Explorer", L"\\Explorer.exe", L""},
            {L"Clock", L"\\Dialwatch.exe", L""},
            {L"Hivewright", L"\\Hivewright.exe", L""},
            {L"Notes", L"\\Windows\\notes.exe", L"-a \"b c\""}});
}

TEST_F(LaunchDeskTest, DocumentsPicturesAndFoldersOpenWhereTheyBelong) {
    for (const wchar_t *f : {LAUNCH_EXPLORER, LAUNCH_PICTOR})
        InstallProbe(std::wstring(kSuite) + f);
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".wrd", L"", L"wrdfile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L"wrdfile\\shell\\open\\command", L"",
                                   L"\"C:\\Windows\\launchprobe.exe\" \"%1\""));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\letter.wrd", "text"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\My Documents\\sea.jpg", "jpeg"));
    WriteButtonFile(host.colour, {{L"Letter", L"\\My Documents\\letter.wrd", L""},
                                  {L"Sea", L"Internal", L"\\My Documents\\sea.jpg"},
                                  {L"Docs", L"\\My Documents", L""}});
    desk::StoreSettings({{8, 4 | LAUNCH_FLAG_PICTOR}});
    ASSERT_TRUE(desktop.Start());
    TapAll({{L"Letter", L"\\Windows\\launchprobe.exe", L"letter.wrd\""},
            {L"Sea", L"\\Pictor.exe", L"\\My Documents\\sea.jpg"},
            {L"Docs", L"\\Explorer.exe", L"\\My Documents"}});
}

TEST_F(LaunchDeskTest, ControlPanelEntriesOpenThroughTheHost) {
    WriteButtonFile(host.colour,
                    {{L"Probe", L"\\Windows\\ctlpnl.exe", L"\\Windows\\cplprobe.cpl,1,2"}});
    desk::StoreSettings({});
    ASSERT_TRUE(desktop.Start());
    // A control-panel button: our own applet on the page asked for.
    Tap(L"Probe");
    HWND sheet = WaitShown(NULL, CPLPROBE_TITLE_1);
    ASSERT_TRUE(sheet != NULL);
    HWND tab = (HWND)SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0);
    EXPECT_EQ(2, (int)SendMessageW(tab, TCM_GETCURSEL, 0, 0));
    EXPECT_TRUE(wt::Screenshot(L"C:\\probe.bmp"));
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(sheet));

    // The control-panel folder: System holds About, which the device does not have.
    Tap(L"Control Panel");
    ASSERT_TRUE(desktop.WaitForLabels(L"Parent"));
    EXPECT_TRUE(wt::Screenshot(L"C:\\ctlpnl.bmp"));
    EXPECT_EQ(L"Parent|System|Connections|Marlin|Buttons|Input|Menus|Owner Information|"
              L"Password|Sounds & Reminders|SysInfo|Today|Themes",
              desk::Labels(desktop));
    Tap(L"System");
    ASSERT_TRUE(desktop.WaitForLabels(L"Parent"));
    ASSERT_TRUE(desktop.WaitForItems(11));
    Tap(L"About");
    ExpectDialogSays(L"Dialog", L"Control Panel", 101, L"\\Windows\\cplmain.cpl");
    EXPECT_TRUE(desktop.program.Running());
}

TEST_F(LaunchDeskTest, HibernateClosesAfterALaunchButNotAfterAControlPanelEntry) {
    InstallProbe(L"C:\\Windows\\notes.exe");
    WriteButtonFile(host.colour,
                    {{L"Notes", L"\\Windows\\notes.exe", L""},
                     {L"Probe", L"\\Windows\\ctlpnl.exe", L"\\Windows\\cplprobe.cpl"}});
    desk::StoreSettings({{8, 4 | LAUNCH_FLAG_HIBERNATE}});
    ASSERT_TRUE(desktop.Start());
    Tap(L"Probe");
    HWND sheet = WaitShown(NULL, CPLPROBE_TITLE_0);
    ASSERT_TRUE(sheet != NULL);
    PostMessageW(sheet, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(sheet));
    desktop.Settle();
    ASSERT_TRUE(desktop.program.Running()) << "closed after a control-panel entry";

    Tap(L"Notes");
    EXPECT_EQ(0u, desktop.program.Wait(10000));
    EXPECT_EQ(1u, WaitStarts(1).size());
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(LAUNCH_FLAG_CLOSED, s.Word(8) & LAUNCH_FLAG_CLOSED);
}

TEST_F(LaunchDeskTest, AMissingSuiteProgramIsReportedAndNothingCloses) {
    DeleteFileW((std::wstring(kSuite) + LAUNCH_EXPLORER).c_str()); // the build brings one
    WriteButtonFile(host.colour, {});
    desk::StoreSettings({{8, 4 | LAUNCH_FLAG_HIBERNATE}});
    ASSERT_TRUE(desktop.Start());
    Tap(L"Explorer");
    ExpectDialogSays(L"#32770", L"I'm Sorry.", 0xFFFF, L"Explorer.exe"); // the box's text
    desktop.Settle();
    EXPECT_TRUE(desktop.program.Running());
}

TEST_F(LaunchDeskTest, ResetClosesTheShell) {
    InstallProbe(L"C:\\Windows\\reset.exe");
    WriteButtonFile(host.colour, {{L"Reset", L"\\Windows\\reset.exe", L""}});
    desk::StoreSettings({});
    ASSERT_TRUE(desktop.Start());
    Tap(L"Reset");
    EXPECT_EQ(0u, desktop.program.Wait(10000));
    EXPECT_EQ(1u, WaitStarts(1).size());
    desk::Settings s;
    ASSERT_TRUE(s.Read());
    EXPECT_EQ(0, s.Word(8) & LAUNCH_FLAG_CLOSED);
}

// The shell's side of the button file with the real shared library: messages shown through
// it, names taken from the suite key before the string table, and the "Which is it?" dialog
// with the library's fonts and texts.
#include <gtest/gtest.h>
#include "btn_device.h"
#include "btndialogs.h"
#include "btnhost.h"
#include "nlsbind.h"
#include "wrentest.h"

typedef std::vector<std::wstring> L;

namespace {

struct ShellHostTest : testing::Test {
    BtnShellHost shell = {};
    BtnHost host = {};
    ButtonFile bf;
    void SetUp() override {
        SetDllDirectoryW(wt::SuiteDir().c_str());
        ASSERT_EQ(1, BindNls());
        SetDllDirectoryW(NULL);
        Nls.InitNLS();
        shell.instance = GetModuleHandleW(NULL);
        BtnMakeShellHost(&host, &shell);
        BtnInit(&bf, &host, 1);
    }
    void TearDown() override {
        BtnCloseFile(&bf);
        BtnPosFree(&bf);
        if (Nls.CloseNLS)
            Nls.CloseNLS();
        ReleaseNls();
    }
};

} // namespace

TEST_F(ShellHostTest, RepairIsReportedInTheLibrarysMessageBox) {
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    uint32_t f = MakeFolder(&bf, 12, L"F");
    uint32_t a = MakeButton(&bf, f, L"a");
    PutWord(&bf, a + 8, 0x7FFF0000);
    Press press = {L"I'm Sorry.", IDOK, 0xFFFF, L"\\repair.bmp"};
    PressLater(&press);
    ButtonNode node;
    EXPECT_EQ(1, BtnValidateFolder(&bf, f, &node));
    Join(&press);
    EXPECT_TRUE(press.seen);
    EXPECT_EQ(std::wstring(Nls.GetNLS(BTN_TEXT_CORRUPTED)), press.text);
    EXPECT_EQ((L{L"^"}), Labels(&bf, f)); // cut before the bad item
}

TEST_F(ShellHostTest, NamesComeFromTheSuiteKeyBeforeTheStringTable) {
    wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szTasks", L"Aufgaben");
    wt::RegWriteString(HKEY_CURRENT_USER, L"Software\\Quillmoor\\Marlin", L"szClock", L"Uhr");
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    EXPECT_EQ((L{L"Aufgaben", L"Explorer", L"<cpl>", L"<bin>", L"Uhr"}), Labels(&bf, 12));
    ButtonNode tasks;
    ASSERT_TRUE(BtnReadNode(&bf, 32, &tasks));
    EXPECT_EQ(44u, tasks.length);
    BtnCreateSpecial(&bf, 12, BTN_SPECIAL_HIVEWRIGHT);
    EXPECT_EQ(L"Hivewright", Labels(&bf, 12).back());
}

TEST_F(ShellHostTest, WhichIsItDialogWithTheLibrarysTexts) {
    ASSERT_EQ(1, BtnOpenFile(&bf, wt::SuiteDir().c_str()));
    Show(&bf, RecycleBin(&bf));
    // The caption's Done button closes the question: the Recycle Bin stays.
    Press done = {L"Which is it?", -1, IDC_BTN_WHICH_TEXT, nullptr};
    PressLater(&done);
    EXPECT_EQ(0, BtnDeleteItem(&bf, 12, IndexOf(&bf, 12, L"<bin>"), 0));
    Join(&done);
    EXPECT_TRUE(done.seen);
    EXPECT_GE(IndexOf(&bf, 12, L"<bin>"), 0);
    Press press = {L"Which is it?", IDC_BTN_WHICH_DELETE, IDC_BTN_WHICH_TEXT, L"\\which.bmp"};
    PressLater(&press);
    EXPECT_EQ(1, BtnDeleteItem(&bf, 12, IndexOf(&bf, 12, L"<bin>"), 0));
    Join(&press);
    EXPECT_TRUE(press.seen);
    EXPECT_EQ(std::wstring(Nls.GetNLS(1043)), press.text);
    EXPECT_LT(IndexOf(&bf, 12, L"<bin>"), 0);
}

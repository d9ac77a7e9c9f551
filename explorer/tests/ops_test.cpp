// Explorer's file operations in a device: delete and paste with their answers, the refusals,
// shortcuts, the clipboard used once, a failed copy that keeps the old file, and the filters.
#include "explorer_fixture.h"
#include "listtaps.h"
#include <commctrl.h>

using ex::Explorer;
using Names = std::vector<std::wstring>;

namespace {

const wchar_t kQuestion[] = L"Are You Sure?";

std::string Contents(const std::wstring &path) {
    std::string bytes;
    return wt::ReadFileBytes(path, &bytes) ? bytes : std::string("<none>");
}

void Write(const std::wstring &path, const std::string &bytes) {
    ASSERT_TRUE(wt::WriteFileBytes(path, bytes));
}

class ExplorerOps : public ::testing::Test {
  protected:
    // Only Src gets files; Dst starts empty. Tests add what else they need before Start, and the
    // counts they wait for include these three files.
    void SetUp() override {
        CreateDirectoryW(L"C:\\Src", NULL);
        CreateDirectoryW(L"C:\\Dst", NULL);
        Write(L"C:\\Src\\a.txt", "new a");
        Write(L"C:\\Src\\b.txt", "new b");
        Write(L"C:\\Src\\c.txt", "new c");
    }
    // The next "Are You Sure?" dialog of dialog 1038, its question and the answer given.
    std::wstring Answer(int button) {
        // The command must have been posted, since a sent one would not return while the question
        // is open. The tests show the buttons: 1608 is yes, 1609 no, 1040 yes to all and 1728 no
        // to all. All questions share one title, so the answer is complete only when the dialog
        // has gone; the next call could otherwise find the same window.
        HWND d = e.WaitDialog(kQuestion);
        // A missing dialog, or one with this title but without the question's control, gives a
        // text that no expected question equals, so the test fails with a readable message.
        if (!d || !GetDlgItem(d, 2111))
            return L"<no question>";
        std::wstring text = ex::ControlText(GetDlgItem(d, 2111));
        ex::Press(d, button);
        wt::WaitWindowGone(d);
        return text;
    }
    std::wstring Refusal() { return e.TakeMessage(); }
    // A command that must finish without asking anything.
    bool Quietly(UINT id) {
        DWORD_PTR r;
        // The command is sent, so the call returns when Explorer has finished it. A question or
        // message box would keep the handler from returning, and the time-out of 10 seconds then
        // gives false.
        return SendMessageTimeoutW(e.main, WM_COMMAND, id, 0, SMTO_NORMAL, 10000, &r) != 0;
    }
    // count is the number of items the whole folder shows, not the number of names to copy. The
    // names are looked up only after the folder is shown, because positions belong to the current
    // list. The default command 1185 copies; tests pass 1184 to cut.
    void CopyFrom(const std::wstring &folder, int count, const std::vector<std::wstring> &names,
                  UINT command = 1185) {
        ASSERT_TRUE(e.Show(folder, count));
        std::vector<int> items;
        for (const std::wstring &n : names)
            items.push_back(e.IndexOf(n));
        e.Select(items);
        ASSERT_TRUE(Quietly(command));
    }
    Explorer e;
};

} // namespace

TEST_F(ExplorerOps, DeleteAsksForEachItemUntilYesToAll) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(3));
    e.Select({0, 1, 2});
    e.Post(1174);
    EXPECT_EQ(L"Are you sure that you want to delete a.txt?", Answer(1040));
    EXPECT_TRUE(e.WaitCount(0));
    EXPECT_FALSE(wt::FileExists(L"C:\\Src\\c.txt"));
}

TEST_F(ExplorerOps, NoToAllDeclinesOnlyTheItemAskedAbout) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(3));
    e.Select({0, 1, 2});
    e.Post(1174);
    // When deleting, 1728 keeps a.txt but does not end the questions: b.txt is still asked about
    // and deleted with 1608, and c.txt is kept with 1609. Two items remain. In a paste the same
    // button silences the later questions.
    EXPECT_EQ(L"Are you sure that you want to delete a.txt?", Answer(1728));
    EXPECT_EQ(L"Are you sure that you want to delete b.txt?", Answer(1608));
    EXPECT_EQ(L"Are you sure that you want to delete c.txt?", Answer(1609));
    EXPECT_TRUE(e.WaitCount(2));
    EXPECT_EQ(Names({L"a.txt", L"c.txt"}), e.Column(0));
}

TEST_F(ExplorerOps, DeletingAFolderThatHoldsFilesIsRefused) {
    CreateDirectoryW(L"C:\\Src\\full", NULL);
    Write(L"C:\\Src\\full\\x", "x");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(4));
    e.Select({e.IndexOf(L"full")});
    e.Post(1174);
    // The question comes first and is answered with yes; only then does the deletion fail on the
    // file inside the folder.
    EXPECT_EQ(L"Are you sure that you want to delete full?", Answer(1608));
    EXPECT_EQ(L"The directory is not empty, or is Read Only. It was not deleted.", Refusal());
    EXPECT_TRUE(wt::FileExists(L"C:\\Src\\full\\x"));
}

TEST_F(ExplorerOps, PasteOverExistingFilesWithYesToAllReplacesThemAll) {
    Write(L"C:\\Dst\\a.txt", "old a");
    Write(L"C:\\Dst\\b.txt", "old b");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 3, {L"a.txt", L"b.txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 2));
    e.Post(1186);
    EXPECT_EQ(L"The file a.txt already exists! Are you sure that you want to write over it?",
              Answer(1040));
    // Explorer goes on pasting after the answer. b.txt comes after a.txt, so once it has its new
    // contents a.txt has been dealt with too.
    for (DWORD w = 0; w < 10000 && Contents(L"C:\\Dst\\b.txt") != "new b"; w += 50)
        wt::Pump(50);
    EXPECT_EQ("new a", Contents(L"C:\\Dst\\a.txt"));
    EXPECT_EQ("new b", Contents(L"C:\\Dst\\b.txt"));
    EXPECT_EQ("new a", Contents(L"C:\\Src\\a.txt")); // copied, not moved
}

TEST_F(ExplorerOps, PasteWithNoToAllReplacesNothingAndAsksNoMore) {
    Write(L"C:\\Dst\\a.txt", "old a");
    Write(L"C:\\Dst\\b.txt", "old b");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 3, {L"a.txt", L"b.txt", L"c.txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 2));
    e.Post(1186);
    EXPECT_EQ(L"The file a.txt already exists! Are you sure that you want to write over it?",
              Answer(1728));
    // The answer covers the conflicts only: a.txt and b.txt stay as they were, while c.txt has no
    // counterpart in Dst and is copied, which makes three items.
    EXPECT_TRUE(e.WaitCount(3)); // c.txt arrives, nothing is asked about b.txt
    EXPECT_EQ("old a", Contents(L"C:\\Dst\\a.txt"));
    EXPECT_EQ("old b", Contents(L"C:\\Dst\\b.txt"));
    EXPECT_EQ("new c", Contents(L"C:\\Dst\\c.txt"));
}

TEST_F(ExplorerOps, PastingIntoTheSourceFolderIsRefusedForEveryItem) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 3, {L"a.txt", L"b.txt"}, 1184); // Cut
    e.Post(1186);
    EXPECT_EQ(L"The destination and the source are the same!", Refusal());
    // Two files were cut, and each gets a message of its own. The second call also closes the
    // second box.
    EXPECT_EQ(L"The destination and the source are the same!", Refusal());
    EXPECT_EQ("new a", Contents(L"C:\\Src\\a.txt"));
    EXPECT_EQ("new b", Contents(L"C:\\Src\\b.txt"));
}

TEST_F(ExplorerOps, CopyingAFolderIsReported) {
    CreateDirectoryW(L"C:\\Src\\sub", NULL);
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 4, {L"sub"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    e.Post(1186);
    EXPECT_EQ(L"There was some problem with copying the file.", Refusal());
}

TEST_F(ExplorerOps, APasteWhoseCopyFailsKeepsTheOldFile) {
    Write(L"C:\\Dst\\a.txt", "old a");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 3, {L"a.txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 1));
    // The source cannot be read while this handle holds it.
    HANDLE lock = CreateFileW(L"C:\\Src\\a.txt", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, lock);
    e.Post(1186);
    EXPECT_EQ(L"The file a.txt already exists! Are you sure that you want to write over it?",
              Answer(1608));
    EXPECT_EQ(L"There was some problem with copying the file.", Refusal());
    // The handle is held until the refusal has come, because the copy is tried only after the
    // question is answered; released earlier, the copy could succeed.
    CloseHandle(lock);
    EXPECT_EQ("old a", Contents(L"C:\\Dst\\a.txt"));
    EXPECT_TRUE(e.WaitCount(1)); // no temporary file is left behind
}

TEST_F(ExplorerOps, CutThenPasteMovesOnceAndASecondPasteDoesNothing) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 3, {L"a.txt"}, 1184);
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    ASSERT_TRUE(Quietly(1186));
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_FALSE(wt::FileExists(L"C:\\Src\\a.txt"));
    // The source is made again so that a second paste would have something to move. Without it, a
    // clipboard that was still in use could go unnoticed.
    Write(L"C:\\Src\\a.txt", "again");
    ASSERT_TRUE(Quietly(1186));
    ASSERT_TRUE(Quietly(1187));
    // No waiting is needed here, since both commands had finished when Quietly returned.
    EXPECT_EQ(1, (int)SendMessageW(e.list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ("new a", Contents(L"C:\\Dst\\a.txt"));
    EXPECT_EQ("again", Contents(L"C:\\Src\\a.txt"));
}

TEST_F(ExplorerOps, PasteShortcutWritesTheCountedTargetText) {
    CreateDirectoryW(L"C:\\My Documents", NULL);
    Write(L"C:\\My Documents\\a.txt", "a");
    ASSERT_TRUE(e.Start(L"\\My Documents\\"));
    CopyFrom(L"\\My Documents\\", 1, {L"a.txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    ASSERT_TRUE(Quietly(1187));
    // The number before # counts the characters after it, quotes included: \My Documents\a.txt has
    // 19, and the two quotes make 21.
    EXPECT_EQ("21#\"\\My Documents\\a.txt\"", Contents(L"C:\\Dst\\a.lnk"));
    CopyFrom(L"\\My Documents\\", 1, {L"a.txt"});
    ASSERT_TRUE(e.Show(L"\\Src\\", 3));
    ASSERT_TRUE(Quietly(1188));
    // Here the number covers only the quoted program: \Windows\Cardwait.exe has 21 characters,
    // with quotes 23. The target follows after a space, outside the count and without quotes,
    // although it holds a space itself.
    EXPECT_EQ("23#\"\\Windows\\Cardwait.exe\" \\My Documents\\a.txt", Contents(L"C:\\Src\\a.lnk"));
}

// A card-launcher shortcut to a 240-character target is read back whole by Edit Lnk, and OK
// writes the same text again; a shortcut Edit Lnk cannot read is never written over.
TEST_F(ExplorerOps, EditLnkKeepsALongCardShortcutAndNeverRewritesOneItCannotRead) {
    const std::wstring name(231, L'n');
    // 5 characters for \Src\, 231 for the name and 4 for .txt make 240.
    const std::wstring target = L"\\Src\\" + name + L".txt"; // 240 characters
    ASSERT_EQ(240u, target.size());
    Write(L"C:" + target, "t");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 4, {name + L".txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    ASSERT_TRUE(Quietly(1188));
    const std::wstring link = L"C:\\Dst\\" + name + L".lnk";
    const std::string written = Contents(link);
    ASSERT_EQ("23#\"\\Windows\\Cardwait.exe\" " + std::string(target.begin(), target.end()),
              written);
    Write(L"C:\\Dst\\odd.lnk", "not a shortcut");
    ASSERT_TRUE(e.Show(L"\\Dst\\", 2));
    struct {
        std::wstring file;
        // The text the dialog should show, without the leading count and #. An empty one also
        // marks the shortcut that cannot be read, for which OK must be disabled.
        std::wstring shown;
        std::string bytes;
    } cases[] = {
        {name + L".lnk", L"\"\\Windows\\Cardwait.exe\" " + target, written},
        {L"odd.lnk", L"", "not a shortcut"},
    };
    for (const auto &c : cases) {
        e.Select({e.IndexOf(c.file)});
        e.Post(1176);
        HWND d = e.WaitDialog(L"Edit Shortcut Link");
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(c.shown, ex::ControlText(GetDlgItem(d, 2089)));
        EXPECT_EQ(!c.shown.empty(), IsWindowEnabled(GetDlgItem(d, 1606)) != 0);
        ex::Press(d, 1606);
        if (c.shown.empty())
            PostMessageW(d, WM_COMMAND, IDCANCEL, 0); // OK is greyed: nothing to confirm
        ASSERT_TRUE(wt::WaitWindowGone(d));
        // Both rounds end with the bytes they began with: the first because OK writes the same
        // text again, the second because nothing is written.
        EXPECT_EQ(c.bytes, Contents(L"C:\\Dst\\" + c.file));
    }
}

// A paste over an existing file copies beside it under a name that fits wherever the file
// itself fits (a folder of 250 characters leaves no room for a longer temporary name), and a
// read-only file is kept.
TEST_F(ExplorerOps, APasteReplacesInADeepFolderAndKeepsAReadOnlyFile) {
    // 5 characters for \Dst\, 244 for the name and the closing backslash make 250; a.txt brings
    // the path to 255.
    const std::wstring deep = L"\\Dst\\" + std::wstring(244, L'd') + L"\\";
    ASSERT_EQ(250u, deep.size());
    ASSERT_TRUE(CreateDirectoryW((L"C:" + deep).c_str(), NULL));
    Write(L"C:" + deep + L"a.txt", "old a");
    Write(L"C:\\Dst\\a.txt", "old a");
    ASSERT_TRUE(SetFileAttributesW(L"C:\\Dst\\a.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    struct {
        std::wstring folder;
        int count;
        std::wstring refusal;
        const char *left;
    } cases[] = {
        {deep, 1, L"", "new a"},
        {L"\\Dst\\", 2, L"There was some problem with copying the file.", "old a"},
    };
    for (const auto &c : cases) {
        CopyFrom(L"\\Src\\", 3, {L"a.txt"});
        ASSERT_TRUE(e.Show(c.folder, c.count));
        e.Post(1186);
        EXPECT_EQ(L"The file a.txt already exists! Are you sure that you want to write over it?",
                  Answer(1608));
        if (!c.refusal.empty())
            EXPECT_EQ(c.refusal, Refusal());
        // The first case brings no message to wait for, so Explorer has to settle before the
        // contents are compared.
        ASSERT_TRUE(lt::Settled(e.main));
        EXPECT_EQ(c.left, Contents(L"C:" + c.folder + L"a.txt"));
        EXPECT_TRUE(e.WaitCount(c.count)); // no temporary file is left behind
    }
}

// The copy of a read-only file takes its attribute, and is still flushed and put in place of
// the file it replaces.
TEST_F(ExplorerOps, APasteOfAReadOnlyFileReplacesTheOldOneWhole) {
    Write(L"C:\\Src\\r.txt", "new r");
    // The attribute is set after the contents are written, because a read-only file can no longer
    // be opened for writing.
    ASSERT_TRUE(SetFileAttributesW(L"C:\\Src\\r.txt", FILE_ATTRIBUTE_READONLY));
    Write(L"C:\\Dst\\r.txt", "old r");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    CopyFrom(L"\\Src\\", 4, {L"r.txt"});
    ASSERT_TRUE(e.Show(L"\\Dst\\", 1));
    e.Post(1186);
    EXPECT_EQ(L"The file r.txt already exists! Are you sure that you want to write over it?",
              Answer(1608));
    ASSERT_TRUE(lt::Settled(e.main));
    // This waits half a second for a message that must not come; a null result is the success.
    EXPECT_EQ(nullptr, e.WaitDialog(L"I Don't Think So!", 500));
    EXPECT_EQ("new r", Contents(L"C:\\Dst\\r.txt"));
    EXPECT_TRUE(e.WaitCount(1)); // no temporary file is left behind
}

TEST_F(ExplorerOps, FiltersThatExcludeEachOtherSwitchEachOtherOff) {
    Write(L"C:\\Src\\tool.exe", "MZ");
    Write(L"C:\\Src\\tool.exe.txt", "t");
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(5));
    e.Command(1203); // Hide Apps
    e.Command(1209); // Refresh
    // Five items less the two whose names hold ".exe" leave three.
    EXPECT_TRUE(e.WaitCount(3));
    EXPECT_EQ(-1, e.IndexOf(L"tool.exe"));
    EXPECT_EQ(-1, e.IndexOf(L"tool.exe.txt")); // a name holding ".exe" anywhere is a program
    e.Command(1204);                           // Hide Docs turns Hide Apps off
    e.Command(1209);
    // Only the two programs are left. Had Hide Apps stayed on beside Hide Docs, the list would be
    // empty.
    EXPECT_TRUE(e.WaitCount(2));
    EXPECT_EQ(L"tool.exe", wt::ListViewItemText(e.list, 0, 0));
    EXPECT_EQ(L"tool.exe.txt", wt::ListViewItemText(e.list, 1, 0));
    e.Command(1205); // Hide Rom
    e.Command(1206); // Hide Ram turns Hide Rom off
    // The record is read after Explorer has closed, so that it holds the final state of the
    // filters.
    ASSERT_TRUE(e.Close());
    std::string record;
    ASSERT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, ex::kExplorerKey, L"riRegInfo", &record));
    ASSERT_EQ(20u, record.size());
    // The mask keeps four bits, of which two may be set: one for each pair, from the filter
    // switched on last, Hide Docs and Hide Ram.
    EXPECT_EQ(0x0100 | 0x0400, wt::Word(record, 2) & 0x0780);
}

TEST_F(ExplorerOps, RenameTakesANameButNeverAPath) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(3));
    struct {
        const wchar_t *typed;
        const wchar_t *expectFile;
    } cases[] = {
        {L"..\\Dst\\moved.txt", L"C:\\Src\\a.txt"},
        {L"C:elsewhere.txt", L"C:\\Src\\a.txt"},
        {L"renamed.txt", L"C:\\Src\\renamed.txt"},
    };
    for (const auto &c : cases) {
        int at = e.IndexOf(L"a.txt");
        ASSERT_GE(at, 0);
        e.Select({at});
        e.Post(1656);
        HWND edit = NULL;
        // The edit control appears only once Explorer has handled the posted command; until then
        // the list answers with null.
        for (DWORD w = 0; w < 10000 && !edit; w += 50) {
            edit = (HWND)SendMessageW(e.list, LVM_GETEDITCONTROL, 0, 0);
            if (!edit)
                wt::Pump(50);
        }
        ASSERT_NE(nullptr, edit);
        SendMessageW(edit, WM_SETTEXT, 0, (LPARAM)c.typed);
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(wt::WaitWindowGone(edit));
        // WM_NULL is 0 and serves here as a command id that asks for nothing. The round trip shows
        // that Explorer's window thread is answering again before the files are checked.
        ASSERT_TRUE(Quietly(WM_NULL));
        EXPECT_TRUE(wt::FileExists(c.expectFile))
            << std::string(c.typed, c.typed + wcslen(c.typed));
    }
    EXPECT_FALSE(wt::FileExists(L"C:\\Dst\\moved.txt"));
    EXPECT_TRUE(e.WaitCount(3));
}

TEST_F(ExplorerOps, NewFolderTwiceMakesOneFolder) {
    ASSERT_TRUE(e.Start(L"\\Dst\\"));
    ASSERT_TRUE(e.WaitCount(0));
    ASSERT_TRUE(Quietly(1175));
    // The second command meets a folder that already has the name. It must finish without a
    // message and without adding another item.
    ASSERT_TRUE(Quietly(1175));
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_EQ(L"New Folder", wt::ListViewItemText(e.list, 0, 0));
}

TEST_F(ExplorerOps, FoldersDoNotMoveOnOrOffTheStorageCardButFilesDo) {
    CreateDirectoryW(L"C:\\Card", NULL);
    CreateDirectoryW(L"C:\\Card\\x", NULL);
    Write(L"C:\\Card\\f.txt", "f");
    // The card is an ordinary folder that this setting names as the storage card, written before
    // Explorer starts.
    ASSERT_TRUE(wt::RegWriteString(HKEY_CURRENT_USER, ex::kSuiteKey, L"szStorageCard", L"\\Card"));
    ASSERT_TRUE(e.Start(L"\\Card\\"));
    CopyFrom(L"\\Card\\", 2, {L"x"}, 1184);
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    e.Post(1186);
    EXPECT_EQ(L"You can't move a directory to or from a Storage Card, but you can move individual "
              L"files.",
              Refusal());
    // The count is still 2, because the refused folder x stayed where it was; for the same reason
    // Dst is still empty below.
    CopyFrom(L"\\Card\\", 2, {L"f.txt"}, 1184);
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    ASSERT_TRUE(Quietly(1186));
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_TRUE(wt::FileExists(L"C:\\Card\\x"));
    EXPECT_TRUE(wt::FileExists(L"C:\\Dst\\f.txt"));
}

namespace {

// A point of the command bar's button that both of its layouts (20 pixels wide from x 3, or
// 23 from x 5) place under it, in screen coordinates.
HWND Bar(const Explorer &e) {
    return FindWindowExW(e.main, NULL, L"WrenMap", NULL);
}

POINT BarButton(const Explorer &e, int button) {
    // Button k covers 3+20k to 23+20k in one layout and 5+23k to 28+23k in the other. For k = 5
    // that is 103 to 123 and 120 to 143, so 121 lies in both. For k = 6 the two no longer overlap,
    // so one table cannot serve further buttons; button must be 0 to 5.
    static const int kX[] = {14, 35, 57, 78, 100, 121};
    POINT p = {kX[button], 12};
    ClientToScreen(Bar(e), &p);
    return p;
}

} // namespace

// A user taps a file, then Copy and Paste on the command bar, then Delete there.
TEST_F(ExplorerOps, TheBarsCopyPasteAndDeleteWorkWithTheStylus) {
    ASSERT_TRUE(e.Start(L"\\Src\\"));
    ASSERT_TRUE(e.WaitCount(3));
    ASSERT_NE(nullptr, FindWindowExW(e.main, NULL, L"WrenMap", NULL));
    ASSERT_TRUE(ex::TapOn(e.list, ex::ItemPoint(e.list, e.IndexOf(L"b.txt"))));
    ASSERT_TRUE(ex::TapOn(Bar(e), BarButton(e, 3))); // Copy
    ASSERT_TRUE(lt::InputHandled(Bar(e)));           // before the folder changes
    ASSERT_TRUE(e.Show(L"\\Dst\\", 0));
    ASSERT_TRUE(ex::TapOn(Bar(e), BarButton(e, 4))); // Paste
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_EQ("new b", Contents(L"C:\\Dst\\b.txt"));
    ex::Shot(L"pasted.bmp");
    // The pasted file is the only item, at position 0; the tap selects it for Delete.
    ASSERT_TRUE(ex::TapOn(e.list, ex::ItemPoint(e.list, 0)));
    ASSERT_TRUE(ex::TapOn(Bar(e), BarButton(e, 1))); // Delete
    // Answer is not used here because the screenshot needs the question still open.
    HWND ask = e.WaitDialog(kQuestion);
    ASSERT_NE(nullptr, ask);
    ex::Shot(L"deleteask.bmp");
    EXPECT_EQ(L"Are you sure that you want to delete b.txt?",
              ex::ControlText(GetDlgItem(ask, 2111)));
    ex::Press(ask, 1608);
    EXPECT_TRUE(e.WaitCount(0));
    EXPECT_FALSE(wt::FileExists(L"C:\\Dst\\b.txt"));
    EXPECT_EQ("new b", Contents(L"C:\\Src\\b.txt"));
    ASSERT_TRUE(ex::TapOn(Bar(e), BarButton(e, 0))); // Menu
    HWND menu = ex::WaitPopupMenu();
    ASSERT_NE(nullptr, menu);
    ex::Shot(L"barmenu.bmp");
    PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

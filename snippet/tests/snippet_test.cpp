// Snippet in a device: its window on top of a writing program that keeps the focus, the
// phrase list read from "Phrases.phr", taps in each mode, the dialogs, and a phrase typed
// into the writing program's edit through the clipboard.
#include <gtest/gtest.h>
#include "phrase_fixture.h"
#include "wrentest.h"
#include <commctrl.h>
#include <vector>

namespace {

const wchar_t kClass[] = L"WBPhrase";
const wchar_t kTitle[] = L"Snippet";

std::wstring PhraseFile() {
    return wt::SuitePath(L"Phrases.phr");
}

void WritePhrases(const std::string &bytes) {
    ASSERT_TRUE(wt::WriteFileBytes(PhraseFile(), bytes));
}

std::string ReadPhrases() {
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(PhraseFile(), &bytes));
    return bytes;
}

// Polls until the phrase file holds the expected bytes.
bool WaitPhrases(const std::string &expected, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 50) {
        std::string bytes;
        if (wt::ReadFileBytes(PhraseFile(), &bytes) && bytes == expected)
            return true;
        wt::Pump(50);
    }
    return false;
}

class SnippetTest : public ::testing::Test {
  protected:
    void StartSnippet() {
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"Snippet.exe"), L"", &snippet));
        main = wt::WaitForWindow(kClass, kTitle);
        ASSERT_NE(nullptr, main);
        // The window is shown once its list is filled.
        HWND shown = main;
        ASSERT_TRUE(wt::WaitUntil([shown] { return IsWindowVisible(shown) != 0; }));
        list = GetDlgItem(main, 1001);
        toolbar = GetDlgItem(main, 1000);
        ASSERT_NE(nullptr, list);
        ASSERT_NE(nullptr, toolbar);
    }
    HWND StartProbe() {
        EXPECT_TRUE(wt::Start(L"C:\\windows\\typeprobe.exe", L"", &probe));
        HWND w = wt::WaitForWindow(L"SnippetTypeProbe", L"Type Probe");
        // Its edit exists and the window is in front.
        wt::WaitUntil([w] { return w && GetForegroundWindow() == w && GetDlgItem(w, 100); });
        return w;
    }
    std::vector<std::wstring> Items() {
        std::vector<std::wstring> items;
        int n = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            items.push_back(wt::ListViewItemText(list, i));
        return items;
    }
    bool WaitItems(const std::vector<std::wstring> &expected, DWORD ms = 10000) {
        for (DWORD waited = 0; waited < ms; waited += 50) {
            if (Items() == expected)
                return true;
            wt::Pump(50);
        }
        return false;
    }
    RECT ItemRect(int index) {
        RECT r = {};
        r.left = LVIR_LABEL;
        wt::RemoteBuffer remote(list, sizeof(r));
        remote.Write(&r, sizeof(r));
        SendMessageW(list, LVM_GETITEMRECT, index, (LPARAM)remote.address);
        remote.Read(&r, sizeof(r));
        return r;
    }
    void TapItem(int index) {
        RECT r = ItemRect(index);
        wt::PostTap(list, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void TapTool(int command) {
        RECT r = {};
        wt::RemoteBuffer remote(toolbar, sizeof(r));
        SendMessageW(toolbar, TB_GETITEMRECT, command - 2000, (LPARAM)remote.address);
        remote.Read(&r, sizeof(r));
        wt::PostTap(toolbar, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    HWND WaitDialog(const wchar_t *title) {
        for (int i = 0; i < 200; i++) {
            HWND w = wt::FindProcessWindow(snippet.pi.dwProcessId, L"#32770", title);
            if (w && IsWindowVisible(w))
                return w;
            wt::Pump(50);
        }
        return nullptr;
    }
    // A dialog that appears within a short while (none is expected).
    HWND WaitDialogBriefly() {
        for (int i = 0; i < 10; i++) {
            HWND w = wt::FindProcessWindow(snippet.pi.dwProcessId, L"#32770", nullptr);
            if (w)
                return w;
            wt::Pump(50);
        }
        return nullptr;
    }
    bool WaitPressed(int command) {
        HWND tools = toolbar;
        return wt::WaitUntil([tools, command] {
            bool ok = true;
            for (int c = 2000; c <= 2003; c++) {
                LRESULT state = SendMessageW(tools, TB_GETSTATE, c, 0);
                bool pressed = (state & TBSTATE_PRESSED) != 0;
                ok = ok && pressed == (c == command) && (state & TBSTATE_ENABLED);
            }
            return ok;
        });
    }
    wt::Program snippet, probe;
    HWND main = nullptr, list = nullptr, toolbar = nullptr;
};

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(NULL))
        return L"<clipboard busy>";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t *p = (const wchar_t *)GlobalLock(data);
        if (p)
            text = p;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

} // namespace

// A missing file is created empty; the window sits centred at y 26, on top, without taking
// the focus from the program the user writes in; Insert is the tap mode.
TEST_F(SnippetTest, StartsOnTopOfTheWritingProgramWithoutTakingTheFocus) {
    DeleteFileW(PhraseFile().c_str());
    HWND writer = StartProbe();
    ASSERT_NE(nullptr, writer);
    ASSERT_EQ(writer, GetForegroundWindow());
    StartSnippet();
    EXPECT_TRUE(wt::FileExists(PhraseFile()));
    EXPECT_EQ("", ReadPhrases());
    EXPECT_TRUE(Items().empty());
    RECT w, bar;
    GetWindowRect(main, &w);
    GetWindowRect(toolbar, &bar);
    EXPECT_EQ(26, w.top);
    EXPECT_EQ(215, w.bottom - w.top);
    EXPECT_EQ(bar.right - bar.left, w.right - w.left);
    EXPECT_EQ((240 - (w.right - w.left)) / 2, w.left);
    EXPECT_TRUE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(WaitPressed(2000));
    EXPECT_EQ(writer, GetForegroundWindow());
    // One tooltip a button.
    HWND tips = (HWND)SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0);
    ASSERT_NE(nullptr, tips);
    EXPECT_EQ(8, (int)SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0));
    wt::Screenshot(L"\\snippet-empty.bmp");
    // A second start hands over to the first and ends.
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Snippet.exe"), L"", &second));
    EXPECT_EQ(0u, second.Wait());
    EXPECT_TRUE(snippet.Running());
}

// The parent link and the folders come first by their prefixed texts, the prefix comes off;
// a folder tap opens it, the parent link goes back.
TEST_F(SnippetTest, ListsFoldersFirstThenPhrasesSortedAndOpensFolders) {
    WritePhrases(pf::Phrase(0, L"beta", L"b") + pf::Folder(0, 3, L"Zeta") +
                 pf::Phrase(0, L"Alpha", L"a") + pf::Phrase(0, L"-> odd", L"o") +
                 pf::Folder(0, 1, L"apps") + pf::Phrase(0, L"7up", L"7") +
                 pf::Record(0, 0, L"", L"", true) + pf::Phrase(3, L"inside", L"i") +
                 pf::Folder(3, 4, L"deeper"));
    StartSnippet();
    // An empty title sorts before every prefixed text.
    const std::vector<std::wstring> top = {L"",    L"apps",  L"odd", L"Zeta",
                                           L"7up", L"Alpha", L"beta"};
    EXPECT_TRUE(WaitItems(top)) << ::testing::PrintToString(Items());
    wt::Screenshot(L"\\snippet-list.bmp");
    TapItem(3);
    EXPECT_TRUE(WaitItems({L"Parent", L"deeper", L"inside"})) << ::testing::PrintToString(Items());
    // The parent link deletes nothing in Delete mode and only restores Insert mode in
    // Properties mode.
    std::string before = ReadPhrases();
    TapTool(2001);
    EXPECT_TRUE(WaitPressed(2001));
    TapItem(0);
    EXPECT_TRUE(WaitPressed(2000));
    TapTool(2002);
    EXPECT_TRUE(WaitPressed(2002));
    TapItem(0);
    EXPECT_TRUE(WaitPressed(2000));
    EXPECT_EQ(nullptr, WaitDialogBriefly());
    EXPECT_EQ(before, ReadPhrases());
    EXPECT_TRUE(WaitItems({L"Parent", L"deeper", L"inside"}));
    TapItem(0);
    EXPECT_TRUE(WaitItems(top));
    EXPECT_TRUE(snippet.Running());
}

// A tap (real input) on a phrase: the clipboard holds its text, the key strokes paste it
// into the writing program's focused edit, and Snippet closes.
TEST_F(SnippetTest, ATappedPhraseIsTypedIntoTheFocusedEditOfTheWritingProgram) {
    const std::wstring text = L"Kind regards,\r\nAda Quill";
    WritePhrases(pf::Phrase(0, L"Greeting", L"Hello there") + pf::Phrase(0, L"Sign", text));
    HWND writer = StartProbe();
    ASSERT_NE(nullptr, writer);
    HWND edit = GetDlgItem(writer, 100);
    StartSnippet();
    ASSERT_TRUE(WaitItems({L"Greeting", L"Sign"}));
    ASSERT_EQ(writer, GetForegroundWindow());
    RECT r = ItemRect(1);
    POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &at);
    // Not brought forward (the writing program keeps the front): the tap waits until the
    // point shows the list.
    ASSERT_TRUE(wt::WaitUntil([&] {
        HWND shown = WindowFromPoint(at);
        return shown == list || IsChild(list, shown);
    }));
    wt::RealTap(at.x, at.y);
    EXPECT_TRUE(wt::WaitWindowGone(main));
    EXPECT_EQ(0u, snippet.Wait());
    std::wstring typed;
    for (int i = 0; i < 200 && typed != text; i++) {
        typed = wt::WindowText(edit);
        wt::Pump(50);
    }
    EXPECT_EQ(text, typed);
    EXPECT_EQ(text, ClipboardText());
    wt::Screenshot(L"\\snippet-typed.bmp");
}

// New Phrase and New Folder append their records; an empty title shows the text.
TEST_F(SnippetTest, NewPhraseAndNewFolderAppendTheirRecords) {
    std::string first = pf::Phrase(0, L"First", L"1");
    WritePhrases(first);
    StartSnippet();
    TapTool(2005);
    HWND dialog = WaitDialog(L"Phrase Properties");
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextW(dialog, 105, L"abc");
    wt::Screenshot(L"\\snippet-phrase-dialog.bmp");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    std::string untitled = pf::Record(0, 0, L"abc", L"abc", true, 2 * (28 + 4 + 3));
    EXPECT_TRUE(WaitPhrases(first + untitled));
    EXPECT_TRUE(WaitItems({L"abc", L"First"}));

    TapTool(2006);
    dialog = WaitDialog(L"New Folder");
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextW(dialog, 104, L"Work");
    wt::Screenshot(L"\\snippet-folder-dialog.bmp");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_TRUE(WaitPhrases(first + untitled + pf::Folder(0, 1, L"Work")));
    EXPECT_TRUE(WaitItems({L"Work", L"abc", L"First"}));
}

// Properties shows the record, and OK moves the edited record to the end of the file; the
// mode falls back to Insert.
TEST_F(SnippetTest, PropertiesEditsMoveTheRecordToTheEnd) {
    std::string a = pf::Phrase(0, L"Address", L"1 Main St");
    std::string b = pf::Phrase(0, L"Bye", L"See you");
    WritePhrases(a + b);
    StartSnippet();
    ASSERT_TRUE(WaitItems({L"Address", L"Bye"}));
    TapTool(2002);
    EXPECT_TRUE(WaitPressed(2002));
    TapItem(0);
    HWND dialog = WaitDialog(L"Phrase Properties");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Address", wt::WindowText(GetDlgItem(dialog, 104)));
    EXPECT_EQ(L"1 Main St", wt::WindowText(GetDlgItem(dialog, 105)));
    SetDlgItemTextW(dialog, 105, L"2 High St");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_TRUE(WaitPhrases(b + pf::Phrase(0, L"Address", L"2 High St")));
    EXPECT_TRUE(WaitItems({L"Address", L"Bye"}));
    EXPECT_TRUE(WaitPressed(2000));
}

// Delete mode on a folder moves its phrase up; Cut and Paste move a phrase into the folder
// shown, and again into another.
TEST_F(SnippetTest, DeleteAFolderAndCutAndPasteAPhrase) {
    std::string keep = pf::Folder(0, 1, L"Keep");
    std::string drop = pf::Folder(0, 2, L"Drop");
    std::string inDrop = pf::Phrase(2, L"Orphan", L"o");
    std::string loose = pf::Phrase(0, L"Loose", L"l");
    WritePhrases(keep + drop + inDrop + loose);
    StartSnippet();
    ASSERT_TRUE(WaitItems({L"Drop", L"Keep", L"Loose"}));
    TapTool(2001);
    EXPECT_TRUE(WaitPressed(2001));
    TapItem(0);
    std::string orphan = inDrop;
    orphan[0] = 0;
    EXPECT_TRUE(WaitPhrases(keep + orphan + loose));
    EXPECT_TRUE(WaitItems({L"Keep", L"Loose", L"Orphan"}));
    EXPECT_TRUE(WaitPressed(2000));

    TapTool(2003);
    EXPECT_TRUE(WaitPressed(2003));
    TapItem(1); // Loose
    EXPECT_TRUE(WaitPressed(2000));
    TapItem(0); // open Keep
    ASSERT_TRUE(WaitItems({L"Parent"}));
    TapTool(2004);
    std::string moved = loose;
    moved[0] = 1;
    EXPECT_TRUE(WaitPhrases(keep + orphan + moved));
    EXPECT_TRUE(WaitItems({L"Parent", L"Loose"}));
    TapItem(0); // back to the top: the mark stays, Paste moves it again
    ASSERT_TRUE(WaitItems({L"Keep", L"Orphan"}));
    TapTool(2004);
    EXPECT_TRUE(WaitPhrases(keep + orphan + loose));
    EXPECT_TRUE(WaitItems({L"Keep", L"Loose", L"Orphan"}));
}

// A phrase file that another program holds open against writing: OK reports it, the dialog
// stays open with what was typed, and the file is unchanged.
TEST_F(SnippetTest, AFailedWriteIsReportedAndChangesNothing) {
    std::string a = pf::Phrase(0, L"Only", L"one");
    WritePhrases(a);
    StartSnippet();
    ASSERT_TRUE(WaitItems({L"Only"}));
    HANDLE holder = CreateFileW(PhraseFile().c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                                OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    TapTool(2005);
    HWND dialog = WaitDialog(L"Phrase Properties");
    ASSERT_NE(nullptr, dialog);
    SetDlgItemTextW(dialog, 104, L"Two");
    SetDlgItemTextW(dialog, 105, L"second");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    HWND message = WaitDialog(L"I Don't Think So!");
    ASSERT_NE(nullptr, message);
    EXPECT_NE(std::wstring::npos, wt::WindowText(GetDlgItem(message, 0xFFFF)).find(L"Phrases.phr"));
    wt::Screenshot(L"\\snippet-failed.bmp");
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wt::WaitWindowGone(message));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(L"second", wt::WindowText(GetDlgItem(dialog, 105)));
    CloseHandle(holder);
    EXPECT_EQ(a, ReadPhrases());
}

// The other files of the installation folder that begin with "phr" (the system's temporary
// names), with their bytes.
std::vector<std::string> KeptCopies() {
    std::vector<std::string> copies;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW(wt::SuitePath(L"phr*.tmp").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return copies;
    do {
        std::string bytes;
        if (wt::ReadFileBytes(wt::SuitePath(found.cFileName), &bytes))
            copies.push_back(bytes);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    return copies;
}

// A phrase file damaged behind its visible phrase (its last record cut short): before an
// edit, a delete or a new phrase the user is asked whether to cut it. No leaves the file as
// it was, so no phrase vanishes; Yes cuts it at its last whole record, keeps the damaged file
// beside it, and the change then goes on.
TEST_F(SnippetTest, ADamagedPhraseFileIsCutOnlyWhenTheUserSaysSo) {
    std::string a = pf::Phrase(0, L"Visible", L"kept");
    std::string damaged = a + pf::Phrase(0, L"Tail", L"cut short").substr(0, 9);
    WritePhrases(damaged);
    StartSnippet();
    ASSERT_TRUE(WaitItems({L"Visible"}));
    struct Attempt {
        const char *what;
        int tool;  // the tool button that starts it
        bool item; // then a tap on the visible phrase
    } attempts[] = {
        {"Properties", 2002, true},
        {"New Phrase", 2005, false},
        {"Delete", 2001, true},
    };
    for (const Attempt &at : attempts) {
        SCOPED_TRACE(at.what);
        TapTool(at.tool);
        if (at.item)
            TapItem(0);
        HWND question = WaitDialog(L"Are You Sure?");
        ASSERT_NE(nullptr, question);
        EXPECT_NE(std::wstring::npos,
                  wt::WindowText(GetDlgItem(question, 0xFFFF)).find(L"Phrases.phr is damaged"));
        PostMessageW(question, WM_COMMAND, IDNO, 0);
        EXPECT_TRUE(wt::WaitWindowGone(question));
        EXPECT_EQ(nullptr, WaitDialogBriefly());
        EXPECT_EQ(damaged, ReadPhrases());
        EXPECT_TRUE(KeptCopies().empty());
        EXPECT_TRUE(WaitItems({L"Visible"}));
    }
    // Yes: the file is cut, the damaged one kept, and the edit opens on the phrase.
    TapTool(2002);
    TapItem(0);
    HWND question = WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, question);
    PostMessageW(question, WM_COMMAND, IDYES, 0);
    HWND dialog = WaitDialog(L"Phrase Properties");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"Visible", wt::WindowText(GetDlgItem(dialog, 104)));
    EXPECT_EQ(a, ReadPhrases());
    EXPECT_EQ(std::vector<std::string>{damaged}, KeptCopies());
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    // The whole file is not asked about again.
    TapTool(2005);
    dialog = WaitDialog(L"Phrase Properties");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(nullptr, wt::FindProcessWindow(snippet.pi.dwProcessId, L"#32770", L"Are You Sure?"));
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

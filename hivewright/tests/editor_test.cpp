// The editor in a device: started, found by class and title, driven with the messages its
// controls send; the registry and the files read back.
#include <gtest/gtest.h>
#include "wrentest.h"
#include "regsnapshot.h"

static const wchar_t kKey[] = L"Software\\HiveEdit";

// On a loaded machine the editor may not get to run for some seconds (a disk that is slow
// to take the written files holds up the writer and the registry alike): what the tests wait
// for is given this long, and a text is asked for just as patiently.
static const DWORD kPatience = 30000;

static std::wstring ShownText(HWND window) {
    wchar_t text[512] = L"";
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 512, (LPARAM)text, SMTO_NORMAL, kPatience,
                             &length))
        return L"(no answer)";
    return std::wstring(text, length < 512 ? length : 511);
}

struct Editor {
    wt::Program program;
    HWND frame = NULL;
    HWND dialog = NULL;

    bool Start() {
        if (!wt::Start(wt::SuitePath(L"Hivewright.exe"), L"", &program))
            return false;
        frame = wt::WaitForWindow(L"MrlHivewright", L"Wren Hivewright", kPatience);
        dialog = WaitDialog(L"Registry Properties");
        if (!frame || !dialog)
            return false;
        Settle(); // the dialog has taken what its start posted
        return true;
    }
    ~Editor() {
        if (dialog)
            PostMessageW(dialog, WM_CLOSE, 0, 0);
        if (program.Wait(5000) == STILL_ACTIVE)
            program.Kill();
    }
    HWND WaitDialog(const wchar_t *title, DWORD ms = kPatience) {
        HWND w = NULL;
        if (wt::WaitUntil(
                [&] {
                    w = wt::FindProcessWindow(program.pi.dwProcessId, NULL, title);
                    return w && IsWindowVisible(w);
                },
                ms))
            return w;
        return NULL;
    }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
    std::wstring Text(int id) const { return ShownText(Item(id)); }
    std::vector<std::wstring> Entries(int id) const {
        std::vector<std::wstring> out;
        int n = (int)SendMessageW(Item(id), CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            wchar_t text[512] = {};
            if (SendMessageW(Item(id), CB_GETLBTEXTLEN, i, 0) < 512)
                SendMessageW(Item(id), CB_GETLBTEXT, i, (LPARAM)text);
            out.push_back(text);
        }
        return out;
    }
    // Chooses an entry of a list as the stylus would: the selection, then its notification.
    bool Choose(int id, const std::wstring &entry) {
        LRESULT at = CB_ERR;
        if (!wt::WaitUntil([&] {
                at = SendMessageW(Item(id), CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry.c_str());
                return at != CB_ERR;
            }))
            return false;
        // A list the editor dropped down is closed first, as a tap elsewhere would close it,
        // so its closing takes no part in the choice.
        if (SendMessageW(Item(id), CB_GETDROPPEDSTATE, 0, 0)) {
            SendMessageW(Item(id), CB_SHOWDROPDOWN, FALSE, 0);
            Settle();
        }
        SendMessageW(Item(id), CB_SETCURSEL, at, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)Item(id));
        return true;
    }
    bool Walk(std::initializer_list<const wchar_t *> path) {
        for (const wchar_t *name : path)
            if (!Choose(2205, name))
                return false;
        return true;
    }
    // Buttons that may open a dialog of their own are pressed without waiting for it.
    void Press(int id, HWND in = NULL) {
        HWND d = in ? in : dialog;
        PostMessageW(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(d, id));
    }
    // Types into the data edit and presses Set.
    void TypeAndSet(const wchar_t *text) {
        SetWindowTextW(Item(2212), text);
        Press(1588);
        Settle();
    }
    // Returns once the editor has dispatched everything posted to it before: a marker posted
    // behind it (the value list's horizontal extent, which the editor does not use) is
    // waited for. A sent message would be answered before the posted ones are taken.
    void Settle() {
        static unsigned marker = 0;
        WPARAM mark = 1 + (++marker % 1000);
        HWND values = Item(2206);
        PostMessageW(values, CB_SETHORIZONTALEXTENT, mark, 0);
        bool taken = wt::WaitUntil(
            [&] {
                DWORD_PTR got = 0;
                return SendMessageTimeoutW(values, CB_GETHORIZONTALEXTENT, 0, 0, SMTO_NORMAL, 1000,
                                           &got) &&
                       got == mark;
            },
            kPatience);
        EXPECT_TRUE(taken) << "the editor did not come to what was posted to it";
    }
};

static void MakeTestKey() {
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"name", L"first text");
    wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"count", 0x1A);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"blob", REG_BINARY, "\x01\x02\x03", 3);
    wt::RegWriteString(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Inner\\Deepest", L"v", L"x");
}

TEST(HiveEditor, StartsOnceAndShowsTheRootList) {
    Editor e;
    ASSERT_TRUE(e.Start());
    EXPECT_EQ((std::vector<std::wstring>{L"HKEY_CLASSES_ROOT", L"HKEY_CURRENT_USER",
                                         L"HKEY_LOCAL_MACHINE", L"HKEY_USERS"}),
              e.Entries(2205));
    EXPECT_EQ(L"Key: \\", e.Text(1585));
    EXPECT_EQ(L"Data Type", e.Text(1587));
    wt::Program second;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"Hivewright.exe"), L"", &second));
    EXPECT_EQ(0u, second.Wait(kPatience));
    EXPECT_TRUE(e.program.Running());
    // Other programs close the editor through its frame window.
    PostMessageW(e.frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, e.program.Wait(kPatience));
    e.dialog = NULL;
}

// The browse path holds sixteen levels: a seventeenth is not entered.
TEST(HiveEditor, BrowsePathStopsAtSixteenLevels) {
    std::wstring deep = kKey; // levels 1 to 3
    for (int level = 4; level <= 17; level++)
        deep += L"\\Level" + std::to_wstring(level);
    wt::RegWriteDword(HKEY_CURRENT_USER, deep, L"bottom", 1);
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    for (int level = 4; level <= 16; level++)
        ASSERT_TRUE(e.Walk({(L"Level" + std::to_wstring(level)).c_str()})) << level;
    EXPECT_EQ(L"Key: Level16", e.Text(1585));
    ASSERT_TRUE(e.Walk({L"Level17"}));
    EXPECT_EQ(L"Key: Level16", e.Text(1585));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Level17"}), e.Entries(2205));
    ASSERT_TRUE(e.Walk({L".."}));
    EXPECT_EQ(L"Key: Level15", e.Text(1585));
}

TEST(HiveEditor, NavigatesShowsAndSetsValues) {
    MakeTestKey();
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    EXPECT_EQ(L"Key: HiveEdit", e.Text(1585));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Inner"}), e.Entries(2205));
    EXPECT_EQ((std::vector<std::wstring>{L"blob", L"count", L"name"}), e.Entries(2206));

    ASSERT_TRUE(e.Choose(2206, L"count"));
    EXPECT_EQ(L"Double Word", e.Text(1587));
    EXPECT_EQ(L"1A", e.Text(2212));
    e.TypeAndSet(L"ff");
    DWORD count = 0;
    EXPECT_TRUE(wt::RegReadDword(HKEY_CURRENT_USER, kKey, L"count", &count));
    EXPECT_EQ(255u, count);

    ASSERT_TRUE(e.Choose(2206, L"name"));
    EXPECT_EQ(L"String", e.Text(1587));
    EXPECT_EQ(L"first text", e.Text(2212));
    EXPECT_TRUE(wt::Screenshot(L"C:\\hive-value.bmp"));
    e.TypeAndSet(L"second text");
    std::wstring name;
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kKey, L"name", &name));
    EXPECT_EQ(L"second text", name);

    // Another type cannot be set, and nothing shown before reaches it.
    ASSERT_TRUE(e.Choose(2206, L"blob"));
    EXPECT_EQ(L"Binary", e.Text(1587));
    EXPECT_EQ(L"Can't show or edit value", e.Text(2212));
    e.TypeAndSet(L"stale");
    std::string blob;
    DWORD type = 0;
    EXPECT_TRUE(wt::RegReadBytes(HKEY_CURRENT_USER, kKey, L"blob", &blob, &type));
    EXPECT_EQ(std::string("\x01\x02\x03"), blob);
    EXPECT_EQ((DWORD)REG_BINARY, type);

    // Into a key without values the key list drops down; ".." at the top brings the root list.
    ASSERT_TRUE(e.Walk({L"Inner"}));
    EXPECT_EQ(L"Key: Inner", e.Text(1585));
    EXPECT_TRUE(SendMessageW(e.Item(2205), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(L"", e.Text(2212));
    ASSERT_TRUE(e.Walk({L"..", L"..", L"..", L".."}));
    EXPECT_EQ(L"Key: \\", e.Text(1585));
    EXPECT_EQ(4, (int)SendMessageW(e.Item(2205), CB_GETCOUNT, 0, 0));
    EXPECT_TRUE(SendMessageW(e.Item(2205), CB_GETDROPPEDSTATE, 0, 0));
}

static bool RunFileDialog(Editor &e, int button, const wchar_t *caption, const wchar_t *name,
                          std::vector<std::wstring> *listed = nullptr);

// Answers the text of the message box "I Don't Think So!" and closes it with OK.
static std::wstring Refusal(Editor &e) {
    HWND box = e.WaitDialog(L"I Don't Think So!");
    if (!box)
        return L"(no message)";
    std::wstring text = ShownText(GetDlgItem(box, 0xFFFF));
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(wt::WaitWindowGone(box, kPatience));
    e.Settle();
    return text;
}

// Importing a file that is not there imports nothing, says so, and ends at the root list.
TEST(HiveEditor, ImportOfAMissingFileShowsTheRootList) {
    MakeTestKey();
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    ASSERT_TRUE(RunFileDialog(e, 1591, L"Import Reg File", L"missing"));
    EXPECT_EQ(L"Can't process missing.reg", Refusal(e));
    EXPECT_EQ(L"Key: \\", e.Text(1585));
    EXPECT_EQ(4u, e.Entries(2205).size());
    EXPECT_TRUE(e.Entries(2206).empty());
}

// A value the 8-bit file cannot hold is not written, and the export says so; the rest is
// written all the same.
TEST(HiveEditor, ExportTellsOfValuesTheFileCannotHold) {
    MakeTestKey();
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"cyrillic", L"\u0416");
    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg").c_str(), NULL));
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    ASSERT_TRUE(RunFileDialog(e, 1592, L"Export Reg File", L"partly"));
    EXPECT_EQ(L"Can't process partly.reg", Refusal(e));
    std::string text;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Reg\\partly.reg"), &text));
    EXPECT_NE(std::string::npos, text.find("\"name\"=\"first text\"\r\n"));
    EXPECT_EQ(std::string::npos, text.find("cyrillic"));
}

TEST(HiveEditor, CreatesAndDeletesValuesAndKeys) {
    MakeTestKey();
    Editor e;
    ASSERT_TRUE(e.Start());
    // A root is never emptied whole: Delete there asks nothing and does nothing.
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER"}));
    e.Press(1590);
    e.Settle();
    EXPECT_EQ(NULL, wt::FindProcessWindow(e.program.pi.dwProcessId, NULL, L"Are You Sure?"));
    EXPECT_TRUE(wt::RegKeyExists(HKEY_CURRENT_USER, kKey));
    ASSERT_TRUE(e.Walk({L"Software", L"HiveEdit"}));
    struct Entry {
        const wchar_t *name;
        int kind; // 1612 key, 1613 value
        int type; // 1614 double word, 1615 string
    } entries[] = {{L"new dword", 1613, 1614}, {L"new string", 1613, 1615}, {L"NewKey", 1612, 0}};
    ASSERT_TRUE(e.Choose(2206, L"name"));
    ASSERT_EQ(L"first text", e.Text(2212));
    for (const Entry &entry : entries) {
        e.Press(1589);
        HWND box = e.WaitDialog(L"New Registry Entry");
        ASSERT_TRUE(box != NULL);
        SetWindowTextW(GetDlgItem(box, 2221), entry.name);
        SendMessageW(GetDlgItem(box, entry.kind), BM_CLICK, 0, 0);
        if (entry.type)
            SendMessageW(GetDlgItem(box, entry.type), BM_CLICK, 0, 0);
        if (entry.type == 1615) {
            EXPECT_TRUE(wt::Screenshot(L"C:\\hive-new.bmp"));
        }
        e.Press(1606, box);
        ASSERT_TRUE(wt::WaitWindowGone(box, kPatience));
    }
    DWORD dword = 1;
    EXPECT_TRUE(wt::RegReadDword(HKEY_CURRENT_USER, kKey, L"new dword", &dword));
    EXPECT_EQ(0u, dword);
    std::wstring text = L"x";
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kKey, L"new string", &text));
    EXPECT_EQ(L"", text);
    EXPECT_TRUE(wt::RegKeyExists(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\NewKey"));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"Inner", L"NewKey"}), e.Entries(2205));
    EXPECT_EQ(5u, e.Entries(2206).size());
    EXPECT_EQ(L"", e.Text(2212)) << "the refilled list has nothing selected, nothing shown";
    EXPECT_EQ(L"Data Type", e.Text(1587));

    // A value that exists is not created again over its data.
    e.Press(1589);
    HWND box = e.WaitDialog(L"New Registry Entry");
    ASSERT_TRUE(box != NULL);
    SetWindowTextW(GetDlgItem(box, 2221), L"name");
    SendMessageW(GetDlgItem(box, 1613), BM_CLICK, 0, 0);
    e.Press(1606, box);
    HWND refused = e.WaitDialog(L"I Don't Think So!");
    ASSERT_TRUE(refused != NULL);
    EXPECT_EQ(L"Sorry! There was an error in creating the Key or Value",
              ShownText(GetDlgItem(refused, 0xFFFF)));
    SendMessageW(GetDlgItem(refused, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(wt::WaitWindowGone(box, kPatience));
    std::wstring kept;
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kKey, L"name", &kept));
    EXPECT_EQ(L"first text", kept);

    // A value is deleted without asking.
    ASSERT_TRUE(e.Choose(2206, L"new dword"));
    e.Press(1590);
    e.Settle();
    std::string b;
    EXPECT_FALSE(wt::RegReadBytes(HKEY_CURRENT_USER, kKey, L"new dword", &b));
    EXPECT_EQ(4u, e.Entries(2206).size());

    // The current key goes with everything below it after one question, and the view is its
    // parent's.
    ASSERT_TRUE(e.Walk({L"Inner"}));
    e.Press(1590);
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_TRUE(ask != NULL);
    EXPECT_NE(std::wstring::npos,
              ShownText(GetDlgItem(ask, 0xFFFF)).find(L"delete the key Inner?"));
    SendMessageW(GetDlgItem(ask, IDYES), BM_CLICK, 0, 0);
    ASSERT_TRUE(wt::WaitWindowGone(ask, kPatience));
    e.Settle();
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Inner"));
    EXPECT_EQ(L"Key: HiveEdit", e.Text(1585));
    EXPECT_EQ((std::vector<std::wstring>{L"..", L"NewKey"}), e.Entries(2205));
}

static bool RunFileDialog(Editor &e, int button, const wchar_t *caption, const wchar_t *name,
                          std::vector<std::wstring> *listed) {
    e.Press(button);
    HWND box = e.WaitDialog(caption);
    if (!box)
        return false;
    if (listed) {
        // What the dialog has still to paint is painted now, then the picture is taken.
        RedrawWindow(box, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(wt::Screenshot(L"C:\\hive-files.bmp"));
        HWND list = GetDlgItem(box, 1016);
        int n = (int)SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            wchar_t text[64] = {};
            SendMessageW(list, LB_GETTEXT, i, (LPARAM)text);
            listed->push_back(text);
        }
        LRESULT at = SendMessageW(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
        SendMessageW(list, LB_SETCURSEL, at, 0);
        SendMessageW(box, WM_COMMAND, MAKEWPARAM(1016, LBN_DBLCLK), (LPARAM)list);
    } else {
        SetWindowTextW(GetDlgItem(box, 2207), name);
        e.Press(1606, box);
    }
    if (!wt::WaitWindowGone(box, kPatience))
        return false;
    e.Settle(); // the import or export that follows the dialog is over
    return true;
}

// Export a key to "Reg\name.reg", delete it, import the file: every value back byte for byte.
TEST(HiveEditor, ExportDeleteImportBringsEverythingBack) {
    MakeTestKey();
    WriteEveryType(std::wstring(kKey) + L"\\Inner", L"type");
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, kKey);
    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg").c_str(), NULL));
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Reg\\older.reg"), "REGEDIT4\r\n"));
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    ASSERT_TRUE(RunFileDialog(e, 1592, L"Export Reg File", L"saved"));
    std::string text;
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Reg\\saved.reg"), &text));
    EXPECT_EQ(0u, text.find("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\HiveEdit]\r\n"));

    ASSERT_TRUE(wt::Screenshot(L"C:\\hivewright.bmp"));
    e.Press(1590);
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_TRUE(ask != NULL);
    SendMessageW(GetDlgItem(ask, IDYES), BM_CLICK, 0, 0);
    ASSERT_TRUE(wt::WaitWindowGone(ask, kPatience));
    e.Settle();
    ASSERT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, kKey));
    EXPECT_EQ(L"Key: Software", e.Text(1585));

    std::vector<std::wstring> listed;
    ASSERT_TRUE(RunFileDialog(e, 1591, L"Import Reg File", L"saved", &listed));
    EXPECT_EQ((std::vector<std::wstring>{L"older", L"saved"}), listed);
    e.Settle();
    EXPECT_EQ(L"Key: \\", e.Text(1585));
    EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, kKey)));

    // Export into a file that exists replaces it.
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit", L"Inner"}));
    ASSERT_TRUE(RunFileDialog(e, 1592, L"Export Reg File", L"older"));
    ASSERT_TRUE(wt::ReadFileBytes(wt::SuitePath(L"Reg\\older.reg"), &text));
    EXPECT_EQ(0u, text.find("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\HiveEdit\\Inner]\r\n"));
}

// A typed name that would lead out of "Reg" is refused, and the dialog stays open for
// another name; nothing is written anywhere.
TEST(HiveEditor, FileNamesThatLeaveTheRegFolderAreRefused) {
    MakeTestKey();
    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg").c_str(), NULL));
    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg\\sub").c_str(), NULL));
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(e.Walk({L"HKEY_CURRENT_USER", L"Software", L"HiveEdit"}));
    struct Case {
        const wchar_t *name;
        const wchar_t *escape; // where the file would land
    } cases[] = {
        {L"..\\out", L"out.reg"}, {L"../out", L"out.reg"},      {L"sub\\in", L"Reg\\sub\\in.reg"},
        {L"..", L"Reg\\...reg"},  {L"C:\\top", L"C:\\top.reg"}, {L"C:top", L"top.reg"},
    };
    for (const Case &c : cases) {
        e.Press(1592);
        HWND box = e.WaitDialog(L"Export Reg File");
        ASSERT_TRUE(box != NULL);
        SetWindowTextW(GetDlgItem(box, 2207), c.name);
        e.Press(1606, box);
        EXPECT_EQ(std::wstring(L"Can't process ") + c.name, Refusal(e)) << c.name;
        EXPECT_TRUE(IsWindowVisible(box)) << c.name;
        e.Press(IDCANCEL, box);
        EXPECT_TRUE(wt::WaitWindowGone(box, kPatience));
        std::wstring at = c.escape[1] == L':' ? c.escape : wt::SuitePath(c.escape);
        EXPECT_FALSE(wt::FileExists(at)) << c.name;
    }
    EXPECT_FALSE(wt::FileExists(L"C:\\out.reg"));
}

// The host's regedit exports a key as version-5 text in UTF-16; users also keep such files in
// UTF-8. Both come back through Import with every value: strings in and beyond 8 bits,
// expandable and multi-strings, binaries (an empty one too), double words and 64-bit values.
TEST(HiveEditor, RegeditFilesInUtf16AndUtf8ImportThroughTheDialog) {
    const std::wstring inner = std::wstring(kKey) + L"\\Gr\u00f6\u00dfe \u0416";
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"", L"the default");
    wt::RegWriteString(HKEY_CURRENT_USER, kKey, L"text", L"caf\u00e9 \u20ac \u0416 \"q\" \\ end");
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"expand", REG_EXPAND_SZ,
                      (const char *)L"%SystemRoot%\\\u0416", 2 * 15);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"multi", REG_MULTI_SZ,
                      (const char *)L"one\0\u0416\0", 2 * 7);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"binary", REG_BINARY,
                      "\x00\x01\x02\xfe\xff\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0"
                      "\xd0\xe0\xf0\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb",
                      31);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"empty binary", REG_BINARY, "", 0);
    wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"dword", 0xDEADBEEF);
    wt::RegWriteBytes(HKEY_CURRENT_USER, kKey, L"qword", 11, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    wt::RegWriteString(HKEY_CURRENT_USER, inner, L"\u0416 name", L"x");
    RegSnapshot before = Snapshot(HKEY_CURRENT_USER, kKey);
    ASSERT_EQ(2u, before.size());
    ASSERT_EQ(8u, before[L""].size());

    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg").c_str(), NULL));
    const std::wstring utf16 = wt::SuitePath(L"Reg\\wide.reg");
    RunRegedit(L"/E \"" + utf16 + L"\" HKEY_CURRENT_USER\\Software\\HiveEdit");
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(utf16, &bytes));
    ASSERT_GT(bytes.size(), 2u);
    ASSERT_EQ("\xff\xfe", bytes.substr(0, 2));
    std::wstring wide((const wchar_t *)(bytes.data() + 2), (bytes.size() - 2) / 2);
    ASSERT_EQ(0u, wide.find(L"Windows Registry Editor Version 5.00\r\n"));
    std::string utf8(
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), NULL, 0, NULL, NULL), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), &utf8[0], (int)utf8.size(),
                        NULL, NULL);
    ASSERT_TRUE(wt::WriteFileBytes(wt::SuitePath(L"Reg\\narrow.reg"), utf8));

    Editor e;
    ASSERT_TRUE(e.Start());
    for (const wchar_t *name : {L"wide", L"narrow"}) {
        ASSERT_TRUE(wt::RegDeleteTree(HKEY_CURRENT_USER, kKey));
        std::vector<std::wstring> listed;
        ASSERT_TRUE(RunFileDialog(e, 1591, L"Import Reg File", name, &listed));
        EXPECT_EQ((std::vector<std::wstring>{L"narrow", L"wide"}), listed);
        EXPECT_EQ(L"Key: \\", e.Text(1585));
        EXPECT_EQ(L"", Differences(before, Snapshot(HKEY_CURRENT_USER, kKey))) << name;
    }
}

// A version-5 file removes what its deletion lines name: "[-KEY]" the key with everything
// below it, "name"=- a value. A line it cannot read is named by its number, and the lines
// after it are still read.
TEST(HiveEditor, Version5DeletionsAndABadLine) {
    MakeTestKey();
    wt::RegWriteDword(HKEY_CURRENT_USER, kKey, L"v", 7);
    ASSERT_TRUE(CreateDirectoryW((wt::SuiteDir() + L"Reg").c_str(), NULL));
    const std::wstring text = L"Windows Registry Editor Version 5.00\r\n"
                              L"\r\n"
                              L"[-HKEY_CURRENT_USER\\Software\\HiveEdit\\Inner]\r\n"
                              L"\r\n"
                              L"[HKEY_CURRENT_USER\\Software\\HiveEdit]\r\n"
                              L"\"v\"=-\r\n"
                              L"\"bad\"=word:1\r\n"
                              L"\"after\"=\"\u0416\"\r\n";
    ASSERT_TRUE(
        wt::WriteFileBytes(wt::SuitePath(L"Reg\\remove.reg"),
                           "\xff\xfe" + std::string((const char *)text.data(), text.size() * 2)));
    Editor e;
    ASSERT_TRUE(e.Start());
    ASSERT_TRUE(RunFileDialog(e, 1591, L"Import Reg File", L"remove"));
    EXPECT_EQ(L"Can't process remove.reg:7", Refusal(e));
    EXPECT_FALSE(wt::RegKeyExists(HKEY_CURRENT_USER, std::wstring(kKey) + L"\\Inner"));
    std::string b;
    EXPECT_FALSE(wt::RegReadBytes(HKEY_CURRENT_USER, kKey, L"v", &b));
    std::wstring after;
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kKey, L"after", &after));
    EXPECT_EQ(L"\u0416", after);
    EXPECT_TRUE(wt::RegReadString(HKEY_CURRENT_USER, kKey, L"name", &after));
    EXPECT_EQ(L"Key: \\", e.Text(1585));
}

// The Start-Menu import in the real desktop: shortcuts written into the device's Start Menu,
// the import dialog driven with taps, the button file read back after the desktop closed.
#include "desk_fixture.h"
#include "btndisk.h"
#include "btnwalk.h"
#include <shellapi.h>
#include <map>

using desk::Desktop;

namespace {

// The trailing backslash lets relative shortcut names be appended directly.
const wchar_t kStartMenu[] = L"C:\\Windows\\Start Menu\\";
const wchar_t kImportTitle[] = L"Import from Start Menu";
const int kEverything = 1732, kSince = 1733, kPreserve = 1734, kOk = 1606;

// Keeps one char for each wide character, which is enough for the plain ASCII names printed in
// failure messages.
std::string Narrow(const std::wstring &w) {
    return std::string(w.begin(), w.end());
}

// A shortcut as the platform writes it: the quoted program's length, "#", the quoted program.
void MakeShortcut(const std::wstring &relative, const std::string &program) {
    std::wstring path = kStartMenu + relative;
    // Creates each folder on the way, since CreateDirectoryW makes one level at a time. The search
    // starts at 3 to pass over "C:\", so the first folder tried is "C:\Windows". Folders that
    // exist already make the call fail, which does no harm; the write below reports a path that is
    // really missing.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), NULL);
    // The length includes both quotes: "\Windows\calc.exe" has 17 characters, so the text starts
    // with 19#.
    std::string text = std::to_string(program.size() + 2) + "#\"" + program + "\"";
    ASSERT_TRUE(wt::WriteFileBytes(path, text)) << Narrow(path);
}

// Sets the last write time to noon on 1 January of the year and leaves the creation and access
// times alone. The shortcut must exist already.
void SetWriteTime(const std::wstring &relative, WORD year) {
    HANDLE h = CreateFileW((kStartMenu + relative).c_str(), FILE_WRITE_ATTRIBUTES, 0, NULL,
                           OPEN_EXISTING, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    SYSTEMTIME t = {year, 1, 0, 1, 12, 0, 0, 0};
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    EXPECT_TRUE(SetFileTime(h, NULL, NULL, &f));
    CloseHandle(h);
}

// Every item below the root as "Folder/Sub/Name" with its string 1 (folders: "/"), and with
// params a blank and its string 3.
void ReadFolder(ButtonFile *bf, uint32_t folder, const std::wstring &prefix,
                std::multimap<std::wstring, std::wstring> *items, int depth, bool params) {
    ButtonNode node;
    BtnWalk w;
    if (depth > 8 || !BtnReadNode(bf, folder, &node) || !BtnWalkFirst(&w, bf, &node))
        return;
    do {
        static ButtonRecord rec;
        rec.node = w.node;
        if (!BtnReadRecord(bf, &rec))
            continue;
        const wchar_t *s[4];
        BtnStringTable(&rec, bf->colour, s);
        if (w.node.link == BTN_KIND_PARENT)
            continue;
        std::wstring name = prefix + s[3];
        if (!BtnIsFolder(&w.node)) {
            items->insert({name, params ? s[0] + std::wstring(L" ") + s[2] : s[0]});
            continue;
        }
        items->insert({name, L"/"});
        ReadFolder(bf, w.node.self, name + L"/", items, depth + 1, params);
    } while (BtnWalkNext(&w));
}

std::multimap<std::wstring, std::wstring> ReadButtons(bool params = false) {
    static ButtonFile bf;
    BtnHost host = {};
    BtnInit(&bf, &host, 1);
    std::multimap<std::wstring, std::wstring> items;
    if (BtnOpenFile(&bf, wt::SuiteDir().c_str())) {
        ReadFolder(&bf, BTN_ROOT_OFFSET, L"", &items, 0, params);
        BtnCloseFile(&bf);
        BtnPosFree(&bf);
    }
    return items;
}

// The items the import made: everything inside the root's "Start Menu" folder.
std::multimap<std::wstring, std::wstring> Imported(bool params = false) {
    std::multimap<std::wstring, std::wstring> all = ReadButtons(params), imported;
    for (const auto &item : all)
        if (item.first.compare(0, 10, L"Start Menu") == 0)
            imported.insert(item);
    return imported;
}

// The test's own Start Menu in place of the device's.
void MakeStartMenu() {
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    // The shell expects a list of names ended by an empty one: the written NUL ends the name and
    // the literal's own NUL ends the list.
    op.pFrom = L"C:\\Windows\\Start Menu\0";
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
    // The delete's result is not looked at; this check stands in for it, as leftover shortcuts
    // would spoil the exact comparisons later.
    ASSERT_FALSE(wt::FileExists(L"C:\\Windows\\Start Menu"));
    MakeShortcut(L"Programs\\Games\\Solitaire.lnk", "\\Windows\\solitaire.exe");
    MakeShortcut(L"Programs\\Calc.lnk", "\\Windows\\calc.exe");
    // The dot within the name checks that only the last extension is dropped: the item is expected
    // as "Notes v1.2".
    MakeShortcut(L"Notes v1.2.lnk", "\\Windows\\notepad.exe");
    // A well-formed shortcut that the import is expected to pass over: it appears in none of the
    // expected lists, and neither does readme.txt.
    MakeShortcut(L"icon.lnk", "\\Windows\\calc.exe");
    ASSERT_TRUE(wt::WriteFileBytes(kStartMenu + std::wstring(L"readme.txt"), "not a shortcut"));
}

// Opens the import dialog, sets its choices with taps and answers OK.
// A run asked for while the one before still works on the button file is refused with a beep:
// the command is given again until the dialog comes.
void RunImportDialog(const Desktop &d, int choice, bool preserve, int expectedChoice = 0) {
    HWND dialog = NULL;
    for (int tries = 0; tries < 15 && !dialog; tries++) {
        d.Command(1730);
        dialog = wt::WaitForWindow(L"#32770", kImportTitle, 2000);
    }
    ASSERT_TRUE(dialog != NULL);
    for (int i = 0; i < 100 && !IsWindowVisible(dialog); i++)
        wt::Pump(20);
    if (expectedChoice) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, expectedChoice));
    }
    RECT r;
    GetWindowRect(GetDlgItem(dialog, choice), &r);
    ASSERT_TRUE(wt::RealTapOn(GetDlgItem(dialog, choice), r.left + 6, (r.top + r.bottom) / 2));
    for (int i = 0; i < 100 && IsDlgButtonChecked(dialog, choice) != BST_CHECKED; i++)
        wt::Pump(20);
    ASSERT_EQ(BST_CHECKED, IsDlgButtonChecked(dialog, choice));
    if ((IsDlgButtonChecked(dialog, kPreserve) == BST_CHECKED) != preserve) {
        GetWindowRect(GetDlgItem(dialog, kPreserve), &r);
        ASSERT_TRUE(
            wt::RealTapOn(GetDlgItem(dialog, kPreserve), r.left + 6, (r.top + r.bottom) / 2));
        for (int i = 0;
             i < 100 && (IsDlgButtonChecked(dialog, kPreserve) == BST_CHECKED) != preserve; i++)
            wt::Pump(20);
    }
    ASSERT_EQ(preserve, IsDlgButtonChecked(dialog, kPreserve) == BST_CHECKED);
    wt::Pump(200);
    wt::Screenshot(L"\\importdialog.bmp");
    GetWindowRect(GetDlgItem(dialog, kOk), &r);
    ASSERT_TRUE(
        wt::RealTapOn(GetDlgItem(dialog, kOk), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
}

// Succeeds only for a value of exactly 8 bytes, the size of a FILETIME; otherwise *t is left as it
// was.
bool ReadLastImport(FILETIME *t) {
    std::string bytes;
    if (!wt::RegReadBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"ftLastImport", &bytes) ||
        bytes.size() != 8)
        return false;
    memcpy(t, bytes.data(), 8);
    return true;
}

// What MakeStartMenu's shortcuts become with folders preserved: folders carry "/" and shortcuts
// the program without its quotes.
const std::multimap<std::wstring, std::wstring> kPreserved = {
    {L"Start Menu", L"/"},
    {L"Start Menu/Notes v1.2", L"\\Windows\\notepad.exe"},
    {L"Start Menu/Programs", L"/"},
    {L"Start Menu/Programs/Calc", L"\\Windows\\calc.exe"},
    {L"Start Menu/Programs/Games", L"/"},
    {L"Start Menu/Programs/Games/Solitaire", L"\\Windows\\solitaire.exe"},
};

// Enough shortcuts for an import that takes a while ("Many\Program N.lnk").
const int kMany = 300;
void MakeMany() {
    for (int i = 0; i < kMany; i++)
        MakeShortcut(L"Many\\Program " + std::to_wstring(i) + L".lnk",
                     "\\Windows\\program" + std::to_string(i) + ".exe");
}

// Each of them imported once, without Preserve Folders.
void ExpectAllOfMany() {
    std::multimap<std::wstring, std::wstring> imported = Imported();
    for (int i = 0; i < kMany; i++)
        EXPECT_EQ(1u, imported.count(L"Start Menu/Program " + std::to_wstring(i))) << i;
}

} // namespace

TEST(DeskImport, EverythingTwiceAddsNothingAndPreserveFoldersMirrorsTheStartMenu) {
    MakeStartMenu();
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, true, kEverything);
    // The folder has to be in the list before the second run, or that run would not meet the items
    // of the first.
    for (int i = 0; i < 250 && d.Find(L"Start Menu") < 0; i++)
        wt::Pump(20);
    ASSERT_GE(d.Find(L"Start Menu"), 0) << Narrow(desk::Labels(d));
    wt::Screenshot(L"\\import.bmp");
    RunImportDialog(d, kEverything, true, kSince); // the stored time selects "Just since"
    ASSERT_EQ(0u, d.Close());
    EXPECT_EQ(kPreserved, Imported());
}

// The Programs and Games levels disappear: all three shortcuts end up directly in "Start Menu".
TEST(DeskImport, WithoutPreserveFoldersTheShortcutsGoIntoOneFolder) {
    MakeStartMenu();
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, false);
    ASSERT_EQ(0u, d.Close());
    const std::multimap<std::wstring, std::wstring> expected = {
        {L"Start Menu", L"/"},
        {L"Start Menu/Calc", L"\\Windows\\calc.exe"},
        {L"Start Menu/Notes v1.2", L"\\Windows\\notepad.exe"},
        {L"Start Menu/Solitaire", L"\\Windows\\solitaire.exe"},
    };
    EXPECT_EQ(expected, Imported());
}

TEST(DeskImport, JustSinceAfterEveryShortcutImportsNothingAndStillStoresTheTime) {
    MakeStartMenu();
    for (const wchar_t *f :
         {L"Programs\\Games\\Solitaire.lnk", L"Programs\\Calc.lnk", L"Notes v1.2.lnk"})
        SetWriteTime(f, 2020);
    // Noon on 1 June 2024 lies after the shortcuts' 2020, so none of them counts as new.
    SYSTEMTIME t = {2024, 6, 0, 1, 12, 0, 0, 0};
    FILETIME since;
    SystemTimeToFileTime(&t, &since);
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"ftLastImport", REG_BINARY,
                                  &since, 8));
    // Taken before the desktop starts, so that a stored time at or after it can only come from
    // this import and not from the value written above.
    FILETIME before;
    GetSystemTimeAsFileTime(&before);
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kSince, true, kSince);
    FILETIME stored = {};
    for (int i = 0; i < 100 && !(ReadLastImport(&stored) && CompareFileTime(&stored, &before) >= 0);
         i++)
        wt::Pump(20);
    EXPECT_GE(CompareFileTime(&stored, &before), 0);
    ASSERT_EQ(0u, d.Close());
    EXPECT_TRUE(Imported().empty());
}

// With "Auto Update" the desktop imports when it is activated, at most once a minute.
TEST(DeskImport, TheAutomaticImportRunsOnActivationAtMostOnceAMinute) {
    MakeStartMenu();
    desk::StoreSettings({{58, 0x0060}}); // Auto Update and Preserve Folders
    Desktop d;
    ASSERT_TRUE(d.Start());
    // Sent, not posted: the call returns after the window has handled the activation, so the
    // stored time can be read at once.
    SendMessageW(d.main, WM_ACTIVATE, WA_ACTIVE, 0);
    FILETIME first = {};
    ASSERT_TRUE(ReadLastImport(&first));
    // A second import would bring this shortcut in; its absence from kPreserved makes the final
    // comparison notice that.
    MakeShortcut(L"Later.lnk", "\\Windows\\later.exe");
    SendMessageW(d.main, WM_ACTIVATE, WA_ACTIVE, 0); // within the minute: nothing happens
    FILETIME second = {};
    ASSERT_TRUE(ReadLastImport(&second));
    EXPECT_EQ(0, CompareFileTime(&first, &second));
    ASSERT_EQ(0u, d.Close());
    EXPECT_EQ(kPreserved, Imported());
}

// The import's walk lets messages through; a close asked for meanwhile waits for its end, so
// no shortcut is left out.
TEST(DeskImport, AClosingAskedForDuringTheImportWaitsForItsEnd) {
    MakeStartMenu();
    MakeMany();
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, false, kEverything);
    PostMessageW(d.main, WM_CLOSE, 0, 0);
    ASSERT_EQ(0u, d.program.Wait(60000));
    ExpectAllOfMany();
}

// A shortcut of 300 characters as Explorer's Edit Lnk writes a typed command (the count of its
// quoted program, "#", the command) becomes a button with its program and parameters whole;
// one whose parameters could not be held whole makes no button rather than a cut one.
TEST(DeskImport, AShortcutOf300CharactersImportsWholeAndALongerOneIsNotCut) {
    MakeStartMenu();
    const std::string program = "\\Program Files\\" + std::string(130, 'p') + "\\tool.exe";
    const std::string params(143, 'a');
    const std::string command = "\"" + program + "\" " + params;
    ASSERT_EQ(300u, command.size());
    const std::string count = std::to_string(program.size() + 2) + "#";
    ASSERT_TRUE(wt::WriteFileBytes(kStartMenu + std::wstring(L"Long.lnk"), count + command));
    // A short program and 280 characters of parameters: 300 too, but the parameters do not fit
    // a button.
    ASSERT_TRUE(wt::WriteFileBytes(kStartMenu + std::wstring(L"Cut.lnk"),
                                   "19#\"\\Windows\\tool.exe\" " + std::string(280, 'b')));
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, false, kEverything);
    ASSERT_EQ(0u, d.Close());
    std::multimap<std::wstring, std::wstring> imported = Imported(true);
    auto found = imported.find(L"Start Menu/Long");
    ASSERT_TRUE(found != imported.end());
    EXPECT_EQ(std::wstring(program.begin(), program.end()) + L" " +
                  std::wstring(params.begin(), params.end()),
              found->second);
    EXPECT_EQ(0u, imported.count(L"Start Menu/Cut"));
}

// A fresh device's Start Menu holds the suite's programs and the platform's own.
TEST(DeskImport, AFreshDevicesStartMenuBringsTheSuitesPrograms) {
    // MakeStartMenu is not called here, as the device's own Start Menu is what is imported.
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, true, kEverything);
    ASSERT_EQ(0u, d.Close());
    std::multimap<std::wstring, std::wstring> imported = Imported();
    const std::pair<const wchar_t *, const wchar_t *> expected[] = {
        {L"Start Menu/Marlin", L"\\Program Files\\Marlin\\Marlin.exe"},
        {L"Start Menu/Programs/Explorer", L"\\Program Files\\Marlin\\Explorer.exe"},
        {L"Start Menu/Programs/Tasks", L"\\Program Files\\Marlin\\WrenTasks.exe"},
        {L"Start Menu/Programs/Help", L"\\Windows\\PegHelp.exe"},
        {L"Start Menu/Settings/Control Panel", L"\\Windows\\ctlpnl.exe"},
    };
    // Only the listed items are looked for; whatever else the device's Start Menu holds may be
    // imported too.
    for (const auto &e : expected) {
        auto found = imported.find(e.first);
        ASSERT_TRUE(found != imported.end()) << Narrow(e.first);
        EXPECT_EQ(e.second, found->second) << Narrow(e.first);
    }
}

// A folder name longer than a record keeps is looked for as it is stored: importing twice
// with Preserve Folders gives one folder. Names that begin with "." are not imported.
TEST(DeskImport, ALongFolderNameGivesOneFolderAndDotNamesAreLeftAlone) {
    MakeStartMenu();
    const std::wstring longName(70, L'L');
    MakeShortcut(L"Programs\\" + longName + L"\\App.lnk", "\\Windows\\app.exe");
    MakeShortcut(L".x.lnk", "\\Windows\\hidden.exe");
    MakeShortcut(L".hidden\\In.lnk", "\\Windows\\hidden.exe");
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kEverything, true, kEverything);
    RunImportDialog(d, kEverything, true, kSince);
    ASSERT_EQ(0u, d.Close());
    std::multimap<std::wstring, std::wstring> expected = kPreserved;
    const std::wstring stored = L"Start Menu/Programs/" + longName.substr(0, 63);
    expected.insert({stored, L"/"});
    expected.insert({stored + L"/App", L"\\Windows\\app.exe"});
    EXPECT_EQ(expected, Imported());
}

// A walk that leaves part of the Start Menu out (more folder names than its stack holds) is
// reported, and the time stored before the run stays, so the shortcuts left out are looked
// for again.
TEST(DeskImport, AnIncompleteImportIsReportedAndKeepsTheStoredTime) {
    MakeStartMenu();
    for (int i = 0; i < 130; i++) {
        std::wstring folder = L"Wide\\W" + std::to_wstring(i);
        folder.resize(5 + 32, L'w');
        MakeShortcut(folder + L"\\App" + std::to_wstring(i) + L".lnk", "\\Windows\\app.exe");
    }
    SYSTEMTIME t = {2020, 6, 0, 1, 12, 0, 0, 0};
    FILETIME since;
    SystemTimeToFileTime(&t, &since);
    ASSERT_TRUE(wt::RegWriteBytes(HKEY_CURRENT_USER, desk::kSuiteKey, L"ftLastImport", REG_BINARY,
                                  &since, 8));
    Desktop d;
    ASSERT_TRUE(d.Start());
    RunImportDialog(d, kSince, true, kSince);
    HWND box = NULL;
    ASSERT_TRUE(wt::WaitUntil([&] { return (box = desk::FindMessageBox(L"I'm Sorry.")) != NULL; }));
    EXPECT_NE(std::wstring::npos, desk::MessageText(box).find(L"not imported"))
        << Narrow(desk::MessageText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(box));
    FILETIME stored = {};
    ASSERT_TRUE(ReadLastImport(&stored));
    SYSTEMTIME s;
    FileTimeToSystemTime(&stored, &s);
    EXPECT_EQ(2020, s.wYear);
    ASSERT_EQ(0u, d.Close());
    EXPECT_GT(Imported().size(), kPreserved.size()); // what was reached came in
}

// A Restore asked for while an import runs waits for no one: it is refused, so the import
// is not cut short and the restored file gets no stored time for shortcuts it never saw.
TEST(DeskImport, ARestoreDuringTheImportIsRefused) {
    MakeStartMenu();
    MakeMany();
    Desktop d;
    ASSERT_TRUE(d.Start());
    d.Command(1142); // Backup: a file without any of them
    ASSERT_TRUE(wt::WaitUntil([] { return wt::FileExists(wt::SuitePath(L"Marlin.btb")); }));
    RunImportDialog(d, kEverything, false, kEverything);
    PostMessageW(d.main, WM_COMMAND, 1143, 0); // Restore, inside the import's walk
    ASSERT_EQ(0u, d.Close());
    ExpectAllOfMany();
}

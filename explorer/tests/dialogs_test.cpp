// Properties and Find Files in a device: the totals of a known tree and the names a search
// finds below the current folder.
#include "explorer_fixture.h"
#include <commctrl.h>
#include <algorithm>
#include "nlsformat.h"

using ex::Explorer;
using Names = std::vector<std::wstring>;

namespace {

std::wstring ControlText(HWND control) {
    // WM_GETTEXT is carried between processes by the system, so a local buffer works for a control
    // of another program. Text beyond 1023 characters is cut.
    wchar_t text[1024] = {};
    SendMessageW(control, WM_GETTEXT, 1024, (LPARAM)text);
    return text;
}

// Gives the tree the focus with a tap on its empty lower part.
bool TapTree(const Explorer &e) {
    RECT r;
    GetClientRect(e.tree, &r);
    // Ten pixels in from the lower right corner, which has to lie below the last node for the tap
    // to hit no item.
    POINT p = {r.right - 10, r.bottom - 10};
    ClientToScreen(e.tree, &p);
    return ex::TapForFocus(e.tree, p);
}

} // namespace

// Two folders and four files below the start folder, one of them a dot-file; the start
// folder itself is not counted.
TEST(ExplorerProperties, FolderTotalsOfAKnownTree) {
    // The sizes add up to the total expected below: 1,000 + 233,567 + 1,000,000 + 0 = 1,234,567.
    ex::MakeTree(L"C:\\Walk\\", {{L"a.txt", 1000, 0},
                                 {L"sub\\", 0, 0},
                                 {L"sub\\b.txt", 233567, 0},
                                 {L"sub\\deep\\", 0, 0},
                                 {L"sub\\deep\\.hidden", 1000000, 0},
                                 {L"sub\\deep\\c", 0, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Walk\\"));
    // The list shows just the top level, a.txt and sub, while the totals cover the whole tree.
    ASSERT_TRUE(e.WaitCount(2));
    // With the focus in the tree, Properties is about the folder and the dialog's title is the
    // folder's name.
    ASSERT_TRUE(TapTree(e));
    // Posted, not sent: a sent command would hold the test for as long as the program stays inside
    // its handler, and the dialog has to be driven meanwhile.
    PostMessageW(e.main, WM_COMMAND, 1173, 0);
    HWND dialog = e.WaitDialog(L"Walk");
    ASSERT_NE(nullptr, dialog);
    std::wstring value = ControlText(GetDlgItem(dialog, 2086));
    // Compared from the start of the text only, since the lines for used space, free space and
    // capacity depend on the device.
    EXPECT_EQ(0u, value.find(L"2\r\n4\r\n1,234,567\r\n"))
        << std::string(value.begin(), value.end());
    EXPECT_EQ(L"Folders:\r\nFiles:\r\nSize:\r\nUsed Space:\r\nFree Space:\r\nCapacity:",
              ControlText(GetDlgItem(dialog, 1054)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1049)));
    ex::Shot(L"properties.bmp");
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

// The root folder from the tree: its own title and no attributes to change.
TEST(ExplorerProperties, TheRootFromTheTreeIsHowdyWithoutAttributes) {
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\"));
    // The number of entries in the root is not known beforehand, so the wait ends at the first
    // sign of a filled list.
    for (DWORD waited = 0; waited < 10000 && !SendMessageW(e.list, LVM_GETITEMCOUNT, 0, 0);
         waited += 50)
        wt::Pump(50);
    ASSERT_NE(0, (int)SendMessageW(e.list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_TRUE(TapTree(e));
    PostMessageW(e.main, WM_COMMAND, 1173, 0);
    // Counting the whole device takes a while, and it may be too big to count whole: the
    // word that says so is answered.
    HWND dialog = NULL;
    // Waits up to 60 seconds for a dialog that is enabled and has its totals filled in. The
    // message box is looked for first in each round, as the dialog may not go on until it is
    // answered.
    for (DWORD waited = 0; waited < 60000; waited += 50) {
        dialog = FindWindowW(L"#32770", L"Howdy");
        if (HWND box = FindWindowW(L"#32770", L"I Don't Think So!"))
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        else if (dialog && IsWindowEnabled(dialog) &&
                 !ControlText(GetDlgItem(dialog, 2086)).empty())
            break;
        wt::Pump(50);
    }
    ASSERT_NE(nullptr, dialog);
    // The attribute controls, none of which may be usable for the root.
    for (int id : {1049, 1050, 1051, 1052, 1053})
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
    EXPECT_EQ(L"Folders:\r\nFiles:\r\nSize:\r\nUsed Space:\r\nFree Space:\r\nCapacity:",
              ControlText(GetDlgItem(dialog, 1054)));
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
    // The message box may also come up while the dialog is closing, so it is answered here too
    // until the dialog's window is gone.
    for (DWORD waited = 0; waited < 10000 && IsWindow(dialog); waited += 50) {
        if (HWND box = FindWindowW(L"#32770", L"I Don't Think So!"))
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        wt::Pump(50);
    }
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(ExplorerFind, TemplatesFindWholeNamesBelowTheFolder) {
    ex::MakeTree(L"C:\\Find\\", {{L"readme.txt", 1, 0},
                                 {L"thread.c", 1, 0},
                                 {L"thread.txt", 1, 0},
                                 {L"a.cs", 1, 0},
                                 {L"b.cp", 1, 0},
                                 {L"c.c", 1, 0},
                                 {L"noext", 1, 0},
                                 {L".profile", 1, 0},
                                 {L"sub\\", 0, 0},
                                 {L"sub\\readme2.txt", 1, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Find\\"));
    // Eight files and the folder sub; readme2.txt lies one level down and is not in this list.
    ASSERT_TRUE(e.WaitCount(9));
    PostMessageW(e.main, WM_COMMAND, 1179, 0);
    HWND dialog = e.WaitDialog(L"Find Files");
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"*.*", ControlText(GetDlgItem(dialog, 2099)));
    EXPECT_EQ(L"In: \\Find\\", ControlText(GetDlgItem(dialog, 1056)));
    // Text without wildcards matches anywhere in a name, so "read" finds thread.c. With wildcards
    // the whole name has to fit: "re*.txt" leaves out thread.txt. A closing "?" may also stand for
    // nothing, as "*.c?" finds c.c, and "*.*" needs a dot, which leaves out noext.
    struct {
        const wchar_t *text;
        Names found;
    } cases[] = {
        {L"read", {L"readme.txt", L"readme2.txt", L"thread.c", L"thread.txt"}},
        {L"re*.txt", {L"readme.txt", L"readme2.txt"}},
        {L"*.c?", {L"a.cs", L"b.cp", L"c.c", L"thread.c"}},
        {L"*.*",
         {L".profile", L"a.cs", L"b.cp", L"c.c", L"readme.txt", L"readme2.txt", L"thread.c",
          L"thread.txt"}},
    };
    HWND results = GetDlgItem(dialog, 2098);
    for (const auto &c : cases) {
        SendMessageW(GetDlgItem(dialog, 2099), WM_SETTEXT, 0, (LPARAM)c.text);
        // Emptied before the search is started, because the return of the scope text is what the
        // loop below takes as the end. Left standing, the old text would end the wait at once,
        // before the results are in.
        SetWindowTextW(GetDlgItem(dialog, 1056), L"");
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1058, BN_CLICKED),
                     (LPARAM)GetDlgItem(dialog, 1058));
        DWORD waited = 0;
        for (; waited < 10000; waited += 50) {
            if (ControlText(GetDlgItem(dialog, 1056)) == L"In: \\Find\\")
                break;
            wt::Pump(50);
        }
        // The count reaches 10000 only when the time ran out; a scope text seen in time leaves the
        // loop with less.
        ASSERT_LT(waited, 10000u) << "the search did not end";
        Names found;
        int n = (int)SendMessageW(results, LVM_GETITEMCOUNT, 0, 0);
        for (int i = 0; i < n; i++)
            found.push_back(wt::ListViewItemText(results, i, 0));
        // The order in which files are found is not part of the test, so the names are sorted to
        // match the lists above, which are written in sorted order.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(c.found, found) << std::string(c.text, c.text + wcslen(c.text));
    }
    ex::Shot(L"find.bmp");
    PostMessageW(dialog, WM_COMMAND, 1061, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

TEST(ExplorerProperties, AFileShowsItsSizeAndAShortcutItsTarget) {
    CreateDirectoryW(L"C:\\Props", NULL);
    // The 22 is the length of the quoted path: 20 characters and two quotes. The " arg" after it
    // is not in that count.
    std::string text = "22#\"\\Program Files\\x.exe\" arg"; // 29 bytes
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Props\\x.lnk", text));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Props\\"));
    ASSERT_TRUE(e.WaitCount(1));
    e.Select({0});
    e.Post(1173);
    HWND dialog = e.WaitDialog(L"x.lnk");
    ASSERT_NE(nullptr, dialog);
    // Labels and values are two texts that pair up line by line: 29 belongs to the file size,
    // x.exe to the target, which is shown without its folder or argument.
    EXPECT_EQ(L"File Size:\r\nShortcut to:\r\n", ControlText(GetDlgItem(dialog, 1054)));
    EXPECT_EQ(L"29\r\nx.exe\r\n", ControlText(GetDlgItem(dialog, 2086)));
    // Read Only ticked and OK: the file becomes read-only.
    SendMessageW(GetDlgItem(dialog, 1049), BM_SETCHECK, BST_CHECKED, 0);
    PostMessageW(dialog, WM_COMMAND, 1606, 0);
    ASSERT_TRUE(wt::WaitWindowGone(dialog));
    EXPECT_TRUE(GetFileAttributesW(L"C:\\Props\\x.lnk") & FILE_ATTRIBUTE_READONLY);
    // Made writable again, since a read-only file could not be written anew by the next run.
    SetFileAttributesW(L"C:\\Props\\x.lnk", FILE_ATTRIBUTE_NORMAL);
}

TEST(ExplorerFind, LocateShowsTheFolderOfTheChosenResult) {
    ex::MakeTree(L"C:\\Seek\\", {{L"top.txt", 1, 0}, {L"sub\\", 0, 0}, {L"sub\\deep.txt", 1, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Seek\\"));
    ASSERT_TRUE(e.WaitCount(2));
    PostMessageW(e.main, WM_COMMAND, 1179, 0);
    HWND dialog = e.WaitDialog(L"Find Files");
    ASSERT_NE(nullptr, dialog);
    SendMessageW(GetDlgItem(dialog, 2099), WM_SETTEXT, 0, (LPARAM)L"deep");
    ex::Press(dialog, 1058);
    HWND results = GetDlgItem(dialog, 2098);
    // Waits for exactly one result, as the name "deep" fits only the file in sub.
    for (DWORD w = 0; w < 10000 && SendMessageW(results, LVM_GETITEMCOUNT, 0, 0) != 1; w += 50)
        wt::Pump(50);
    ASSERT_EQ(1, (int)SendMessageW(results, LVM_GETITEMCOUNT, 0, 0));
    // The list view message carries a pointer, and the system does not carry the structure behind
    // it into another process. The item therefore has to lie in memory of the program that owns
    // the list.
    wt::RemoteBuffer remote(results, sizeof(LVITEMW));
    LVITEMW it = {};
    // The mask names the bits to change and the state gives their new values; setting both alike
    // turns selection and focus on.
    it.stateMask = it.state = LVIS_SELECTED | LVIS_FOCUSED;
    remote.Write(&it, sizeof(it));
    SendMessageW(results, LVM_SETITEMSTATE, 0, (LPARAM)remote.address);
    // Selecting a result replaces the scope text with the full path of that result.
    EXPECT_EQ(L"\\Seek\\sub\\deep.txt", ControlText(GetDlgItem(dialog, 1056)));
    ex::Press(dialog, 1060);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    // The start folder shows two entries and sub shows one, so a count of one tells that the list
    // has moved on.
    ASSERT_TRUE(e.WaitCount(1));
    EXPECT_EQ(L"deep.txt", wt::ListViewItemText(e.list, 0, 0));
}

// A tree deeper than a path can name: the totals come with a word that they are partial.
TEST(ExplorerProperties, AWalkCutShortBySaysSo) {
    std::wstring path = L"C:\\Deep";
    CreateDirectoryW(path.c_str(), NULL);
    // Six nested folders with names of 48 characters. With its backslash each adds 49, so from
    // \Deep the path grows to 5 + 6 * 49 = 299. A folder left by an earlier run is accepted.
    for (int level = 0; level < 6; level++) {
        path += L"\\" + std::wstring(48, (wchar_t)(L'a' + level));
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Deep\\"));
    ASSERT_TRUE(e.WaitCount(1));
    ASSERT_TRUE(TapTree(e));
    PostMessageW(e.main, WM_COMMAND, 1173, 0);
    // The word about the partial count comes up first and has to be answered before the dialog is
    // looked for.
    HWND box = e.WaitDialog(L"I Don't Think So!");
    ASSERT_NE(nullptr, box);
    EXPECT_NE(std::wstring::npos, ex::DialogText(box).find(L"only part"))
        << ex::DialogText(box).size();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    HWND dialog = e.WaitDialog(L"Deep");
    ASSERT_NE(nullptr, dialog);
    std::wstring value = ControlText(GetDlgItem(dialog, 2086));
    // Six folders are seen; the sixth cannot be listed, its path would need 299 characters.
    EXPECT_EQ(0u, value.find(L"6\r\n0\r\n")) << value.size();
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
}

namespace {

// Writes a translation that is the built-in table with one string replaced.
bool WriteTranslation(unsigned number, const std::wstring &text) {
    // The strings are taken from the library itself, so the table differs from the built-in one in
    // the chosen number alone.
    HMODULE nls = LoadLibraryW(wt::SuitePath(L"wrennls.dll").c_str());
    typedef int(WINAPI * Init)(void);
    typedef int(WINAPI * Copy)(WCHAR *, UINT);
    Init init = nls ? (Init)GetProcAddress(nls, "InitNLS") : NULL;
    Copy copy = nls ? (Copy)GetProcAddress(nls, "CopyNLS") : NULL;
    if (!init || !copy)
        return false;
    // InitNLS gives the number of strings, which are numbered from 1000 on: index 395 is string
    // 1395.
    const unsigned count = (unsigned)init();
    // Room for the header and, on average, 1024 two-byte characters a string. The writer is told
    // the size and its answers are checked, so a table that does not fit makes the function return
    // false.
    std::vector<uint8_t> out(NlsHeaderBytes(count) + 2 * 1024 * count);
    NlsTableWriter w;
    bool ok = NlsBeginTable(&w, out.data(), out.size(), count) != 0;
    static WCHAR buf[1100];
    for (unsigned i = 0; ok && i < count; i++) {
        std::wstring s = text;
        if (1000 + i != number) {
            // Emptied before each copy, so a number that copies nothing gives an empty string
            // instead of the one before it.
            buf[0] = 0;
            copy(buf, 1000 + i);
            s = buf;
        }
        ok = NlsAddString(&w, (const uint16_t *)s.data(), s.size()) != 0;
    }
    ok = ok && NlsEndTable(&w);
    FreeLibrary(nls);
    // Only the part of the buffer the writer filled goes to the file.
    return ok && wt::WriteFileBytes(wt::SuitePath(L"Marlin.nls"),
                                    std::string((const char *)out.data(), w.size));
}

} // namespace

// A long translation of "In: " before a long folder path: the scope text is cut to what the
// dialog holds, never written past it.
TEST(ExplorerFind, ALongTranslatedScopeIsCutNotOverrun) {
    // The same folder in two spellings: with the drive for creating it, without the drive and with
    // a closing backslash for Explorer's command line.
    std::wstring path = L"C:\\Far", shown = L"\\Far\\";
    CreateDirectoryW(path.c_str(), NULL);
    for (int level = 0; level < 5; level++) {
        std::wstring name(48, (wchar_t)(L'a' + level));
        path += L"\\" + name;
        shown += name + L"\\";
        ASSERT_TRUE(CreateDirectoryW(path.c_str(), NULL) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    // 600 characters and the 250 of the folder path make 850, which ControlText can still read
    // whole; a shorter text is thus the dialog's own cut.
    std::wstring in(600, L'i');
    // Has to be in place before Explorer starts, so that the program finds it when it loads its
    // strings.
    ASSERT_TRUE(WriteTranslation(1395, in));
    Explorer e;
    ASSERT_TRUE(e.Start(shown));
    ASSERT_TRUE(e.WaitCount(0));
    PostMessageW(e.main, WM_COMMAND, 1179, 0);
    HWND dialog = e.WaitDialog(L"Find Files");
    ASSERT_NE(nullptr, dialog);
    std::wstring scope = ControlText(GetDlgItem(dialog, 1056));
    // Checks that the text starts with the translation, and leaves open where exactly it is cut.
    EXPECT_EQ(0u, scope.find(std::wstring(200, L'i'))) << scope.size();
    EXPECT_TRUE(e.program.Running());
    PostMessageW(dialog, WM_COMMAND, 1061, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
    // Removed again, or the programs started by later tests would find this translation too.
    DeleteFileW(wt::SuitePath(L"Marlin.nls").c_str());
}

// Names compare in the platform's case folding, accented letters too: the list sorts É with é,
// and Find "über" finds "Über.txt".
TEST(ExplorerFind, CaseFoldsForEveryLetter) {
    ex::MakeTree(L"C:\\Fold\\", {{L"\u00c9clair.txt", 1, 0},
                                 {L"\u00d6lfarbe.txt", 1, 0},
                                 {L"\u00e9clair2.txt", 1, 0},
                                 {L"\u00dcber.txt", 1, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Fold\\"));
    ASSERT_TRUE(e.WaitCount(4));
    EXPECT_EQ(
        (Names{L"\u00c9clair.txt", L"\u00e9clair2.txt", L"\u00d6lfarbe.txt", L"\u00dcber.txt"}),
        e.Column(0));
    PostMessageW(e.main, WM_COMMAND, 1179, 0);
    HWND dialog = e.WaitDialog(L"Find Files");
    ASSERT_NE(nullptr, dialog);
    SendMessageW(GetDlgItem(dialog, 2099), WM_SETTEXT, 0, (LPARAM)L"\u00fcber");
    SetWindowTextW(GetDlgItem(dialog, 1056), L"");
    ex::Press(dialog, 1058);
    ASSERT_TRUE(
        wt::WaitUntil([&] { return ControlText(GetDlgItem(dialog, 1056)) == L"In: \\Fold\\"; }));
    HWND results = GetDlgItem(dialog, 2098);
    ASSERT_EQ(1, (int)SendMessageW(results, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(L"\u00dcber.txt", wt::ListViewItemText(results, 0, 0));
    PostMessageW(dialog, WM_COMMAND, 1061, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

// A tap on the list's empty space clears the selection, and with it the entry the commands
// would act on: Properties is then about the folder, not the file that was selected.
TEST(ExplorerProperties, ATapOnEmptySpaceLeavesNoEntrySelected) {
    ex::MakeTree(L"C:\\Tap\\", {{L"a.txt", 1, 0}, {L"b.txt", 2, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Tap\\"));
    ASSERT_TRUE(e.WaitCount(2));
    // The program's own threads have to be finished first, so that none of them is still at work
    // when the rows are tapped.
    ASSERT_TRUE(e.WaitWorkerEnded());
    ASSERT_TRUE(ex::TapForFocus(e.list, ex::ItemPoint(e.list, 0)));
    // A start of -1 searches from the top, so an answer of 0 means that the first row is selected.
    ASSERT_TRUE(wt::WaitUntil(
        [&] { return SendMessageW(e.list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED) == 0; }));
    RECT r;
    GetClientRect(e.list, &r);
    // Half way across and ten pixels above the lower edge, well below the two rows.
    POINT empty = {r.right / 2, r.bottom - 10};
    ClientToScreen(e.list, &empty);
    ASSERT_TRUE(ex::TapOn(e.list, empty));
    ASSERT_TRUE(
        wt::WaitUntil([&] { return SendMessageW(e.list, LVM_GETSELECTEDCOUNT, 0, 0) == 0; }));
    e.Post(1173);
    HWND dialog = e.WaitDialog(L"Tap");
    ASSERT_NE(nullptr, dialog);
    // The title already names the folder; this makes sure that no second window about the formerly
    // selected file is open.
    EXPECT_EQ(nullptr, wt::FindProcessWindow(e.program.pi.dwProcessId, NULL, L"a.txt"));
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

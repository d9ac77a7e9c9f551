// The Browse dialog in a device: shown by a host program over a prepared folder tree, driven
// through its list, name box and buttons with real taps and keys; the rows, header, name box
// and the path the host got back are read and compared with what the folder holds.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <string>
#include <vector>
#include "listtaps.h"
#include "wrentest.h"

namespace {

using lt::DoubleTapRow;
using lt::RowImage;
using lt::Rows;
using lt::SelectedRow;
using lt::TapWindow;
using lt::TypeText;
using lt::WaitRows;
using lt::WaitText;

const wchar_t kTitle[] = L"Pick Something";
const wchar_t kResult[] = L"C:\\BrowseResult.txt";
const int kHeader = 2092, kList = 2228, kName = 2229, kOk = 1606, kCancel = 1607;
enum { kImageFolder, kImageDocument, kImageParent, kImageProgram };

void MakeFile(const std::wstring &path) {
    ASSERT_TRUE(wt::WriteFileBytes(path, "x")) << std::string(path.begin(), path.end());
}

// \T holds a.exe, b.txt, D.TXT, e.doc and the folders c (with x.txt) and Zeta.
void MakeTree() {
    CreateDirectoryW(L"C:\\T", NULL);
    CreateDirectoryW(L"C:\\T\\c", NULL);
    CreateDirectoryW(L"C:\\T\\Zeta", NULL);
    for (const wchar_t *f :
         {L"C:\\T\\b.txt", L"C:\\T\\a.exe", L"C:\\T\\D.TXT", L"C:\\T\\e.doc", L"C:\\T\\c\\x.txt"})
        MakeFile(f);
}

struct Browser {
    wt::Program program;
    HWND dialog = NULL;
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
};

// Starts the host on "folder|title|ext|ext|mode" and waits for the dialog.
void Open(Browser *b, const std::wstring &args, const wchar_t *title = kTitle) {
    DeleteFileW(kResult);
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"BrowseHost.exe"), args, &b->program));
    b->dialog = wt::WaitForWindow(L"#32770", title, 30000);
    ASSERT_TRUE(b->dialog != NULL);
    HWND dialog = b->dialog;
    ASSERT_TRUE(lt::WaitUntil([dialog] {
        return IsWindowVisible(dialog) &&
               SendMessageW(GetDlgItem(dialog, kList), LVM_GETITEMCOUNT, 0, 0) > 0;
    }));                              // shown and filled
    ASSERT_TRUE(lt::Settled(dialog)); // and past its setting up
}

// What the host wrote when the dialog ended: the answer and the path.
struct Result {
    int answer = -1;
    std::wstring path, guard;
};

Result WaitResult(Browser *b) {
    Result r;
    EXPECT_EQ(0u, b->program.Wait(10000));
    std::string bytes;
    if (!wt::ReadFileBytes(kResult, &bytes))
        return r;
    std::wstring text((const wchar_t *)bytes.data(), bytes.size() / sizeof(wchar_t));
    size_t first = text.find(L'\n'), second = text.find(L'\n', first + 1);
    r.answer = _wtoi(text.substr(0, first).c_str());
    r.path = text.substr(first + 1, second - first - 1);
    r.guard = text.substr(second + 1);
    return r;
}

void ExpectChosen(Browser *b, const std::wstring &path) {
    Result r = WaitResult(b);
    EXPECT_EQ(1, r.answer);
    EXPECT_EQ(path, r.path);
}

// The root folder as the dialog should list it, read here on its own: folders, then files,
// each by name without regard to case.
std::vector<std::wstring> RootListing() {
    std::vector<std::wstring> folders, files;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW(L"C:\\*.*", &d);
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileW(h, &d)) {
        std::wstring name = d.cFileName;
        if (name == L"." || name == L"..")
            continue;
        (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? folders : files).push_back(name);
    }
    FindClose(h);
    auto byName = [](const std::wstring &a, const std::wstring &b) {
        return lstrcmpiW(a.c_str(), b.c_str()) < 0;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

} // namespace

TEST(BrowseDialog, RootHasNoParentRowAndTheFirstFileNamesItself) {
    MakeTree();
    MakeFile(L"C:\\aaa.txt");
    MakeFile(L"C:\\Zz.bin");
    Browser b;
    Open(&b, L"\\|Pick Something|||");
    HWND list = b.Item(kList);
    std::vector<std::wstring> expected = RootListing();
    ASSERT_TRUE(WaitRows(list, expected)) << Rows(list).size();
    EXPECT_TRUE(std::find(expected.begin(), expected.end(), L"Parent") == expected.end());
    EXPECT_EQ(L"Directory of\r\n\\ *.*", wt::WindowText(b.Item(kHeader)));
    int firstFile =
        (int)(std::find(expected.begin(), expected.end(), L"aaa.txt") - expected.begin());
    EXPECT_EQ(kImageFolder, RowImage(list, 0));
    EXPECT_EQ(kImageDocument, RowImage(list, firstFile));
    ASSERT_TRUE(lt::TapRow(list, firstFile));
    EXPECT_TRUE(WaitText(b.Item(kName), L"aaa.txt"));
    TapWindow(b.Item(kCancel));
    Result r = WaitResult(&b);
    EXPECT_EQ(0, r.answer);
    EXPECT_EQ(L"\\", r.path);
}

TEST(BrowseDialog, FiltersShowParentFoldersThenMatchingFiles) {
    MakeTree();
    struct Case {
        const wchar_t *args;
        std::vector<std::wstring> rows;
        std::vector<int> images;
        const wchar_t *header;
    };
    const Case cases[] = {
        {L"\\T\\|Pick Something|exe||",
         {L"Parent", L"c", L"Zeta", L"a.exe"},
         {kImageParent, kImageFolder, kImageFolder, kImageProgram},
         L"Directory of\r\n\\ T\\ *.exe"},
        {L"\\T\\|Pick Something|EXE|txt|",
         {L"Parent", L"c", L"Zeta", L"a.exe", L"b.txt", L"D.TXT"},
         {kImageParent, kImageFolder, kImageFolder, kImageProgram, kImageDocument, kImageDocument},
         L"Directory of\r\n\\ T\\ *.EXE, *.txt"},
        {L"\\T\\|Pick Something|||",
         {L"Parent", L"c", L"Zeta", L"a.exe", L"b.txt", L"D.TXT", L"e.doc"},
         {kImageParent, kImageFolder, kImageFolder, kImageProgram, kImageDocument, kImageDocument,
          kImageDocument},
         L"Directory of\r\n\\ T\\ *.*"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.args, c.args + wcslen(c.args)));
        Browser b;
        Open(&b, c.args);
        HWND list = b.Item(kList);
        EXPECT_TRUE(WaitRows(list, c.rows)) << Rows(list).size();
        for (size_t i = 0; i < c.images.size(); i++)
            EXPECT_EQ(c.images[i], RowImage(list, (int)i)) << i;
        EXPECT_EQ(c.header, wt::WindowText(b.Item(kHeader)));
        if (&c == &cases[0]) {
            wt::Pump(300);
            wt::Screenshot(L"\\browse.bmp");
        }
        TapWindow(b.Item(kCancel));
        EXPECT_EQ(0, WaitResult(&b).answer);
    }
}

TEST(BrowseDialog, SelectingRowsFillsTheNameBoxOnlyForFiles) {
    MakeTree();
    Browser b;
    Open(&b, L"\\T\\|Pick Something|||");
    HWND list = b.Item(kList), name = b.Item(kName);
    ASSERT_EQ(L"b.txt", wt::ListViewItemText(list, 4));
    ASSERT_TRUE(lt::TapRow(list, 4)); // b.txt
    EXPECT_TRUE(WaitText(name, L"b.txt"));
    ASSERT_TRUE(lt::TapRow(list, 1)); // the folder c leaves the name as it was
    ASSERT_TRUE(lt::Settled(b.dialog));
    EXPECT_EQ(L"b.txt", wt::WindowText(name));
    ASSERT_TRUE(lt::TapRow(list, 0)); // Parent empties it
    EXPECT_TRUE(WaitText(name, L""));
    TapWindow(b.Item(kCancel));
    EXPECT_EQ(0, WaitResult(&b).answer);
}

TEST(BrowseDialog, DoubleTapsWalkIntoFoldersAndUpAndChooseAFile) {
    MakeTree();
    Browser b;
    Open(&b, L"\\T\\|Pick Something|||");
    HWND list = b.Item(kList);
    DoubleTapRow(list, 1); // c
    ASSERT_TRUE(WaitRows(list, {L"Parent", L"x.txt"}));
    EXPECT_EQ(L"Directory of\r\n\\ T\\ c\\ *.*", wt::WindowText(b.Item(kHeader)));
    EXPECT_EQ(-1, SelectedRow(list));
    DoubleTapRow(list, 0); // Parent
    ASSERT_TRUE(WaitRows(list, {L"Parent", L"c", L"Zeta", L"a.exe", L"b.txt", L"D.TXT", L"e.doc"}));
    DoubleTapRow(list, 0); // Parent again: the root, without a Parent row
    ASSERT_TRUE(WaitRows(list, RootListing()));
    int t = 0;
    for (std::wstring row : Rows(list)) {
        if (row == L"T")
            break;
        t++;
    }
    DoubleTapRow(list, t);
    ASSERT_TRUE(WaitRows(list, {L"Parent", L"c", L"Zeta", L"a.exe", L"b.txt", L"D.TXT", L"e.doc"}));
    DoubleTapRow(list, 1);
    ASSERT_TRUE(WaitRows(list, {L"Parent", L"x.txt"}));
    DoubleTapRow(list, 1); // the file ends the dialog
    ExpectChosen(&b, L"\\T\\c\\x.txt");
}

TEST(BrowseDialog, FolderModeDisablesTheNameAndReturnsTheShownFolder) {
    MakeTree();
    {
        Browser b;
        Open(&b, L"\\T\\|Pick Something|||1");
        HWND name = b.Item(kName);
        EXPECT_TRUE(lt::WaitUntil([name] { return !IsWindowEnabled(name); }));
        ASSERT_TRUE(lt::TapRow(b.Item(kList), 5)); // OK with a file selected: its folder
        TapWindow(b.Item(kOk));
        ExpectChosen(&b, L"\\T\\");
    }
    {
        Browser b;
        Open(&b, L"\\T\\|Pick Something|||1");
        HWND list = b.Item(kList);
        ASSERT_TRUE(lt::TapRow(list, 4)); // a file selected in folder mode does not name itself
        ASSERT_TRUE(lt::Settled(b.dialog));
        EXPECT_EQ(L"", wt::WindowText(b.Item(kName)));
        DoubleTapRow(list, 4);                    // nor is it chosen by a double tap
        DoubleTapRow(list, 2);                    // Zeta
        ASSERT_TRUE(WaitRows(list, {L"Parent"})); // so the double tap on the file was seen
        ASSERT_TRUE(IsWindow(b.dialog));
        TapWindow(b.Item(kOk));
        ExpectChosen(&b, L"\\T\\Zeta\\");
    }
}

TEST(BrowseDialog, ATypedNameIsAppendedToTheShownFolder) {
    MakeTree();
    Browser b;
    Open(&b, L"\\T\\|Pick Something|exe||");
    TapWindow(b.Item(kOk)); // nothing selected, nothing typed: the dialog stays
    TapWindow(b.Item(kName));
    TypeText(L"new.txt");
    ASSERT_TRUE(WaitText(b.Item(kName), L"new.txt")); // so the tap on OK was seen
    ASSERT_TRUE(IsWindow(b.dialog));
    TapWindow(b.Item(kOk));
    ExpectChosen(&b, L"\\T\\new.txt");
}

TEST(BrowseDialog, TheTitleReplacesTheCaptionAndCancelLeavesThePath) {
    MakeTree();
    Browser b;
    Open(&b, L"\\T\\||||", L"Browse");
    DoubleTapRow(b.Item(kList), 1);
    ASSERT_TRUE(WaitRows(b.Item(kList), {L"Parent", L"x.txt"}));
    PostMessageW(b.dialog, WM_CLOSE, 0, 0);
    Result r = WaitResult(&b);
    EXPECT_EQ(0, r.answer);
    EXPECT_EQ(L"\\T\\", r.path);
}

// A folder whose path nearly fills the caller's buffer: a name that would not fit is neither
// walked into nor chosen nor appended, and nothing is written past the buffer.
TEST(BrowseDialog, NothingIsWrittenPastTheCallersBuffer) {
    std::wstring folder = L"\\";
    while (folder.size() < 230) {
        folder += std::wstring(40, L'd') + L"\\";
        ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\C:" + folder).c_str(), NULL) ||
                    GetLastError() == ERROR_ALREADY_EXISTS);
    }
    std::wstring deep = std::wstring(40, L's');
    std::wstring longFile = std::wstring(40, L'f') + L".txt";
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\C:" + folder + deep).c_str(), NULL));
    ASSERT_TRUE(wt::WriteFileBytes(L"\\\\?\\C:" + folder + longFile, "x"));
    Browser b;
    Open(&b, folder + L"|Pick Something|||");
    HWND list = b.Item(kList);
    ASSERT_TRUE(WaitRows(list, {L"Parent", deep, longFile}));
    std::wstring header = wt::WindowText(b.Item(kHeader));
    DoubleTapRow(list, 1);            // the folder's path would not fit
    DoubleTapRow(list, 2);            // nor would the file's
    ASSERT_TRUE(lt::TapRow(list, 0)); // once this tap is seen, the double taps were too
    ASSERT_TRUE(lt::Settled(b.dialog));
    EXPECT_EQ(header, wt::WindowText(b.Item(kHeader)));
    ASSERT_TRUE(IsWindow(b.dialog));
    TapWindow(b.Item(kCancel));
    EXPECT_EQ(0, WaitResult(&b).answer);
    Browser typed; // a typed name that would not fit: OK keeps the dialog open
    Open(&typed, folder + L"|Pick Something|||");
    TapWindow(typed.Item(kName));
    TypeText(L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    ASSERT_TRUE(
        WaitText(typed.Item(kName), L"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"));
    TapWindow(typed.Item(kOk)); // stays open: the Cancel after it is what ends the dialog
    TapWindow(typed.Item(kCancel));
    Result r = WaitResult(&typed);
    EXPECT_EQ(0, r.answer);
    EXPECT_EQ(folder, r.path);
    EXPECT_EQ(L"guard kept", r.guard);
    // A typed name that ends the path at exactly 259 characters is chosen whole, and still
    // nothing is written past the buffer; one character more is refused.
    for (size_t extra = 0; extra < 2; extra++) {
        std::wstring name = std::wstring(259 - folder.size() + extra, L'n');
        Browser exact;
        Open(&exact, folder + L"|Pick Something|||");
        TapWindow(exact.Item(kName));
        TypeText(name);
        ASSERT_TRUE(WaitText(exact.Item(kName), name));
        TapWindow(exact.Item(kOk));
        if (extra)
            TapWindow(exact.Item(kCancel)); // OK kept the dialog open
        Result chosen = WaitResult(&exact);
        EXPECT_EQ(extra ? 0 : 1, chosen.answer) << extra;
        EXPECT_EQ(extra ? folder : folder + name, chosen.path) << extra;
        EXPECT_EQ(L"guard kept", chosen.guard) << extra;
    }
}

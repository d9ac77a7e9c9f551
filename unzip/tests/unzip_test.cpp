// UnZip in a device: started on archives made by Info-ZIP zip and Python's zipfile, its
// dialogs found by title and driven with taps; what it extracts is compared byte for byte
// with what Info-ZIP unzip extracted from the same archive on the host.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>
#include "listtaps.h"
#include "unzipfixturedir.h"
#include "wrentest.h"

namespace {

const wchar_t kArchives[] = L"C:\\Archives\\";
const wchar_t kOut[] = L"C:\\Out\\";
const int kList = 2226, kExtract = 1631, kView = 2230, kCancel = 1607;
const int kAskText = 2111, kYes = 1608, kNo = 1609, kYesToAll = 1040;
const int kProcessingCancel = 1607;
const wchar_t kRefusedCaption[] = L"I Don't Think So!";

std::wstring Fixture(const std::wstring &name) {
    return UNZIP_FIXTURE_DIR + name;
}

std::string Narrow(const std::wstring &w) {
    return std::string(w.begin(), w.end());
}

// Copies an archive of the fixtures onto the device; its device path.
std::wstring PlaceArchive(const std::wstring &name, const std::wstring &as = L"") {
    CreateDirectoryW(kArchives, NULL);
    std::wstring to = kArchives + (as.empty() ? name : as);
    EXPECT_TRUE(CopyFileW(Fixture(name).c_str(), to.c_str(), FALSE)) << Narrow(name);
    return to;
}

HWND WaitVisible(const wt::Program &p, const wchar_t *cls, const std::wstring &title,
                 DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        HWND w = wt::FindProcessWindow(p.pi.dwProcessId, cls, title.c_str());
        if (w && IsWindowVisible(w))
            return w;
        wt::Pump(20);
    }
    return NULL;
}

bool WaitGone(const wt::Program &p, const std::wstring &title, DWORD ms = 10000) {
    for (DWORD waited = 0; waited < ms; waited += 20) {
        if (!wt::FindProcessWindow(p.pi.dwProcessId, L"#32770", title.c_str()))
            return true;
        wt::Pump(20);
    }
    return false;
}

struct Session {
    wt::Program program;
    HWND dialog = NULL;
    HWND List() const { return GetDlgItem(dialog, kList); }
    HWND Item(int id) const { return GetDlgItem(dialog, id); }
};

// Starts UnZip on an archive and waits for the Zip Extract dialog, titled by its file name.
void Open(Session *run, const std::wstring &archive, const std::wstring &title) {
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"UnZip.exe"), archive, &run->program));
    run->dialog = WaitVisible(run->program, L"#32770", title);
    ASSERT_TRUE(run->dialog != NULL) << Narrow(title);
}

// Selects every row: the first by a tap, then all of them through the list's own message.
void SelectAll(HWND list) {
    int count = (int)SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    ASSERT_TRUE(lt::TapRow(list, 0));
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    remote.Write(&item, sizeof(item));
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote.address);
    ASSERT_EQ(count, lt::SelectedCount(list));
}

// Extract, then the Browse dialog in folder mode: into the root folder's "Out".
void ExtractIntoOut(Session *run) {
    CreateDirectoryW(kOut, NULL);
    lt::TapWindow(run->Item(kExtract));
    HWND browse = WaitVisible(run->program, L"#32770", L"Extract To:");
    ASSERT_TRUE(browse != NULL);
    HWND list = GetDlgItem(browse, 2228);
    int out = -1;
    ASSERT_TRUE(lt::WaitUntil([&] { return (out = lt::RowOf(list, L"Out")) >= 0; }));
    ASSERT_TRUE(lt::DoubleTapRow(list, out));
    ASSERT_TRUE(lt::WaitUntil([&] { return lt::RowOf(list, L"Parent") == 0; }));
    ASSERT_TRUE(lt::TapWindow(GetDlgItem(browse, 1606)));
    ASSERT_TRUE(wt::WaitWindowGone(browse));
}

// Every file and folder below root (ending in "\"), by relative path; files with their bytes.
// With withBytes 0 only the names are read: no file is opened while UnZip may still be
// putting one in place.
void ReadTree(const std::wstring &root, const std::wstring &relative,
              std::map<std::wstring, std::string> *tree, int withBytes = 1) {
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((root + relative + L"*").c_str(), &d);
    for (BOOL more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileW(h, &d)) {
        std::wstring name = d.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = relative + name;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            (*tree)[path + L"\\"] = "";
            ReadTree(root, path + L"\\", tree, withBytes);
        } else {
            std::string bytes;
            if (withBytes)
                wt::ReadFileBytes(root + path, &bytes);
            (*tree)[path] = bytes;
        }
    }
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
}

std::map<std::wstring, std::string> Tree(const std::wstring &root) {
    std::map<std::wstring, std::string> tree;
    ReadTree(root, L"", &tree);
    return tree;
}

std::vector<std::wstring> Names(const std::map<std::wstring, std::string> &tree);

// Waits until root holds the expected names and the extraction is over, then compares the
// bytes once.
bool WaitTree(const wt::Program &p, const std::wstring &root,
              const std::map<std::wstring, std::string> &expected, DWORD ms = 30000) {
    std::vector<std::wstring> names = Names(expected);
    for (DWORD waited = 0;; waited += 50) {
        std::map<std::wstring, std::string> now;
        ReadTree(root, L"", &now, 0);
        if (Names(now) == names)
            break;
        if (waited >= ms)
            return false;
        wt::Pump(50);
    }
    for (DWORD waited = 0; wt::FindProcessWindow(p.pi.dwProcessId, L"#32770", L"Processing");
         waited += 50) {
        if (waited >= ms)
            return false;
        wt::Pump(50);
    }
    return Tree(root) == expected;
}

std::vector<std::wstring> Names(const std::map<std::wstring, std::string> &tree) {
    std::vector<std::wstring> names;
    for (const auto &entry : tree)
        names.push_back(entry.first);
    return names;
}

// Answers the overwrite question: its text, after pressing the button.
std::wstring Answer(Session *run, int button) {
    HWND ask = WaitVisible(run->program, L"#32770", L"Are You Sure?");
    EXPECT_TRUE(ask != NULL);
    if (!ask)
        return L"";
    std::wstring text = wt::WindowText(GetDlgItem(ask, kAskText));
    lt::TapWindow(GetDlgItem(ask, button));
    EXPECT_TRUE(wt::WaitWindowGone(ask));
    return text;
}

// The refusal box: its text, after OK.
std::wstring ReadRefusal(Session *run) {
    HWND box = WaitVisible(run->program, L"#32770", kRefusedCaption);
    EXPECT_TRUE(box != NULL);
    if (!box)
        return L"";
    std::wstring text = wt::WindowText(GetDlgItem(box, 0xFFFF));
    SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(wt::WaitWindowGone(box));
    return text;
}

void CloseRun(Session *run) {
    lt::TapWindow(run->Item(kCancel));
    EXPECT_EQ(0u, run->program.Wait(10000));
}

const std::vector<std::wstring> kRootNames = {L"emptyfolder",  L"sub",        L"Zoo",
                                              L"A.txt",        L"b.txt",      L"empty.dat",
                                              L"My Notes.txt", L"random.bin", L"readme.txt"};
const std::vector<std::wstring> kRootSizes = {L"Fold", L"Fold", L"Fold", L"14b", L"42b",
                                              L"0b",   L"880b", L"70K",  L"20b"};

} // namespace

TEST(UnZip, WithoutAnArchiveEndsAtOnce) {
    wt::Program p;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"UnZip.exe"), L"", &p));
    EXPECT_EQ(0u, p.Wait(10000));
}

TEST(UnZip, ASecondUnZipBringsTheFirstForwardAndOpensNothing) {
    std::wstring first = PlaceArchive(L"python-deflate.zip");
    std::wstring second = PlaceArchive(L"infozip-deflate.zip");
    Session run;
    Open(&run, first, L"python-deflate.zip");
    wt::Program other;
    ASSERT_TRUE(wt::Start(wt::SuitePath(L"UnZip.exe"), second, &other));
    EXPECT_EQ(0u, other.Wait(10000));
    EXPECT_EQ(NULL, wt::WaitForWindow(L"#32770", L"infozip-deflate.zip", 300));
    EXPECT_TRUE(IsWindow(run.dialog));
    CloseRun(&run);
}

TEST(UnZip, ListsTheRootThenAFolderBelowAParentRow) {
    struct Case {
        const wchar_t *archive;
        bool emptyFolder; // the archive keeps the empty folder's entry
    };
    const Case cases[] = {{L"infozip-deflate.zip", true},
                          {L"infozip-nodirs.zip", false},
                          {L"python-stream.zip", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(c.archive));
        Session run;
        Open(&run, PlaceArchive(c.archive), c.archive);
        HWND list = run.List();
        std::vector<std::wstring> names = kRootNames, sizes = kRootSizes;
        if (!c.emptyFolder) {
            names.erase(names.begin());
            sizes.erase(sizes.begin());
        }
        EXPECT_EQ(names, lt::Rows(list));
        EXPECT_EQ(sizes, lt::Rows(list, 1));
        EXPECT_EQ(0, lt::RowImage(list, 0));
        EXPECT_EQ(1, lt::RowImage(list, (int)names.size() - 1));
        if (&c == &cases[0]) {
            wt::Pump(300);
            wt::Screenshot(L"\\unzip.bmp");
        }
        lt::DoubleTapRow(list, lt::RowOf(list, L"sub"));
        ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"deeper", L"one.txt"}));
        EXPECT_EQ((std::vector<std::wstring>{L"Fold", L"Fold", L"5b"}), lt::Rows(list, 1));
        EXPECT_EQ(2, lt::RowImage(list, 0));
        lt::DoubleTapRow(list, 1);
        ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"small.bin", L"zeros.bin"}));
        EXPECT_EQ((std::vector<std::wstring>{L"Fold", L"300b", L"100K"}), lt::Rows(list, 1));
        ASSERT_TRUE(lt::DoubleTapRow(list, 2)); // a file: nothing happens
        ASSERT_TRUE(lt::TapRow(list, 1));       // once this tap is seen, the double tap was too
        ASSERT_TRUE(lt::Settled(run.dialog));
        EXPECT_EQ((std::vector<std::wstring>{L"Parent", L"small.bin", L"zeros.bin"}),
                  lt::Rows(list));
        lt::DoubleTapRow(list, 0);
        ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"deeper", L"one.txt"}));
        lt::DoubleTapRow(list, 0);
        ASSERT_TRUE(lt::WaitRows(list, names));
        CloseRun(&run);
    }
}

// Letters typed on the list move to the next row whose name begins with them (around to the
// top), as a list holding its rows would; letters typed together make one prefix.
TEST(UnZip, TypedLettersMoveToTheRowTheyBegin) {
    struct Case {
        const wchar_t *from, *typed, *to;
    };
    const Case cases[] = {{L"emptyfolder", L"r", L"random.bin"},
                          {L"emptyfolder", L"re", L"readme.txt"},
                          {L"readme.txt", L"s", L"sub"},
                          {L"sub", L"s", L"sub"},
                          {L"A.txt", L"my", L"My Notes.txt"},
                          {L"b.txt", L"z", L"Zoo"},
                          {L"b.txt", L"x", L"b.txt"}};
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    HWND list = run.List();
    DWORD lastKey = GetTickCount() - 1000;
    for (const Case &c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.from) + L" " + c.typed));
        // The list joins letters typed within half a second into one prefix: each case
        // starts a new one.
        ASSERT_TRUE(lt::WaitUntil([&] { return GetTickCount() - lastKey > 600; }));
        ASSERT_TRUE(lt::TapRow(list, lt::RowOf(list, c.from)));
        lt::TypeText(c.typed);
        lastKey = GetTickCount();
        int to = lt::RowOf(list, c.to);
        EXPECT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(list) == to; }, 3000));
        ASSERT_TRUE(lt::InputHandled(list));
        EXPECT_EQ(to, lt::SelectedRow(list));
    }
    lt::DoubleTapRow(list, lt::RowOf(list, L"sub"));
    ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"deeper", L"one.txt"}));
    ASSERT_TRUE(lt::WaitUntil([&] { return GetTickCount() - lastKey > 600; }));
    ASSERT_TRUE(lt::TapRow(list, 2));
    lt::TypeText(L"d");
    EXPECT_TRUE(lt::WaitUntil([&] { return lt::SelectedRow(list) == 1; }, 3000));
    CloseRun(&run);
}

// The Modified column shows the time the archive stores for the entry, in local time.
TEST(UnZip, TheModifiedColumnShowsTheStoredTime) {
    std::string stamp;
    ASSERT_TRUE(wt::ReadFileBytes(Fixture(L"python-time.txt"), &stamp));
    SYSTEMTIME t = {};
    int y, mo, d, h, mi, s;
    ASSERT_EQ(6, sscanf(stamp.c_str(), "%d %d %d %d %d %d", &y, &mo, &d, &h, &mi, &s));
    t.wYear = (WORD)y, t.wMonth = (WORD)mo, t.wDay = (WORD)d, t.wHour = (WORD)h,
    t.wMinute = (WORD)mi, t.wSecond = (WORD)s;
    wchar_t date[64], time[64];
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &t, NULL, date, 64);
    GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, TIME_NOSECONDS | TIME_NOTIMEMARKER, &t, NULL, time, 64);
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    int row = lt::RowOf(run.List(), L"readme.txt");
    ASSERT_GE(row, 0);
    EXPECT_EQ(std::wstring(date) + L" " + time, wt::ListViewItemText(run.List(), row, 2));
    CloseRun(&run);
}

TEST(UnZip, ExtractingEverythingGivesWhatUnzipGives) {
    for (const wchar_t *archive : {L"infozip-deflate", L"infozip-nodirs", L"infozip-stream",
                                   L"python-deflate", L"python-store", L"python-stream"}) {
        SCOPED_TRACE(Narrow(archive));
        std::wstring name = std::wstring(archive) + L".zip";
        std::map<std::wstring, std::string> expected =
            Tree(Fixture(L"expected\\" + std::wstring(archive) + L"\\"));
        ASSERT_GT(expected.size(), 8u);
        Session run;
        Open(&run, PlaceArchive(name), name);
        SelectAll(run.List());
        ExtractIntoOut(&run);
        EXPECT_TRUE(WaitTree(run.program, kOut, expected));
        EXPECT_EQ(Names(expected), Names(Tree(kOut)));
        EXPECT_TRUE(WaitGone(run.program, L"Processing"));
        EXPECT_TRUE(IsWindowEnabled(run.dialog));
        CloseRun(&run);
        SHFILEOPSTRUCTW op = {};
        op.wFunc = FO_DELETE;
        op.pFrom = L"C:\\Out\0";
        op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
        SHFileOperationW(&op);
        ASSERT_FALSE(wt::FileExists(kOut));
    }
}

TEST(UnZip, ExtractingAFolderMakesItThenItsFilesEvenWithoutFolderEntries) {
    std::map<std::wstring, std::string> all = Tree(Fixture(L"expected\\infozip-nodirs\\"));
    std::map<std::wstring, std::string> expected;
    for (const auto &entry : all)
        if (entry.first.compare(0, 4, L"sub\\") == 0)
            expected.insert(entry);
    ASSERT_EQ(5u, expected.size()); // sub\, sub\deeper\ and three files
    Session run;
    Open(&run, PlaceArchive(L"infozip-nodirs.zip"), L"infozip-nodirs.zip");
    ASSERT_TRUE(lt::TapRow(run.List(), lt::RowOf(run.List(), L"sub")));
    ExtractIntoOut(&run);
    EXPECT_TRUE(WaitTree(run.program, kOut, expected));
    EXPECT_TRUE(WaitGone(run.program, L"Processing"));
    EXPECT_EQ(Names(expected), Names(Tree(kOut)));
    CloseRun(&run);
}

// Existing A.txt, b.txt and readme.txt: No keeps A.txt, Yes To All replaces b.txt and
// readme.txt without asking again; the next Extract asks again. Commands that arrive while
// the question is up start nothing and close nothing.
TEST(UnZip, OverwriteAnswersAndCommandsDuringAnExtraction) {
    std::map<std::wstring, std::string> expected = Tree(Fixture(L"expected\\python-store\\"));
    CreateDirectoryW(kOut, NULL);
    for (const wchar_t *f : {L"A.txt", L"b.txt", L"readme.txt"})
        ASSERT_TRUE(wt::WriteFileBytes(kOut + std::wstring(f), "old"));
    Session run;
    Open(&run, PlaceArchive(L"python-store.zip"), L"python-store.zip");
    SelectAll(run.List());
    ExtractIntoOut(&run);
    PostMessageW(run.dialog, WM_COMMAND, kExtract, 0);
    EXPECT_EQ(L"The file A.txt already exists! Are you sure that you want to write over it?",
              Answer(&run, kNo));
    EXPECT_EQ(L"The file b.txt already exists! Are you sure that you want to write over it?",
              Answer(&run, kYesToAll));
    std::map<std::wstring, std::string> once = expected;
    once[L"A.txt"] = "old";
    EXPECT_TRUE(WaitTree(run.program, kOut, once));
    EXPECT_TRUE(WaitGone(run.program, L"Processing"));
    EXPECT_EQ(NULL, wt::FindProcessWindow(run.program.pi.dwProcessId, L"#32770", L"Extract To:"));
    ASSERT_TRUE(IsWindow(run.dialog));
    // Yes To All lasts one extraction: now every file is there and each is asked for; Yes
    // for all but b.txt.
    ASSERT_TRUE(wt::WriteFileBytes(kOut + std::wstring(L"b.txt"), "old again"));
    SelectAll(run.List());
    ExtractIntoOut(&run);
    // Each question is answered until the extraction is over: its Processing dialog, up
    // while the questions are asked, is gone.
    std::vector<std::wstring> asked;
    DWORD pid = run.program.pi.dwProcessId;
    bool running = false;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000 && asked.size() < 20;) {
        if (wt::FindProcessWindow(pid, L"#32770", L"Processing"))
            running = true;
        else if (running)
            break;
        HWND ask = wt::FindProcessWindow(pid, L"#32770", L"Are You Sure?");
        if (!ask || !IsWindowVisible(ask)) {
            wt::Pump(20);
            continue;
        }
        std::wstring text = wt::WindowText(GetDlgItem(ask, kAskText));
        asked.push_back(text.substr(9, text.find(L" already") - 9));
        lt::TapWindow(GetDlgItem(ask, asked.back() == L"b.txt" ? kNo : kYes));
        ASSERT_TRUE(wt::WaitWindowGone(ask));
    }
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ((std::vector<std::wstring>{L"A.txt", L"My Notes.txt", L"b.txt", L"empty.dat",
                                         L"one.txt", L"random.bin", L"readme.txt", L"small.bin",
                                         L"z.txt", L"zeros.bin"}),
              asked);
    std::map<std::wstring, std::string> twice = expected;
    twice[L"b.txt"] = "old again";
    EXPECT_TRUE(WaitTree(run.program, kOut, twice));
    EXPECT_TRUE(WaitGone(run.program, L"Processing"));
    CloseRun(&run);
}

// Cancel in the Processing dialog stops before the next entry.
TEST(UnZip, CancelStopsAtTheNextEntry) {
    CreateDirectoryW(kOut, NULL);
    ASSERT_TRUE(wt::WriteFileBytes(kOut + std::wstring(L"A.txt"), "old"));
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    SelectAll(run.List());
    ExtractIntoOut(&run);
    HWND processing = WaitVisible(run.program, L"#32770", L"Processing");
    ASSERT_TRUE(processing != NULL);
    // The question holds the extraction at A.txt; Cancel is pressed meanwhile.
    ASSERT_TRUE(WaitVisible(run.program, L"#32770", L"Are You Sure?") != NULL);
    wt::Screenshot(L"\\unzipask.bmp");
    PostMessageW(processing, WM_COMMAND, kProcessingCancel, 0);
    Answer(&run, kNo);
    EXPECT_TRUE(WaitGone(run.program, L"Processing"));
    std::map<std::wstring, std::string> out = Tree(kOut);
    EXPECT_EQ("old", out[L"A.txt"]);
    EXPECT_TRUE(out.count(L"sub\\deeper\\zeros.bin")); // folders come first
    for (const wchar_t *later : {L"b.txt", L"empty.dat", L"readme.txt", L"random.bin"})
        EXPECT_EQ(0u, out.count(later)) << Narrow(later);
    CloseRun(&run);
}

TEST(UnZip, EntriesThatLeaveTheFolderAreRefusedAndReported) {
    CreateDirectoryW(L"C:\\Deep", NULL);
    Session run;
    Open(&run, PlaceArchive(L"evil.zip"), L"evil.zip");
    std::vector<std::wstring> rows = lt::Rows(run.List());
    SelectAll(run.List());
    // Into \Deep\Out, so that "..\" would land in \Deep and "..\..\" in the root.
    CreateDirectoryW(L"C:\\Deep\\Out", NULL);
    lt::TapWindow(run.Item(kExtract));
    HWND browse = WaitVisible(run.program, L"#32770", L"Extract To:");
    ASSERT_TRUE(browse != NULL);
    HWND list = GetDlgItem(browse, 2228);
    lt::DoubleTapRow(list, lt::RowOf(list, L"Deep"));
    ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"Out"}));
    lt::DoubleTapRow(list, 1);
    ASSERT_TRUE(lt::WaitRows(list, {L"Parent"}));
    lt::TapWindow(GetDlgItem(browse, 1606));
    std::wstring report = ReadRefusal(&run);
    EXPECT_EQ(0u, report.find(L"Can't process ")) << Narrow(report);
    const std::wstring longName = std::wstring(249, L'L') + L".txt";
    for (const std::wstring &named :
         {std::wstring(L"..\\evil.txt"), std::wstring(L"Windows\\evil.txt"),
          std::wstring(L"sub\\..\\..\\evil2.txt"), std::wstring(L"C:\\evil3.txt"),
          std::wstring(L"NUL"), std::wstring(L"aux.txt"), std::wstring(L"dev\\com1.log"), longName})
        EXPECT_NE(std::wstring::npos, report.find(named)) << Narrow(named) << " " << Narrow(report);
    // Only what was extracted is there: no folders of refused members, no question asked
    // about a device.
    EXPECT_EQ((std::vector<std::wstring>{L"good.txt"}), Names(Tree(L"C:\\Deep\\Out\\")));
    EXPECT_EQ(NULL, wt::FindProcessWindow(run.program.pi.dwProcessId, L"#32770", L"Are You Sure?"));
    std::string good;
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\Deep\\Out\\good.txt", &good));
    EXPECT_EQ("good\r\n", good);
    for (const wchar_t *never :
         {L"C:\\Deep\\evil.txt", L"C:\\evil.txt", L"C:\\evil2.txt", L"C:\\evil3.txt",
          L"C:\\Windows\\evil.txt", L"C:\\Deep\\Out\\Windows\\evil.txt", L"C:\\Deep\\evil2.txt"})
        EXPECT_FALSE(wt::FileExists(never)) << Narrow(never);
    EXPECT_TRUE(IsWindow(run.dialog));
    CloseRun(&run);
}

// A folder of the destination that is a link (a reparse point) is neither followed nor
// written through: the members below it are reported, what the link points to keeps its
// bytes, and the rest is extracted. A link to a file shows as a plain file here: it is
// replaced as one, and the file it points to keeps its bytes.
TEST(UnZip, NothingIsWrittenThroughALinkInTheDestination) {
    const std::wstring elsewhere = L"C:\\Elsewhere\\", out = kOut;
    CreateDirectoryW(elsewhere.c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(elsewhere + L"one.txt", "theirs"));
    ASSERT_TRUE(wt::WriteFileBytes(elsewhere + L"A.txt", "their A"));
    CreateDirectoryW(kOut, NULL);
    ASSERT_TRUE(wt::MakeHostLink(out + L"sub", L"C:\\Elsewhere"));
    ASSERT_TRUE(wt::MakeHostLink(out + L"A.txt", elsewhere + L"A.txt"));
    ASSERT_EQ((DWORD)(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT),
              GetFileAttributesW((out + L"sub").c_str()));
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    SelectAll(run.List());
    ExtractIntoOut(&run);
    EXPECT_NE(std::wstring::npos, Answer(&run, kYes).find(L"A.txt"));
    std::wstring report = ReadRefusal(&run);
    for (const wchar_t *named : {L"sub\\one.txt", L"sub\\deeper\\zeros.bin"})
        EXPECT_NE(std::wstring::npos, report.find(named)) << Narrow(named) << " " << Narrow(report);
    EXPECT_EQ((std::vector<std::wstring>{L"A.txt", L"one.txt"}), Names(Tree(elsewhere)));
    for (const auto &kept : {std::make_pair(elsewhere + L"A.txt", "their A"),
                             std::make_pair(elsewhere + L"one.txt", "theirs"),
                             std::make_pair(out + L"readme.txt", "Wren UnZip fixture\r\n"),
                             std::make_pair(out + L"A.txt", "upper-case A\r\n")}) {
        std::string bytes;
        EXPECT_TRUE(wt::ReadFileBytes(kept.first, &bytes)) << Narrow(kept.first);
        EXPECT_EQ(kept.second, bytes) << Narrow(kept.first);
    }
    CloseRun(&run);
}

// A link another program puts on the way while the overwrite question is up is not written
// through once the question is answered: the entry is reported, the folder the link points
// to and the file that was asked about keep their bytes.
TEST(UnZip, ALinkMadeWhileTheQuestionIsUpIsNotWrittenThrough) {
    const std::wstring elsewhere = L"C:\\Elsewhere\\", out = kOut;
    CreateDirectoryW(elsewhere.c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(elsewhere + L"keep.txt", "theirs"));
    CreateDirectoryW(kOut, NULL);
    CreateDirectoryW((out + L"sub").c_str(), NULL);
    ASSERT_TRUE(wt::WriteFileBytes(out + L"sub\\one.txt", "mine"));
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    ASSERT_TRUE(lt::TapRow(run.List(), lt::RowOf(run.List(), L"sub")));
    ExtractIntoOut(&run);
    HWND ask = WaitVisible(run.program, L"#32770", L"Are You Sure?");
    ASSERT_TRUE(ask != NULL);
    ASSERT_TRUE(MoveFileW((out + L"sub").c_str(), (out + L"mine").c_str()));
    ASSERT_TRUE(wt::MakeHostLink(out + L"sub", L"C:\\Elsewhere"));
    EXPECT_NE(std::wstring::npos, Answer(&run, kYes).find(L"one.txt"));
    std::wstring report = ReadRefusal(&run);
    EXPECT_NE(std::wstring::npos, report.find(L"sub\\one.txt")) << Narrow(report);
    EXPECT_EQ((std::vector<std::wstring>{L"keep.txt"}), Names(Tree(elsewhere)));
    for (const auto &kept : {std::make_pair(elsewhere + L"keep.txt", "theirs"),
                             std::make_pair(out + L"mine\\one.txt", "mine")}) {
        std::string bytes;
        EXPECT_TRUE(wt::ReadFileBytes(kept.first, &bytes)) << Narrow(kept.first);
        EXPECT_EQ(kept.second, bytes) << Narrow(kept.first);
    }
    CloseRun(&run);
}

// An archive that cannot be opened (cut short, or no archive at all) is reported and the
// program ends: no empty frame stays for a later start to bring forward, and the next start
// opens its own archive.
TEST(UnZip, DamagedArchivesAreReportedWithoutACrash) {
    for (const wchar_t *unopened : {L"truncated.zip", L"foreign.zip"}) {
        Session run;
        ASSERT_TRUE(wt::Start(wt::SuitePath(L"UnZip.exe"), PlaceArchive(unopened), &run.program));
        EXPECT_EQ(L"Can't process " + std::wstring(unopened), ReadRefusal(&run));
        EXPECT_EQ(0u, run.program.Wait(10000)) << Narrow(unopened);
        EXPECT_EQ(NULL, FindWindowW(L"MrlUnZip", L"Wren UnZip"));
        Session next;
        Open(&next, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
        CloseRun(&next);
    }
    {
        Session run;
        Open(&run, PlaceArchive(L"damaged-crc.zip"), L"damaged-crc.zip");
        ASSERT_EQ(std::vector<std::wstring>{L"text.txt"}, lt::Rows(run.List()));
        ASSERT_TRUE(lt::TapRow(run.List(), 0));
        ExtractIntoOut(&run);
        EXPECT_EQ(L"Can't process text.txt", ReadRefusal(&run));
        EXPECT_TRUE(Tree(kOut).empty()); // neither the file nor a part of it
        CloseRun(&run);
    }
}

// The files in Out whose names UnZip gives its temporary files.
std::vector<std::wstring> TemporaryFiles() {
    std::vector<std::wstring> names;
    for (const std::wstring &name : Names(Tree(kOut)))
        if (name.compare(0, 3, L"unz") == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, L".tmp") == 0)
            names.push_back(name);
    return names;
}

// A close request while an extraction runs is put off, not thrown away: a question already
// asked stays until it is answered, the entry being copied is dropped whole (the old file
// and no temporary file left), and the program then ends.
TEST(UnZip, ACloseDuringAnExtractionEndsTheProgramWhenTheExtractionStops) {
    CreateDirectoryW(kOut, NULL);
    ASSERT_TRUE(wt::WriteFileBytes(kOut + std::wstring(L"big.bin"), "old"));
    Session run;
    Open(&run, PlaceArchive(L"big.zip"), L"big.zip");
    ASSERT_TRUE(lt::TapRow(run.List(), 0));
    ExtractIntoOut(&run);
    HWND ask = WaitVisible(run.program, L"#32770", L"Are You Sure?");
    ASSERT_TRUE(ask != NULL);
    HWND frame = wt::FindProcessWindow(run.program.pi.dwProcessId, L"MrlUnZip", L"Wren UnZip");
    ASSERT_TRUE(frame != NULL);
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutW(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &answer));
    EXPECT_TRUE(IsWindowVisible(ask)); // the question waits for its answer
    EXPECT_TRUE(run.program.Running());
    lt::TapWindow(GetDlgItem(ask, kYes));
    EXPECT_EQ(0u, run.program.Wait(10000));
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(kOut + std::wstring(L"big.bin"), &bytes));
    EXPECT_EQ("old", bytes);
    EXPECT_EQ(std::vector<std::wstring>{}, TemporaryFiles());
    // Once the copy has begun: the close stops it at the next block.
    Session again;
    Open(&again, PlaceArchive(L"big.zip"), L"big.zip");
    ASSERT_TRUE(lt::TapRow(again.List(), 0));
    ExtractIntoOut(&again);
    ask = WaitVisible(again.program, L"#32770", L"Are You Sure?");
    ASSERT_TRUE(ask != NULL);
    lt::TapWindow(GetDlgItem(ask, kYes));
    ASSERT_TRUE(lt::WaitUntil([] { return !TemporaryFiles().empty(); }));
    frame = wt::FindProcessWindow(again.program.pi.dwProcessId, L"MrlUnZip", L"Wren UnZip");
    ASSERT_TRUE(frame != NULL);
    PostMessageW(frame, WM_CLOSE, 0, 0); // as a task list closes it
    EXPECT_EQ(0u, again.program.Wait(10000));
    EXPECT_TRUE(wt::ReadFileBytes(kOut + std::wstring(L"big.bin"), &bytes));
    EXPECT_EQ("old", bytes);
    EXPECT_EQ(std::vector<std::wstring>{}, TemporaryFiles());
}

// A close while View copies a big entry stops the copy at the next block and ends the
// program: nothing is left in the scratch folder and nothing is opened.
TEST(UnZip, ACloseDuringViewEndsTheProgramWithNothingLeft) {
    const std::wstring tmp = wt::SuitePath(L"Tmp\\");
    CreateDirectoryW(tmp.c_str(), NULL);
    Session run;
    Open(&run, PlaceArchive(L"big.zip"), L"big.zip");
    ASSERT_TRUE(lt::TapRow(run.List(), 0));
    lt::TapWindow(run.Item(kView));
    ASSERT_TRUE(lt::WaitUntil([&] { return !Tree(tmp).empty(); }));
    HWND frame = wt::FindProcessWindow(run.program.pi.dwProcessId, L"MrlUnZip", L"Wren UnZip");
    ASSERT_TRUE(frame != NULL);
    PostMessageW(frame, WM_CLOSE, 0, 0); // as a task list closes it
    EXPECT_EQ(0u, run.program.Wait(10000));
    EXPECT_EQ(std::vector<std::wstring>{}, Names(Tree(tmp)));
}

// An archive of 65,535 folders: the window answers as soon as it shows, every folder is
// listed, and an empty folder of it is extracted as a folder.
TEST(UnZip, AnArchiveOfManyFoldersListsAtOnceAndItsFoldersExtract) {
    Session run;
    Open(&run, PlaceArchive(L"folders.zip"), L"folders.zip");
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(run.dialog, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer));
    HWND list = run.List();
    ASSERT_TRUE(lt::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 65535; }));
    EXPECT_EQ(L"f00000", wt::ListViewItemText(list, 0, 0));
    EXPECT_EQ(L"f65534", wt::ListViewItemText(list, 65534, 0));
    EXPECT_EQ(L"Fold", wt::ListViewItemText(list, 65534, 1));
    ASSERT_TRUE(lt::TapRow(list, 65534));
    ExtractIntoOut(&run);
    EXPECT_TRUE(WaitTree(run.program, kOut, {{L"f65534\\", ""}}));
    lt::DoubleTapRow(list, 65534);
    ASSERT_TRUE(lt::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1; }));
    EXPECT_EQ(std::vector<std::wstring>{L"Parent"}, lt::Rows(list));
    CloseRun(&run);
}

// View copies the entry into the scratch folder "Tmp" and opens it with its program; a copy
// that fails (no "Tmp") is reported.
TEST(UnZip, ViewOpensATextEntryWithItsProgram) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".txt", L"", L"txtfile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L"txtfile\\shell\\open\\command", L"",
                                   L"notepad.exe \"%1\""));
    std::wstring tmp = wt::SuitePath(L"Tmp");
    RemoveDirectoryW(tmp.c_str());
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    HWND list = run.List();
    lt::TapWindow(run.Item(kView)); // nothing selected: nothing happens
    ASSERT_TRUE(lt::TapRow(list, lt::RowOf(list, L"readme.txt")));
    lt::TapWindow(run.Item(kView));
    EXPECT_EQ(L"Can't process readme.txt", ReadRefusal(&run));
    ASSERT_TRUE(CreateDirectoryW(tmp.c_str(), NULL));
    // A folder, the Parent row: nothing is copied.
    ASSERT_TRUE(lt::TapRow(list, lt::RowOf(list, L"sub")));
    lt::TapWindow(run.Item(kView));
    lt::DoubleTapRow(list, lt::RowOf(list, L"sub"));
    ASSERT_TRUE(lt::WaitRows(list, {L"Parent", L"deeper", L"one.txt"}));
    ASSERT_TRUE(lt::TapRow(list, 0));
    ASSERT_TRUE(lt::TapWindow(run.Item(kView)));
    ASSERT_TRUE(lt::InputHandled(run.dialog));
    EXPECT_TRUE(Tree(tmp + L"\\").empty());
    ASSERT_TRUE(lt::TapRow(list, 2));
    lt::TapWindow(run.Item(kView));
    HWND viewer = NULL;
    for (int i = 0; i < 500 && !viewer; i++) {
        for (HWND w : wt::TopLevelWindows())
            if (IsWindowVisible(w) && wt::WindowText(w).find(L"one") != std::wstring::npos &&
                wt::ClassName(w) != L"#32770")
                viewer = w;
        wt::Pump(20);
    }
    EXPECT_TRUE(viewer != NULL);
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(tmp + L"\\one.txt", &bytes));
    EXPECT_EQ("one\r\n", bytes);
    EXPECT_EQ((std::vector<std::wstring>{L"one.txt"}), Names(Tree(tmp + L"\\")));
    if (viewer) {
        DWORD pid = 0;
        GetWindowThreadProcessId(viewer, &pid);
        HANDLE p = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
        if (p) {
            TerminateProcess(p, 0);
            CloseHandle(p);
        }
    }
    CloseRun(&run);
}

// View of an entry whose type has no program says so with the suite's own message.
TEST(UnZip, ViewOfAnEntryWithoutAnAssociationIsReportedInTheSuitesWords) {
    CreateDirectoryW(wt::SuitePath(L"Tmp").c_str(), NULL);
    Session run;
    Open(&run, PlaceArchive(L"python-deflate.zip"), L"python-deflate.zip");
    HWND list = run.List();
    ASSERT_TRUE(lt::TapRow(list, lt::RowOf(list, L"random.bin")));
    lt::TapWindow(run.Item(kView));
    EXPECT_EQ(L"There's no association for this file!", ReadRefusal(&run));
    CloseRun(&run);
}

// The device's ".zip" association (made here; the installer writes it on a real device):
// opening an archive whose name has a blank starts UnZip on it, the quotes taken off.
TEST(UnZip, AZipOpensInUnZipThroughItsAssociation) {
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L".zip", L"", L"WrenUnZip"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_CLASSES_ROOT, L"WrenUnZip\\shell\\open\\command", L"",
                                   L"\"" + wt::SuitePath(L"UnZip.exe") + L"\" \"%1\""));
    std::wstring archive = PlaceArchive(L"python-deflate.zip", L"My Archive.zip");
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = archive.c_str();
    info.nShow = SW_SHOWNORMAL;
    ASSERT_TRUE(ShellExecuteExW(&info));
    HWND dialog = wt::WaitForWindow(L"#32770", L"My Archive.zip");
    ASSERT_TRUE(dialog != NULL);
    EXPECT_EQ(kRootNames, lt::Rows(GetDlgItem(dialog, kList)));
    PostMessageW(dialog, WM_COMMAND, kCancel, 0);
    if (info.hProcess) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(info.hProcess, 10000));
        CloseHandle(info.hProcess);
    }
}

// Explorer's tools in a device: Zip 'Em! checked by Info-ZIP's own test, the Edit Shortcut
// Link dialog's counts, a drop onto a program, and sending and receiving by infrared.
#include "explorer_fixture.h"
#include "listtaps.h"
#include <commctrl.h>

using ex::Explorer;

namespace {

using ex::DeviceUnixPath;
using ex::RunHost;

bool Idle(const Explorer &e) {
    DWORD_PTR r;
    // WM_NULL does nothing, so an answer just shows that the window's thread has got round to its
    // messages.
    return SendMessageTimeoutW(e.main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &r) != 0;
}

// Zip 'Em! of every item of the list into the named archive in the root folder.
void ZipEverythingAs(const Explorer &e, const wchar_t *name) {
    e.Command(1189); // Select All
    e.Post(1621);
    HWND browse = e.WaitDialog(L"Select Zip File:");
    ASSERT_NE(nullptr, browse);
    SendMessageW(GetDlgItem(browse, 2229), WM_SETTEXT, 0, (LPARAM)name);
    ex::Press(browse, 1606);
}

} // namespace

TEST(ExplorerZip, NestedFoldersGoIntoTheArchiveWithRelativeNames) {
    ex::MakeTree(L"C:\\Zip\\", {{L"top.txt", 100, 0},
                                {L"sub\\", 0, 0},
                                {L"sub\\mid.txt", 5000, 0},
                                {L"sub\\deep\\", 0, 0},
                                {L"sub\\deep\\.low", 9000, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Zip\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ZipEverythingAs(e, L"out");
    // The archive is made while "Processing" is up (Explorer lets messages through then), and
    // written whole once it has gone.
    ASSERT_TRUE(wt::WaitUntil([&] {
        return wt::FileExists(L"C:\\out.zip") &&
               !wt::FindProcessWindow(e.program.pi.dwProcessId, L"#32770", L"Processing");
    }));
    ASSERT_TRUE(Idle(e));
    HWND faulty = wt::FindProcessWindow(e.program.pi.dwProcessId, NULL, L"I Don't Think So!");
    EXPECT_EQ(nullptr, faulty);
    std::string zip = DeviceUnixPath("out.zip"), listing = DeviceUnixPath("listing.txt");
    EXPECT_EQ(0u, RunHost("unzip -t '" + zip + "'"));
    ASSERT_EQ(0u, RunHost("unzip -Z1 '" + zip + "' | LC_ALL=C sort > '" + listing + "'"));
    std::string names;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\listing.txt", &names));
    EXPECT_EQ("sub/\nsub/deep/\nsub/deep/.low\nsub/mid.txt\ntop.txt\n", names);
}

// Explorer ended while zipping leaves its temporary archive beside the name; after every short
// temporary name is taken that way (and the user's own files are never removed to make room),
// Zip 'Em! still writes the archive whole under the chosen name.
TEST(ExplorerZip, StrayTemporaryArchivesBesideTheNameDoNotStopTheZip) {
    ex::MakeTree(L"C:\\ZipStray\\", {{L"one.txt", 100, 0}});
    const wchar_t second[] = L"u0123456789abcdefghijklmnopqrstuvwxyz";
    for (const wchar_t *c = second; *c; c++)
        ASSERT_TRUE(wt::WriteFileBytes(std::wstring(L"C:\\~") + *c + L"t.tmp", "stray"));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\ZipStray\\"));
    ASSERT_TRUE(e.WaitCount(1));
    ZipEverythingAs(e, L"out");
    ASSERT_TRUE(wt::WaitUntil([&] {
        return wt::FileExists(L"C:\\out.zip") &&
               !wt::FindProcessWindow(e.program.pi.dwProcessId, L"#32770", L"Processing");
    }));
    ASSERT_TRUE(Idle(e));
    EXPECT_EQ(nullptr, wt::FindProcessWindow(e.program.pi.dwProcessId, NULL, L"I Don't Think So!"));
    EXPECT_EQ(0u, RunHost("unzip -t '" + DeviceUnixPath("out.zip") + "'"));
    for (const wchar_t *c = second; *c; c++) {
        std::string bytes;
        EXPECT_TRUE(wt::ReadFileBytes(std::wstring(L"C:\\~") + *c + L"t.tmp", &bytes));
        EXPECT_EQ("stray", bytes);
    }
}

namespace {

const unsigned kBig = 32u << 20;

// Zip 'Em! of a folder holding a 32 MB file and a small one after it, into "\\archive.zip";
// the Processing dialog once it shows.
HWND ZipBigFolder(Explorer &e, const std::string &folder, const wchar_t *archive) {
    std::wstring device = L"C:\\" + std::wstring(folder.begin(), folder.end());
    CreateDirectoryW(device.c_str(), NULL);
    if (RunHost("head -c " + std::to_string(kBig) + " /dev/urandom > '" +
                DeviceUnixPath(folder + "/big.bin") + "'") != 0 ||
        !wt::WriteFileBytes(device + L"\\zlast.txt", "last") ||
        !e.Start(L"\\" + std::wstring(folder.begin(), folder.end()) + L"\\") || !e.WaitCount(2))
        return NULL;
    ZipEverythingAs(e, archive);
    return e.WaitDialog(L"Processing");
}

} // namespace

// Cancel in the Processing dialog takes effect at the next file: the file being packed when
// it is pressed goes into the archive whole.
TEST(ExplorerZip, CancelLetsTheFileBeingPackedEndWhole) {
    Explorer e;
    HWND progress = ZipBigFolder(e, "ZipCancel", L"cut");
    ASSERT_NE(nullptr, progress);
    PostMessageW(progress, WM_COMMAND, 1607, 0);
    ASSERT_TRUE(wt::WaitWindowGone(progress, 30000));
    ASSERT_TRUE(Idle(e));
    std::string zip = DeviceUnixPath("cut.zip");
    EXPECT_EQ(0u, RunHost("unzip -t '" + zip + "'"));
    ASSERT_NE(0u, RunHost("unzip -l '" + zip + "' | grep -q zlast.txt")); // cancelled before it
    EXPECT_EQ(0u, RunHost("unzip -l '" + zip + "' | grep -q '^ *" + std::to_string(kBig) +
                          " .*big.bin'"));
}

// A close asked for while an archive is written (Close Task) is taken once it is whole.
TEST(ExplorerZip, ACloseDuringTheZipEndsExplorerOnceTheArchiveIsWhole) {
    Explorer e;
    ASSERT_NE(nullptr, ZipBigFolder(e, "ZipClose", L"closed"));
    PostMessageW(e.main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, e.program.Wait(60000));
    std::string zip = DeviceUnixPath("closed.zip");
    EXPECT_EQ(0u, RunHost("unzip -t '" + zip + "'"));
    EXPECT_EQ(0u, RunHost("unzip -l '" + zip + "' | grep -q zlast.txt"));
}

// An archive written over an existing one goes beside it first: when a member cannot be
// packed (its path is too long to name from the folder), the old archive is still whole.
TEST(ExplorerZip, AFailedZipOverAnArchiveKeepsTheOldOne) {
    const std::string dir = std::string(120, 'a') + "/" + std::string(120, 'b');
    const std::string name = std::string(11, 'c') + ".txt"; // 256 with the folders below \ZipOld
    ASSERT_EQ(0u, RunHost("mkdir -p '" + DeviceUnixPath("ZipOld/" + dir) + "' && echo x > '" +
                          DeviceUnixPath("ZipOld/" + dir + "/" + name) + "'"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\old.zip", "the old archive"));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\ZipOld\\"));
    ASSERT_TRUE(e.WaitCount(1));
    ZipEverythingAs(e, L"old");
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    PostMessageW(ask, WM_COMMAND, IDYES, 0);
    HWND said = e.WaitDialog(L"I Don't Think So!", 30000);
    ASSERT_NE(nullptr, said);
    PostMessageW(said, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(wt::WaitWindowGone(said));
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\old.zip", &bytes));
    EXPECT_EQ("the old archive", bytes);
    // Without the member that cannot be packed, the new archive takes the old one's place.
    ASSERT_EQ(0u, RunHost("rm '" + DeviceUnixPath("ZipOld/" + dir + "/" + name) + "'"));
    ZipEverythingAs(e, L"old");
    ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    PostMessageW(ask, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(wt::WaitUntil([&] {
        return !wt::FindProcessWindow(e.program.pi.dwProcessId, L"#32770", L"Processing") &&
               RunHost("unzip -t '" + DeviceUnixPath("old.zip") + "' >/dev/null 2>&1") == 0;
    }));
    EXPECT_EQ(nullptr, e.WaitDialog(L"I Don't Think So!", 500));
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(L"C:\\~ld*", &f); // no temporary archive is left
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
}

// A long translation of the archive extension makes a name too long for an archive: nothing
// is written, and Explorer goes on.
TEST(ExplorerZip, ALongTranslatedExtensionNeverOverrunsTheArchiveName) {
    ASSERT_TRUE(ex::WriteTranslation(1625, std::wstring(700, L'z')));
    ex::MakeTree(L"C:\\ZipLong\\", {{L"one.txt", 10, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\ZipLong\\"));
    ASSERT_TRUE(e.WaitCount(1));
    ZipEverythingAs(e, L"long");
    for (DWORD w = 0; w < 10000 && e.WaitDialog(L"Select Zip File:", 0); w += 50)
        wt::Pump(50);
    EXPECT_TRUE(Idle(e));
    EXPECT_TRUE(e.program.Running());
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(L"C:\\long*", &f);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
    EXPECT_EQ(nullptr, e.WaitDialog(L"I Don't Think So!", 500));
}

namespace {

// Explorer on a folder that holds the shortcut a.lnk.
void StartOnShortcut(Explorer *e) {
    CreateDirectoryW(L"C:\\Lnk", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Lnk\\a.lnk", "13#\"\\Windows\\a\""));
    ASSERT_TRUE(e->Start(L"\\Lnk\\"));
    ASSERT_TRUE(e->WaitCount(1));
}

HWND OpenEditShortcut(const Explorer &e) {
    e.Select({0});
    e.Post(1176);
    return e.WaitDialog(L"Edit Shortcut Link");
}

} // namespace

// A translation of "Points to:" too long for the label leaves it out; the dialog still works.
TEST(ExplorerEditShortcut, ALongTranslatedLabelNeverOverrunsIt) {
    ASSERT_TRUE(ex::WriteTranslation(1414, std::wstring(700, L'p')));
    Explorer e;
    StartOnShortcut(&e);
    HWND d = OpenEditShortcut(e);
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(L"\\Lnk\\a.lnk", ex::ControlText(GetDlgItem(d, 1047)));
    SendMessageW(GetDlgItem(d, 2089), WM_SETTEXT, 0, (LPARAM)L"\\Windows\\b.exe");
    ex::Press(d, 1606);
    ASSERT_TRUE(wt::WaitWindowGone(d));
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Lnk\\a.lnk", &bytes));
    EXPECT_EQ("14#\\Windows\\b.exe", bytes);
    EXPECT_TRUE(e.program.Running());
}

TEST(ExplorerEditShortcut, TheCountIsTheLeadingPartOfTheTypedCommand) {
    Explorer e;
    StartOnShortcut(&e);
    struct {
        const wchar_t *typed;
        const char *bytes;
    } cases[] = {
        {L"\"\\Program Files\\x.exe\" arg", "22#\"\\Program Files\\x.exe\" arg"},
        {L"\\Windows\\a.exe b c", "14#\\Windows\\a.exe b c"},
        {L"\\Windows\\a.exe", "14#\\Windows\\a.exe"},
        {L" \\Windows\\a.exe", "0# \\Windows\\a.exe"},
    };
    for (const auto &c : cases) {
        HWND d = OpenEditShortcut(e);
        ASSERT_NE(nullptr, d);
        EXPECT_EQ(L"\\Lnk\\a.lnk\r\nPoints to:", ex::ControlText(GetDlgItem(d, 1047)));
        SendMessageW(GetDlgItem(d, 2089), WM_SETTEXT, 0, (LPARAM)c.typed);
        if (c.typed == cases[0].typed)
            ex::Shot(L"editshortcut.bmp");
        ex::Press(d, 1606);
        ASSERT_TRUE(wt::WaitWindowGone(d));
        std::string bytes;
        ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Lnk\\a.lnk", &bytes));
        EXPECT_EQ(c.bytes, bytes);
        ASSERT_TRUE(e.WaitCount(1));
    }
}

TEST(ExplorerInfrared, SendCopiesToThePeerAndReceiveMovesOnlyWhatArrived) {
    CreateDirectoryW(L"C:\\Ir", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Ir\\beam.txt", "beam"));
    // A file that was in the root before receiving must not be taken for something that arrived.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\resident.txt", "stays"));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Ir\\"));
    ASSERT_TRUE(e.WaitCount(1));
    e.Select({0});
    e.Post(1180);
    for (DWORD w = 0; w < 10000 && !wt::FileExists(L"C:\\Infrared Peer\\beam.txt"); w += 50)
        wt::Pump(50);
    EXPECT_TRUE(wt::FileExists(L"C:\\Infrared Peer\\beam.txt"));
    // Something arrives from the other side.
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Infrared Peer\\gift.txt", "gift"));
    // The file sent before is removed, so that gift.txt is the one left for receiving.
    DeleteFileW(L"C:\\Infrared Peer\\beam.txt");
    e.Post(1181);
    for (DWORD w = 0; w < 10000 && !wt::FileExists(L"C:\\Ir\\gift.txt"); w += 50)
        wt::Pump(50);
    EXPECT_TRUE(wt::FileExists(L"C:\\Ir\\gift.txt"));
    EXPECT_TRUE(wt::FileExists(L"C:\\resident.txt"));
    // The gift must end up in the shown folder and not remain in the root.
    EXPECT_FALSE(wt::FileExists(L"C:\\gift.txt"));
}

// An arrival named like a file of the root folder never replaces it: it lands beside it under
// a free name, and that one moves on to the shown folder.
TEST(ExplorerInfrared, AnArrivalNamedLikeARootFileKeepsTheUsersFile) {
    CreateDirectoryW(L"C:\\Ir", NULL);
    CreateDirectoryW(L"C:\\Infrared Peer", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\notes.txt", "mine"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Infrared Peer\\notes.txt", "theirs"));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Ir\\"));
    ASSERT_TRUE(e.WaitCount(0));
    e.Post(1181);
    ASSERT_TRUE(wt::WaitUntil([] { return wt::FileExists(L"C:\\Ir\\notes (2).txt"); }));
    std::string bytes;
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\notes.txt", &bytes));
    EXPECT_EQ("mine", bytes);
    ASSERT_TRUE(wt::ReadFileBytes(L"C:\\Ir\\notes (2).txt", &bytes));
    EXPECT_EQ("theirs", bytes);
    EXPECT_FALSE(wt::FileExists(L"C:\\Ir\\notes.txt"));
}

using ex::ItemPoint;

TEST(ExplorerDrop, AFileDroppedOnAProgramIsOpenedWithIt) {
    CreateDirectoryW(L"C:\\Drop", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Drop\\doc.txt", "d"));
    ASSERT_TRUE(CopyFileW(L"C:\\Windows\\launchprobe.exe", L"C:\\Drop\\probe.exe", FALSE));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Drop\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    POINT from = ItemPoint(e.list, e.IndexOf(L"doc.txt"));
    POINT to = ItemPoint(e.list, e.IndexOf(L"probe.exe"));
    ASSERT_TRUE(ex::DragOn(e.list, from, to));
    std::string record = ex::WaitProbeRecord();
    EXPECT_NE(std::string::npos, record.find("probe.exe")) << record;
    EXPECT_NE(std::string::npos, record.find("\\Drop\\doc.txt")) << record;
    EXPECT_TRUE(wt::FileExists(L"C:\\Drop\\doc.txt")); // opened, not moved
}

// The installer keeps the ".zip" association in the keys' unnamed values, with the program
// unquoted when its folder has no blank. A double tap on an archive opens it in UnZip, whose
// Extract writes its members into the folder picked there.
TEST(ExplorerZipOpen, ADoubleTapOnAnArchiveOpensItInUnZipWhichExtractsIt) {
    CreateDirectoryW(L"C:\\Arc", NULL);
    CreateDirectoryW(L"C:\\Arc\\Out", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\Arc\\note.txt", "packed words"));
    ASSERT_EQ(0u, RunHost("cd '" + DeviceUnixPath("Arc") + "' && zip -q pack.zip note.txt"));
    ASSERT_TRUE(DeleteFileW(L"C:\\Arc\\note.txt"));
    std::wstring unzip = wt::SuitePath(L"UnZip.exe");
    if (unzip.compare(0, 2, L"C:") == 0)
        unzip.erase(0, 2);
    if (unzip.find(L' ') != std::wstring::npos)
        unzip = L"\"" + unzip + L"\"";
    ASSERT_TRUE(
        wt::RegWriteString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\.zip", L"", L"ZipFile"));
    ASSERT_TRUE(wt::RegWriteString(HKEY_LOCAL_MACHINE,
                                   L"Software\\Classes\\ZipFile\\Shell\\Open\\Command", L"",
                                   unzip + L" %1"));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Arc\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(Idle(e));
    ASSERT_TRUE(lt::DoubleTapRow(e.list, e.IndexOf(L"pack.zip")));
    HWND dialog = wt::WaitForWindow(L"#32770", L"pack.zip");
    ASSERT_NE(nullptr, dialog);
    HWND list = GetDlgItem(dialog, 2226);
    ASSERT_TRUE(lt::WaitRows(list, {L"note.txt"}));
    ex::Shot(L"unzipfromexplorer.bmp");
    EXPECT_EQ(nullptr, wt::FindProcessWindow(e.program.pi.dwProcessId, NULL, L"I Don't Think So!"));
    ASSERT_TRUE(lt::TapRow(list, 0));
    lt::TapWindow(GetDlgItem(dialog, 1631));
    HWND browse = NULL;
    for (DWORD w = 0; w < 10000 && !browse; w += 50) {
        browse = FindWindowW(L"#32770", L"Extract To:");
        if (!browse)
            wt::Pump(50);
    }
    ASSERT_NE(nullptr, browse);
    HWND folders = GetDlgItem(browse, 2228);
    int out = -1;
    for (DWORD w = 0; w < 10000 && (out = lt::RowOf(folders, L"Arc")) < 0; w += 50)
        wt::Pump(50);
    ASSERT_GE(out, 0);
    lt::DoubleTapRow(folders, out);
    for (DWORD w = 0; w < 10000 && (out = lt::RowOf(folders, L"Out")) < 0; w += 50)
        wt::Pump(50);
    ASSERT_GE(out, 0);
    lt::DoubleTapRow(folders, out);
    for (DWORD w = 0; w < 10000 && lt::RowOf(folders, L"Out") >= 0; w += 50)
        wt::Pump(50);
    lt::TapWindow(GetDlgItem(browse, 1606));
    std::string bytes;
    for (DWORD w = 0; w < 10000 && !wt::ReadFileBytes(L"C:\\Arc\\Out\\note.txt", &bytes); w += 50)
        wt::Pump(50);
    EXPECT_EQ("packed words", bytes);
    PostMessageW(dialog, WM_COMMAND, 1607, 0);
    EXPECT_TRUE(wt::WaitWindowGone(dialog));
}

TEST(ExplorerDrop, AFileDroppedOnAFolderMovesThereAfterTheWarning) {
    ex::MakeTree(L"C:\\Move\\", {{L"box\\", 0, 0}, {L"item.txt", 4, 0}});
    ex::WriteViewRecord(0, 0x0020); // ask before a drop
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Move\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    POINT from = ItemPoint(e.list, e.IndexOf(L"item.txt"));
    POINT to = ItemPoint(e.list, e.IndexOf(L"box"));
    ASSERT_TRUE(ex::DragOn(e.list, from, to));
    HWND ask = e.WaitDialog(L"Are You Sure?");
    ASSERT_NE(nullptr, ask);
    EXPECT_EQ(L"Do you want to perform the Drag and Drop operation?", ex::DialogText(ask));
    PostMessageW(ask, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_TRUE(wt::FileExists(L"C:\\Move\\box\\item.txt"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Move\\item.txt"));
}

using ex::Child;
using ex::NodePoint;

TEST(ExplorerDrop, ATreeFolderDraggedOntoAnotherMovesIntoIt) {
    ex::MakeTree(L"C:\\Nest\\", {{L"one\\", 0, 0}, {L"one\\inside.txt", 1, 0}, {L"two\\", 0, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Nest\\"));
    ASSERT_TRUE(e.WaitCount(2));
    ASSERT_TRUE(e.WaitWorkerEnded());
    HTREEITEM root = (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    HTREEITEM nest = Child(e.tree, root, L"Nest");
    ASSERT_NE(nullptr, nest);
    SendMessageW(e.tree, TVM_EXPAND, TVE_EXPAND, (LPARAM)nest);
    HTREEITEM one = Child(e.tree, nest, L"one"), two = Child(e.tree, nest, L"two");
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    ASSERT_TRUE(ex::DragOn(e.tree, NodePoint(e.tree, one), NodePoint(e.tree, two)));
    for (DWORD w = 0; w < 10000 && !wt::FileExists(L"C:\\Nest\\two\\one\\inside.txt"); w += 50)
        wt::Pump(50);
    EXPECT_TRUE(wt::FileExists(L"C:\\Nest\\two\\one\\inside.txt"));
    EXPECT_FALSE(wt::FileExists(L"C:\\Nest\\one"));
    ASSERT_TRUE(Idle(e));
    EXPECT_EQ(nullptr, Child(e.tree, nest ? Child(e.tree, root, L"Nest") : NULL, L"one"));
}

TEST(ExplorerDelete, TheCurrentFolderGoesFromTheTreeAndItsParentIsShown) {
    ex::MakeTree(L"C:\\Gone\\", {{L"empty\\", 0, 0}, {L"keep.txt", 1, 0}});
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\Gone\\empty\\"));
    ASSERT_TRUE(e.WaitCount(0));
    ASSERT_TRUE(Idle(e));
    POINT p = NodePoint(e.tree, (HTREEITEM)SendMessageW(e.tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    ASSERT_TRUE(ex::TapForFocus(e.tree, p));
    e.Post(1174);
    for (DWORD w = 0; w < 10000 && wt::FileExists(L"C:\\Gone\\empty"); w += 50)
        wt::Pump(50);
    EXPECT_FALSE(wt::FileExists(L"C:\\Gone\\empty"));
    EXPECT_TRUE(e.WaitCount(1));
    EXPECT_EQ(L"keep.txt", wt::ListViewItemText(e.list, 0, 0));
}

// Explorer ended while it zips into a new archive whose name begins with "~" (the first
// character the temporary name takes) leaves nothing torn under the chosen name.
TEST(ExplorerZip, AnExplorerEndedWhileZippingLeavesNoTornArchiveUnderATildeName) {
    Explorer e;
    ASSERT_NE(nullptr, ZipBigFolder(e, "ZipTilde", L"~big"));
    ASSERT_TRUE(TerminateProcess(e.program.pi.hProcess, 9));
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(e.program.pi.hProcess, 30000));
    EXPECT_FALSE(wt::FileExists(L"C:\\~big.zip"))
        << "a torn archive under the chosen name: "
        << RunHost("unzip -t '" + DeviceUnixPath("~big.zip") + "'");
}

// Zip 'Em! over a read-only file, or over a folder under the archive's name, even once the
// user says Yes, keeps it as it was and says the archive could not be written; no temporary
// archive is left.
TEST(ExplorerZip, AReadOnlyFileOrAFolderUnderTheArchivesNameIsKept) {
    ex::MakeTree(L"C:\\ZipKept\\", {{L"one.txt", 100, 0}});
    CreateDirectoryW(L"C:\\dir.zip", NULL);
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\dir.zip\\inside.txt", "inside"));
    ASSERT_TRUE(wt::WriteFileBytes(L"C:\\ro.zip", "read-only archive"));
    ASSERT_TRUE(SetFileAttributesW(L"C:\\ro.zip", FILE_ATTRIBUTE_READONLY));
    Explorer e;
    ASSERT_TRUE(e.Start(L"\\ZipKept\\"));
    ASSERT_TRUE(e.WaitCount(1));
    for (const wchar_t *name : {L"dir.zip", L"ro.zip"}) {
        SCOPED_TRACE(std::string(name, name + lstrlenW(name)));
        ZipEverythingAs(e, name);
        HWND ask = e.WaitDialog(L"Are You Sure?");
        ASSERT_NE(nullptr, ask);
        PostMessageW(ask, WM_COMMAND, IDYES, 0);
        HWND said = e.WaitDialog(L"I Don't Think So!", 30000);
        EXPECT_NE(nullptr, said) << "the archive was written";
        if (said) {
            PostMessageW(said, WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(wt::WaitWindowGone(said));
        }
        ASSERT_TRUE(Idle(e));
    }
    std::string bytes;
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\dir.zip\\inside.txt", &bytes) && bytes == "inside");
    EXPECT_TRUE(wt::ReadFileBytes(L"C:\\ro.zip", &bytes));
    EXPECT_EQ("read-only archive", bytes);
    EXPECT_TRUE(GetFileAttributesW(L"C:\\ro.zip") & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(L"C:\\ro.zip", FILE_ATTRIBUTE_NORMAL);
    WIN32_FIND_DATAW f;
    HANDLE h = FindFirstFileW(L"C:\\~*", &f);
    EXPECT_EQ(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE)
        FindClose(h);
}

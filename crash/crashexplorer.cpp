// Explorer's file operations: a paste of copied files over existing ones answered Yes To All,
// a delete of several files answered Yes To All, a folder cut and pasted into another, a file
// and a folder renamed in place, and Zip 'Em! of a folder (an archive is either absent or
// whole: every member there, read whole with its CRC). The invariant: every file is where it
// was with its bytes or at its destination with its whole new bytes, never torn or lost; and
// Explorer started again on the folder lists it without a message.
#include "crashop.h"
#include "crashrestart.h"
#include "listtaps.h"
#include "wrentest.h"
#include "zipstream.h"
#include <commctrl.h>
#include <string.h>

namespace {

const wchar_t kExplorer[] = L"C:\\Program Files\\Marlin\\Explorer.exe";
const wchar_t kSuiteKey[] = L"Software\\Quillmoor\\Marlin";
const wchar_t kSrc[] = L"C:\\Src\\";
const wchar_t kDst[] = L"C:\\Dst\\";
const int kList = 2096;
const UINT kSelectAll = 1189, kZipEm = 1621, kCut = 1184, kCopy = 1185, kPaste = 1186,
           kDelete = 1174, kShowPath = 41001;
const int kYesToAll = 1040;
const int kFiles = 6;

std::wstring Name(int i) {
    wchar_t name[32];
    wsprintfW(name, L"file%02d.bin", i);
    return name;
}

// A source file's bytes: its number's line, repeated to a few hundred KB (several writes).
std::string NewBytes(int i) {
    std::string line = "source file " + std::to_string(i) + " of the copy, whole\n";
    std::string bytes;
    while (bytes.size() < 300000)
        bytes += line;
    return bytes;
}

std::string OldBytes(int i) {
    return "the old file " + std::to_string(i) + " at the destination\n";
}

// Removes a folder of the check with all it holds (what an ended run left: moved files,
// temporary copies).
void RemoveTree(const std::wstring &folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + name + L"\\");
            else
                DeleteFileW((folder + name).c_str());
        } while (FindNextFileW(h, &found));
        FindClose(h);
    }
    RemoveDirectoryW(folder.c_str());
}

int LayFiles(const wchar_t *folder, std::string (*bytes)(int)) {
    CreateDirectoryW(folder, NULL);
    for (int i = 0; i < kFiles; i++)
        if (!wt::WriteFileBytes(folder + Name(i), bytes(i)))
            return 0;
    return 1;
}

// The destination also holds a file of its own, so that its listing tells it from the source.
int LayPaste() {
    RemoveTree(kSrc);
    RemoveTree(kDst);
    return LayFiles(kSrc, NewBytes) && LayFiles(kDst, OldBytes) &&
           wt::WriteFileBytes(std::wstring(kDst) + L"keep.txt", "kept");
}

int LayDelete() {
    RemoveTree(kSrc);
    RemoveTree(kDst);
    return LayFiles(kSrc, NewBytes);
}

// The folder moved: "C:\Src\Box\" into "C:\Dst\".
const wchar_t kBoxFrom[] = L"C:\\Src\\Box\\";
const wchar_t kBoxTo[] = L"C:\\Dst\\Box\\";

int LayMove() {
    RemoveTree(kSrc);
    RemoveTree(kDst);
    CreateDirectoryW(kSrc, NULL);
    CreateDirectoryW(kDst, NULL);
    return LayFiles(kBoxFrom, NewBytes);
}

// A file that must hold one of the given bytes; absent allowed when `mayBeGone`.
int Holds(const std::wstring &path, const std::string &one, const std::string *other, int mayBeGone,
          std::string *why) {
    std::string bytes;
    if (!wt::ReadFileBytes(path, &bytes)) {
        if (mayBeGone && GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return 1;
        *why = CrashNarrow(path) + " is gone";
        return 0;
    }
    if (bytes == one || (other && bytes == *other))
        return 1;
    *why = CrashNarrow(path) + " holds neither of its whole versions (" +
           std::to_string(bytes.size()) + " bytes)";
    return 0;
}

HWND WaitMain(CrashRun *run) {
    HWND w = CrashWaitShown(run->stop->pi.dwProcessId, L"MrlExplorer", L"Wren Explorer");
    if (!w)
        CrashFail(run, "Explorer's window did not come");
    return w;
}

int WaitCount(HWND list, int count) {
    return wt::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == count; },
                         15000);
}

void SelectAll(HWND list) {
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    remote.Write(&item, sizeof item);
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote.address);
}

// Answers the first "Are You Sure?" of the operation with Yes To All.
int AnswerYesToAll(CrashRun *run) {
    HWND ask = CrashWaitShown(run->stop->pi.dwProcessId, L"#32770", L"Are You Sure?");
    if (!ask)
        return 0;
    PostMessageW(ask, WM_COMMAND, MAKEWPARAM(kYesToAll, BN_CLICKED),
                 (LPARAM)GetDlgItem(ask, kYesToAll));
    return 1;
}

int AllHold(const wchar_t *folder, std::string (*bytes)(int)) {
    for (int i = 0; i < kFiles; i++) {
        std::string now;
        if (!wt::ReadFileBytes(folder + Name(i), &now) || now != bytes(i))
            return 0;
    }
    return 1;
}

// The files of a folder have their whole sizes, looked at without opening them: a file the
// script held open would make Explorer's replacing of it fail.
int SizesAre(const wchar_t *folder, std::string (*bytes)(int)) {
    for (int i = 0; i < kFiles; i++) {
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExW((folder + Name(i)).c_str(), GetFileExInfoStandard, &a) ||
            a.nFileSizeLow != bytes(i).size())
            return 0;
    }
    return 1;
}

int NoneLeft(const wchar_t *folder) {
    for (int i = 0; i < kFiles; i++)
        if (GetFileAttributesW((folder + Name(i)).c_str()) != INVALID_FILE_ATTRIBUTES)
            return 0;
    return 1;
}

void DrivePaste(CrashRun *run) {
    HWND main = WaitMain(run);
    if (!main)
        return;
    HWND list = GetDlgItem(main, kList);
    if (!WaitCount(list, kFiles))
        return CrashFail(run, "Explorer did not list the source folder");
    SelectAll(list);
    DWORD_PTR r;
    if (!SendMessageTimeoutW(main, WM_COMMAND, kCopy, 0, SMTO_NORMAL, 10000, &r))
        return CrashFail(run, "Copy did not finish");
    wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExpPath", L"\\Dst\\");
    SendMessageW(main, WM_COMMAND, kShowPath, 0);
    if (!WaitCount(list, kFiles + 1))
        return CrashFail(run, "Explorer did not show the destination folder");
    CrashArm(run);
    PostMessageW(main, WM_COMMAND, kPaste, 0);
    if (!AnswerYesToAll(run))
        return CrashFail(run, "Explorer did not ask about the existing file");
    wt::WaitUntil([&] { return SizesAre(kDst, NewBytes); }, 60000);
    lt::Settled(main);
    CrashClose(run, main);
}

void DriveDelete(CrashRun *run) {
    HWND main = WaitMain(run);
    if (!main)
        return;
    HWND list = GetDlgItem(main, kList);
    if (!WaitCount(list, kFiles))
        return CrashFail(run, "Explorer did not list the folder");
    SelectAll(list);
    CrashArm(run);
    PostMessageW(main, WM_COMMAND, kDelete, 0);
    if (!AnswerYesToAll(run))
        return CrashFail(run, "Explorer did not ask about the delete");
    wt::WaitUntil([&] { return NoneLeft(kSrc); }, 60000);
    CrashClose(run, main);
}

void DriveMove(CrashRun *run) {
    HWND main = WaitMain(run);
    if (!main)
        return;
    HWND list = GetDlgItem(main, kList);
    if (!WaitCount(list, 1))
        return CrashFail(run, "Explorer did not list the source folder");
    SelectAll(list);
    DWORD_PTR r;
    if (!SendMessageTimeoutW(main, WM_COMMAND, kCut, 0, SMTO_NORMAL, 10000, &r))
        return CrashFail(run, "Cut did not finish");
    wt::RegWriteString(HKEY_CURRENT_USER, kSuiteKey, L"szExpPath", L"\\Dst\\");
    SendMessageW(main, WM_COMMAND, kShowPath, 0);
    if (!WaitCount(list, 0))
        return CrashFail(run, "Explorer did not show the destination folder");
    CrashArm(run);
    PostMessageW(main, WM_COMMAND, kPaste, 0);
    wt::WaitUntil([&] { return SizesAre(kBoxTo, NewBytes) && NoneLeft(kBoxFrom); }, 60000);
    lt::Settled(main);
    CrashClose(run, main);
}

// Zip 'Em! of the folder "C:\\Zip\\Pack\\" into "C:\\out.zip".
const wchar_t kZipFolder[] = L"C:\\Zip\\Pack\\";
const wchar_t kArchive[] = L"C:\\out.zip";

int LayZip() {
    RemoveTree(L"C:\\Zip\\");
    CreateDirectoryW(L"C:\\Zip", NULL);
    DeleteFileW(kArchive);
    return LayFiles(kZipFolder, NewBytes);
}

void DriveZip(CrashRun *run) {
    DWORD pid = run->stop->pi.dwProcessId;
    HWND main = WaitMain(run);
    if (!main)
        return;
    if (!WaitCount(GetDlgItem(main, kList), 1))
        return CrashFail(run, "Explorer did not list the folder");
    SendMessageW(main, WM_COMMAND, kSelectAll, 0);
    PostMessageW(main, WM_COMMAND, kZipEm, 0);
    HWND browse = CrashWaitShown(pid, NULL, L"Select Zip File:");
    if (!browse)
        return CrashFail(run, "the Select Zip File: dialog did not come");
    SendMessageW(GetDlgItem(browse, 2229), WM_SETTEXT, 0, (LPARAM)L"out");
    CrashArm(run);
    PostMessageW(browse, WM_COMMAND, MAKEWPARAM(1606, BN_CLICKED),
                 (LPARAM)GetDlgItem(browse, 1606));
    wt::WaitUntil(
        [&] {
            return GetFileAttributesW(kArchive) != INVALID_FILE_ATTRIBUTES &&
                   !wt::FindProcessWindow(pid, L"#32770", L"Processing");
        },
        60000);
    CrashClose(run, main);
}

// Explorer started again on a folder (device path below C:) lists everything in it.
int ExplorerStarts(const wchar_t *folder, std::string *why) {
    std::wstring path = std::wstring(L"C:") + folder;
    CrashRestart r;
    r.exe = kExplorer;
    r.args = folder;
    r.what = "Explorer";
    r.window = [](DWORD pid) {
        HWND w = wt::FindProcessWindow(pid, L"MrlExplorer", L"Wren Explorer");
        return w && IsWindowVisible(w) ? w : NULL;
    };
    r.read = [&](HWND main) {
        return SendMessageW(GetDlgItem(main, kList), LVM_GETITEMCOUNT, 0, 0) ==
               CrashFolderCount(path);
    };
    r.close = [](HWND main) { PostMessageW(main, WM_CLOSE, 0, 0); };
    return CrashRestartsClean(r, why);
}

int ReadAt(void *context, uint32_t offset, void *buf, uint32_t n) {
    const std::string *b = (const std::string *)context;
    if (offset > b->size() || n > b->size() - offset)
        return 0;
    memcpy(buf, b->data() + offset, n);
    return 1;
}

// A member read whole through the archive reader, its CRC checked at the end; 0 when any read
// fails (damaged data, a size or CRC that does not match the directory).
int ReadMember(const ZipReader *reader, uint32_t index, std::string *bytes) {
    ZipMemberReader member;
    if (!ZipMemberOpen(&member, reader, index))
        return 0;
    char block[4096];
    uint32_t got = 0;
    int ok;
    bytes->clear();
    while ((ok = ZipMemberRead(&member, block, sizeof block, &got)) && got)
        bytes->append(block, got);
    ok = ok && member.finished;
    ZipMemberClose(&member);
    return ok;
}

// An archive at the chosen name is whole: its directory sound and every file of the folder a
// member whose bytes read back whole and match their CRC. An ended run may leave no archive.
int CheckArchive(int finished, std::string *why) {
    std::string zip;
    if (!wt::ReadFileBytes(kArchive, &zip)) {
        if (!finished && GetFileAttributesW(kArchive) == INVALID_FILE_ATTRIBUTES)
            return 1;
        *why = finished ? "the finished archive is missing" : "the archive cannot be read";
        return 0;
    }
    ZipSource source = {&zip, ReadAt, (uint32_t)zip.size()};
    ZipReader reader;
    if (!ZipReaderOpen(&reader, &source)) {
        *why = "the archive is not whole (" + std::to_string(zip.size()) + " bytes)";
        return 0;
    }
    std::set<std::string> whole;
    std::string bytes;
    for (uint32_t i = 0; i < reader.end.entries; i++) {
        std::string name((const char *)ZipEntryName(&reader, i), reader.entries[i].nameLength);
        if (name.empty() || name.back() == '/')
            continue; // a folder's entry
        if (!ReadMember(&reader, i, &bytes)) {
            *why = "the archive's member " + name + " does not read back whole";
            break;
        }
        for (int k = 0; k < kFiles; k++)
            if (name == "Pack/" + CrashNarrow(Name(k)) && bytes == NewBytes(k))
                whole.insert(name);
    }
    ZipReaderClose(&reader);
    if (!why->empty())
        return 0;
    for (int i = 0; i < kFiles; i++)
        if (!whole.count("Pack/" + CrashNarrow(Name(i)))) {
            *why = "the archive looks whole but lacks " + CrashNarrow(Name(i)) +
                   " with its bytes (" + std::to_string(zip.size()) + " bytes)";
            return 0;
        }
    return 1;
}

int CheckZip(int finished, std::string *why) {
    for (int i = 0; i < kFiles; i++)
        if (!Holds(kZipFolder + Name(i), NewBytes(i), NULL, 0, why))
            return 0;
    return CheckArchive(finished, why) && ExplorerStarts(L"\\", why);
}

int CheckPaste(int finished, std::string *why) {
    if (!Holds(std::wstring(kDst) + L"keep.txt", "kept", NULL, 0, why))
        return 0;
    for (int i = 0; i < kFiles; i++) {
        std::string old = OldBytes(i);
        if (!Holds(kSrc + Name(i), NewBytes(i), NULL, 0, why) ||
            !Holds(kDst + Name(i), NewBytes(i), finished ? NULL : &old, 0, why))
            return 0;
    }
    return ExplorerStarts(L"\\Dst\\", why);
}

int CheckDelete(int finished, std::string *why) {
    for (int i = 0; i < kFiles; i++) {
        if (finished && GetFileAttributesW((kSrc + Name(i)).c_str()) != INVALID_FILE_ATTRIBUTES) {
            *why = CrashNarrow(Name(i)) + " was not deleted";
            return 0;
        }
        if (!Holds(kSrc + Name(i), NewBytes(i), NULL, 1, why))
            return 0;
    }
    return ExplorerStarts(L"\\Src\\", why);
}

// Each file of the folder is in its old place or its new one, whole (in its new one when the
// move finished).
int CheckMove(int finished, std::string *why) {
    for (int i = 0; i < kFiles; i++) {
        std::wstring from = kBoxFrom + Name(i), to = kBoxTo + Name(i);
        int there = GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES;
        int here = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (!there && !here) {
            *why = CrashNarrow(Name(i)) + " is in neither folder";
            return 0;
        }
        if (finished && there) {
            *why = CrashNarrow(Name(i)) + " was not moved";
            return 0;
        }
        if ((there && !Holds(from, NewBytes(i), NULL, 0, why)) ||
            (here && !Holds(to, NewBytes(i), NULL, 0, why)))
            return 0;
    }
    return ExplorerStarts(L"\\Dst\\", why);
}

// Rename in place: the file "C:\Ren\alpha.bin" becomes "omega.bin", then the folder
// "C:\Ren\Box\" becomes "crate", each through the list's label edit: the row tapped, Rename
// chosen, the new name typed and Enter pressed.
const wchar_t kRen[] = L"C:\\Ren\\";
struct Renamed {
    const wchar_t *from, *to;
};
const Renamed kRenamed[] = {{L"alpha.bin", L"omega.bin"}, {L"Box", L"crate"}};
const UINT kRename = 1656;

int LayRename() {
    RemoveTree(kRen);
    CreateDirectoryW(kRen, NULL);
    return wt::WriteFileBytes(std::wstring(kRen) + L"alpha.bin", NewBytes(kFiles)) &&
           LayFiles((std::wstring(kRen) + L"Box\\").c_str(), NewBytes);
}

int RenameRow(CrashRun *run, HWND main, HWND list, const Renamed &r) {
    int row = -1;
    if (!wt::WaitUntil([&] { return (row = lt::RowOf(list, r.from)) >= 0; }, 15000) ||
        !lt::TapRow(list, row))
        return CrashFail(run, "the row to rename could not be tapped"), 0;
    PostMessageW(main, WM_COMMAND, kRename, 0);
    HWND edit = NULL;
    if (!wt::WaitUntil(
            [&] {
                return (edit = (HWND)SendMessageW(list, LVM_GETEDITCONTROL, 0, 0)) &&
                       IsWindowVisible(edit) && GetForegroundWindow() == main;
            },
            15000))
        return CrashFail(run, "the name did not open for editing"), 0;
    lt::TypeText(r.to);
    if (!lt::WaitText(edit, r.to))
        return CrashFail(run, "the new name was not typed"), 0;
    wt::RealKey(VK_RETURN);
    if (!wt::WaitUntil([&] { return lt::RowOf(list, r.to) >= 0; }, 30000))
        return CrashFail(run, "the renamed row did not show"), 0;
    return 1;
}

void DriveRename(CrashRun *run) {
    HWND main = WaitMain(run);
    if (!main)
        return;
    HWND list = GetDlgItem(main, kList);
    if (!WaitCount(list, 2))
        return CrashFail(run, "Explorer did not list the folder");
    CrashArm(run);
    for (const Renamed &r : kRenamed)
        if (!RenameRow(run, main, list, r))
            return;
    CrashClose(run, main);
}

// One name of the pair holds the item whole: never both gone; when the rename finished, the new
// one alone. (Both names present would be a copy, not a loss: the bytes are checked in each.)
int HoldsRenamed(const Renamed &r, int folder, int finished, std::string *why) {
    std::wstring from = kRen + std::wstring(r.from), to = kRen + std::wstring(r.to);
    int there = GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES;
    int here = GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!there && !here) {
        *why = CrashNarrow(r.from) + " is under neither its old name nor its new one";
        return 0;
    }
    if (finished && there) {
        *why = CrashNarrow(r.from) + " was not renamed";
        return 0;
    }
    for (const std::wstring &at : {from, to}) {
        if (GetFileAttributesW(at.c_str()) == INVALID_FILE_ATTRIBUTES)
            continue;
        if (!folder && !Holds(at, NewBytes(kFiles), NULL, 0, why))
            return 0;
        if (folder && !AllHold((at + L"\\").c_str(), NewBytes)) {
            *why = "the folder " + CrashNarrow(at) + " does not hold its files whole";
            return 0;
        }
    }
    return 1;
}

int CheckRename(int finished, std::string *why) {
    return HoldsRenamed(kRenamed[0], 0, finished, why) &&
           HoldsRenamed(kRenamed[1], 1, finished, why) && ExplorerStarts(L"\\Ren\\", why);
}

} // namespace

const CrashOp kCrashExplorerOps[] = {
    {"explorer-paste", kExplorer, L"\\Src\\", LayPaste, DrivePaste, CheckPaste},
    {"explorer-delete", kExplorer, L"\\Src\\", LayDelete, DriveDelete, CheckDelete},
    {"explorer-move", kExplorer, L"\\Src\\", LayMove, DriveMove, CheckMove},
    {"explorer-zip", kExplorer, L"\\Zip\\", LayZip, DriveZip, CheckZip},
    {"explorer-rename", kExplorer, L"\\Ren\\", LayRename, DriveRename, CheckRename},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};

// Explorer's file operations: a paste of copied files over existing ones answered Yes To All,
// a delete of several files answered Yes To All, a folder cut and pasted into another, and
// Zip 'Em! of a folder (no archive that looks whole lacks a member). The invariant: every file is
// where it was with its bytes or at its destination with its whole new bytes, never torn or lost.
#include "crashop.h"
#include "wrentest.h"
#include <commctrl.h>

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
    DWORD pid = run->stop->pi.dwProcessId;
    HWND w = NULL;
    wt::WaitUntil(
        [&] {
            return (w = wt::FindProcessWindow(pid, L"MrlExplorer", L"Wren Explorer")) &&
                   IsWindowVisible(w);
        },
        20000);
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
    DWORD pid = run->stop->pi.dwProcessId;
    HWND ask = NULL;
    wt::WaitUntil(
        [&] {
            return (ask = wt::FindProcessWindow(pid, L"#32770", L"Are You Sure?")) &&
                   IsWindowVisible(ask);
        },
        20000);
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
    wt::WaitUntil([&] { return AllHold(kDst, NewBytes); }, 60000);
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
    wt::WaitUntil([&] { return AllHold(kBoxTo, NewBytes) && NoneLeft(kBoxFrom); }, 60000);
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
    HWND browse = NULL;
    wt::WaitUntil(
        [&] {
            return (browse = wt::FindProcessWindow(pid, NULL, L"Select Zip File:")) &&
                   IsWindowVisible(browse);
        },
        20000);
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

unsigned Le16(const std::string &b, size_t at) {
    return (unsigned char)b[at] | (unsigned char)b[at + 1] << 8;
}
unsigned Le32(const std::string &b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// The names of an archive's central directory when the archive looks whole (its end record
// closes the file and points at a central directory inside it); 0 when it does not.
int ZipNames(const std::string &zip, std::set<std::string> *names) {
    if (zip.size() < 22 || Le32(zip, zip.size() - 22) != 0x06054b50)
        return 0;
    size_t end = zip.size() - 22, count = Le16(zip, end + 10), at = Le32(zip, end + 16);
    for (size_t i = 0; i < count; i++) {
        if (at + 46 > end || Le32(zip, at) != 0x02014b50)
            return 0;
        size_t n = Le16(zip, at + 28), extra = Le16(zip, at + 30), note = Le16(zip, at + 32);
        if (at + 46 + n > end)
            return 0;
        names->insert(zip.substr(at + 46, n));
        at += 46 + n + extra + note;
    }
    return 1;
}

int CheckZip(int finished, std::string *why) {
    for (int i = 0; i < kFiles; i++)
        if (!Holds(kZipFolder + Name(i), NewBytes(i), NULL, 0, why))
            return 0;
    std::string zip;
    std::set<std::string> names;
    if (!wt::ReadFileBytes(kArchive, &zip) || !ZipNames(zip, &names)) {
        if (!finished)
            return 1; // no archive, or one that does not look whole
        *why = "the finished archive is missing or not whole";
        return 0;
    }
    for (int i = 0; i < kFiles; i++)
        if (!names.count("Pack/" + CrashNarrow(Name(i)))) {
            *why = "the archive looks whole but lacks " + CrashNarrow(Name(i)) + " (" +
                   std::to_string(zip.size()) + " bytes)";
            return 0;
        }
    return 1;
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
    return 1;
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
    return 1;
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
    return 1;
}

} // namespace

const CrashOp kCrashExplorerOps[] = {
    {"explorer-paste", kExplorer, L"\\Src\\", LayPaste, DrivePaste, CheckPaste},
    {"explorer-delete", kExplorer, L"\\Src\\", LayDelete, DriveDelete, CheckDelete},
    {"explorer-move", kExplorer, L"\\Src\\", LayMove, DriveMove, CheckMove},
    {"explorer-zip", kExplorer, L"\\Zip\\", LayZip, DriveZip, CheckZip},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};

// UnZip's extraction of a whole archive over existing files, answered Yes To All. The
// invariant: each destination holds its old bytes or its whole new ones, and UnZip started
// again lists the archive without a message.
#include "crashop.h"
#include "crashrestart.h"
#include "wrentest.h"
#include "listtaps.h"
#include <commctrl.h>

namespace {

// Puts twelve short old files where the archive's entries will go, drives UnZip to extract over
// them, and then checks that no destination was left half written. Entry, NewBytes and OldBytes
// work out names and contents from the entry's number, so Lay and Check need no shared state.
// Drive selects the rows, opens the folder Out, arms the run, starts the extraction and answers
// the question about existing files. Check reads the destinations before it starts UnZip again on
// the same archive.
const wchar_t kUnZip[] = L"C:\\Program Files\\Marlin\\UnZip.exe";
const wchar_t kArchive[] = L"C:\\crash.zip"; // made on the host by crash.sh
const wchar_t kOut[] = L"C:\\Out\\";
const int kList = 2226, kExtract = 1631, kYesToAll = 1040;
const int kEntries = 12;

std::wstring Entry(int i) {
    wchar_t name[32];
    wsprintfW(name, L"file%02d.bin", i);
    return name;
}

// What the archive's entry i holds (crash.sh writes the same): its number's line, repeated.
std::string NewBytes(int i) {
    // The lines for entries 0 to 9 are 30 bytes, so 6667 of them make 200010 bytes; from entry 10
    // on a line is 31 bytes and 6452 of them make 200012.
    std::string line = "entry " + std::to_string(i) + " of the archive, whole\n";
    std::string bytes;
    while (bytes.size() < 200000)
        bytes += line;
    return bytes;
}

std::string OldBytes(int i) {
    return "the old file " + std::to_string(i) + "\n";
}

int Lay() {
    CreateDirectoryW(kOut, NULL);
    for (int i = 0; i < kEntries; i++)
        if (!wt::WriteFileBytes(kOut + Entry(i), OldBytes(i)))
            return 0;
    // The archive is only looked for and not made here; without it the layout counts as failed.
    return GetFileAttributesW(kArchive) != INVALID_FILE_ATTRIBUTES;
}

HWND WaitVisible(DWORD pid, const wchar_t *title, DWORD ms = 20000) {
    return CrashWaitShown(pid, L"#32770", title, ms);
}

void Drive(CrashRun *run) {
    DWORD pid = run->stop->pi.dwProcessId;
    HWND dialog = WaitVisible(pid, L"crash.zip");
    if (!dialog)
        return CrashFail(run, "UnZip's dialog did not come");
    HWND list = GetDlgItem(dialog, kList);
    if (!wt::WaitUntil([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) >= kEntries; }) ||
        !lt::TapRow(list, 0))
        return CrashFail(run, "UnZip did not list the archive");
    // LVM_SETITEMSTATE carries a pointer that the list reads in its own process, so the item is
    // copied there first. The index -1 applies the state to all rows at once.
    wt::RemoteBuffer remote(list, sizeof(LVITEMW));
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    remote.Write(&item, sizeof item);
    SendMessageW(list, LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)remote.address);
    lt::TapWindow(GetDlgItem(dialog, kExtract));
    HWND browse = WaitVisible(pid, L"Extract To:");
    if (!browse)
        return CrashFail(run, "the Extract To: dialog did not come");
    HWND folders = GetDlgItem(browse, 2228);
    int out = -1;
    // Row 0 reading "Parent" shows that the double tap opened the folder; until then the dialog
    // may still stand at the folder above.
    if (!wt::WaitUntil([&] { return (out = lt::RowOf(folders, L"Out")) >= 0; }) ||
        !lt::DoubleTapRow(folders, out) ||
        !wt::WaitUntil([&] { return lt::RowOf(folders, L"Parent") == 0; }))
        return CrashFail(run, "the folder Out could not be opened");
    CrashArm(run);
    lt::TapWindow(GetDlgItem(browse, 1606));
    HWND ask = WaitVisible(pid, L"Are You Sure?");
    if (!ask)
        return CrashFail(run, "UnZip did not ask about the existing file");
    lt::TapWindow(GetDlgItem(ask, kYesToAll));
    wt::WaitWindowGone(ask, 20000);
    wt::WaitUntil([&] { return !wt::FindProcessWindow(pid, L"#32770", L"Processing"); }, 60000);
    HWND frame = wt::FindProcessWindow(pid, L"MrlUnZip", L"Wren UnZip");
    // The frame is closed when it can be found, and otherwise the dialog that was driven.
    CrashClose(run, frame ? frame : dialog);
}

int UnZipStarts(std::string *why) {
    CrashRestart r;
    r.exe = kUnZip;
    r.args = kArchive;
    r.what = "UnZip";
    r.window = [](DWORD pid) {
        HWND w = wt::FindProcessWindow(pid, L"#32770", L"crash.zip");
        return w && IsWindowVisible(w) ? w : NULL;
    };
    r.read = [](HWND dialog) {
        return SendMessageW(GetDlgItem(dialog, kList), LVM_GETITEMCOUNT, 0, 0) >= kEntries;
    };
    r.close = [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); };
    return CrashRestartsClean(r, why);
}

int Check(int finished, std::string *why) {
    for (int i = 0; i < kEntries; i++) {
        std::string bytes;
        std::wstring path = kOut + Entry(i);
        if (!wt::ReadFileBytes(path, &bytes)) {
            *why = CrashNarrow(Entry(i)) + " is gone";
            return 0;
        }
        // Old bytes are accepted only for a run that did not finish, and a file of any other
        // content or length fails.
        if (bytes == NewBytes(i) || (!finished && bytes == OldBytes(i)))
            continue;
        *why = CrashNarrow(Entry(i)) + " holds neither its old nor its whole new bytes (" +
               std::to_string(bytes.size()) + " bytes)";
        return 0;
    }
    return UnZipStarts(why);
}

} // namespace

const CrashOp kCrashUnzipOps[] = {
    {"unzip-over", kUnZip, L"C:\\crash.zip", Lay, Drive, Check},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};

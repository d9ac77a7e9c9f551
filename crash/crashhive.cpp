// Hivewright's operations on registry text files: the export of a key over an existing file,
// and the import of a file of 10,000 values. The invariants: the exported file holds its old
// bytes or the whole new export; the imported file is left as it was; the editor starts again.
#include "crashop.h"
#include "wrentest.h"
#include <string.h>

namespace {

// Each operation is laid out, driven and checked by functions that pass results on only through
// files and registry keys, since the check runs in a later call of the driver. A drive function
// finds the editor's dialog by process id, works its controls with window messages, arms the count
// just before OK and closes the editor once it has settled. A check function compares file bytes
// first and then starts the editor afresh. A finished export has to be checked before the ended
// ones, because it supplies the copy they are compared with.
const wchar_t kHive[] = L"C:\\Program Files\\Marlin\\Hivewright.exe";
const wchar_t kKey[] = L"Software\\CrashExport";
// Holds the whole export of the last finished run, or the import text as it was laid out.
// LayImport overwrites it, so an export has to finish and be checked again before ended exports
// are judged after an import.
const wchar_t kNewCopy[] = L"C:\\crash-new.reg";
const int kExportValues = 3000, kImportValues = 10000;
const char kOld[] =
    "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Older]\r\n\"kept\"=\"the old export\"\r\n\r\n";

std::wstring RegFile(const wchar_t *name) {
    return wt::SuitePath(std::wstring(L"Reg\\") + name);
}

int LayExport() {
    CreateDirectoryW(wt::SuitePath(L"Reg").c_str(), NULL);
    // Values left by an earlier run would otherwise turn up in the export.
    wt::RegDeleteTree(HKEY_CURRENT_USER, kKey);
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL))
        return 0;
    for (int i = 0; i < kExportValues; i++) {
        wchar_t name[32], text[64];
        wsprintfW(name, L"value%05d", i);
        wsprintfW(text, L"the text of value %d, long enough to fill the file", i);
        // The size is in bytes and takes in the terminating null, at two bytes a character.
        RegSetValueExW(key, name, 0, REG_SZ, (const BYTE *)text, (lstrlenW(text) + 1) * 2);
    }
    RegCloseKey(key);
    return wt::WriteFileBytes(RegFile(L"saved.reg"), kOld);
}

int LayImport() {
    CreateDirectoryW(wt::SuitePath(L"Reg").c_str(), NULL);
    wt::RegDeleteTree(HKEY_CURRENT_USER, L"Software\\CrashImport");
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\CrashImport]\r\n";
    for (int i = 0; i < kImportValues; i++)
        text += "\"v" + std::to_string(i) + "\"=\"imported " + std::to_string(i) + "\"\r\n";
    text += "\r\n";
    // Two equal copies: the editor is given the first, and CheckImport compares it with the
    // second.
    return wt::WriteFileBytes(RegFile(L"many.reg"), text) && wt::WriteFileBytes(kNewCopy, text);
}

struct Editor {
    HWND dialog = NULL;
    DWORD pid = 0;
    bool Attach(CrashRun *run) {
        pid = run->stop->pi.dwProcessId;
        dialog = Wait(L"Registry Properties");
        if (!dialog)
            CrashFail(run, "the editor's dialog did not come");
        return dialog != NULL;
    }
    HWND Wait(const wchar_t *title) { return CrashWaitShown(pid, NULL, title, 30000); }
    bool Choose(const wchar_t *entry) {
        HWND list = GetDlgItem(dialog, 2205);
        LRESULT at = CB_ERR;
        if (!wt::WaitUntil(
                [&] {
                    // Starting at -1 searches the whole list. The search is repeated because the
                    // entry may not be listed yet.
                    at = SendMessageW(list, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)entry);
                    return at != CB_ERR;
                },
                30000))
            return false;
        if (SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0))
            SendMessageW(list, CB_SHOWDROPDOWN, FALSE, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification follows by hand. It is sent,
        // not posted, so the editor has handled one name before the next is looked for.
        SendMessageW(list, CB_SETCURSEL, at, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(2205, CBN_SELCHANGE), (LPARAM)list);
        return true;
    }
    void Press(HWND in, int id) {
        // Posted, because a sent click would hold this thread until its handler returned, and the
        // file dialog it opens has to be answered from here.
        PostMessageW(in, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(in, id));
    }
    // The file dialog of a button, answered with a name; armed just before OK.
    bool File(CrashRun *run, int button, const wchar_t *caption, const wchar_t *name) {
        Press(dialog, button);
        HWND box = Wait(caption);
        if (!box) {
            CrashFail(run, "the file dialog did not come");
            return false;
        }
        SetWindowTextW(GetDlgItem(box, 2207), name);
        CrashArm(run);
        Press(box, 1606);
        wt::WaitWindowGone(box, 60000);
        return true;
    }
    // Waits until the editor has taken everything posted to it before (the value list's
    // horizontal extent, which it does not use, is the marker).
    void Settle() {
        static unsigned marker = 0;
        // Runs from 1 to 1000 and then starts again, so it is never 0 and differs from the mark
        // before it; an old extent cannot pass for the new one.
        WPARAM mark = 1 + (++marker % 1000);
        HWND values = GetDlgItem(dialog, 2206);
        PostMessageW(values, CB_SETHORIZONTALEXTENT, mark, 0);
        wt::WaitUntil(
            [&] {
                DWORD_PTR got = 0;
                // Sent messages overtake posted ones, so an answer alone proves nothing; only the
                // mark coming back shows that the queue was worked through. The timeout lets a
                // busy editor be asked again.
                return SendMessageTimeoutW(values, CB_GETHORIZONTALEXTENT, 0, 0, SMTO_NORMAL, 1000,
                                           &got) &&
                       got == mark;
            },
            120000);
    }
};

void DriveExport(CrashRun *run) {
    Editor e;
    if (!e.Attach(run))
        return;
    for (const wchar_t *name : {L"HKEY_CURRENT_USER", L"Software", L"CrashExport"})
        if (!e.Choose(name)) {
            CrashFail(run, "the key to export is not listed");
            return;
        }
    if (e.File(run, 1592, L"Export Reg File", L"saved"))
        e.Settle();
    CrashClose(run, e.dialog);
}

void DriveImport(CrashRun *run) {
    Editor e;
    if (!e.Attach(run))
        return;
    if (e.File(run, 1591, L"Import Reg File", L"many"))
        e.Settle();
    CrashClose(run, e.dialog);
}

bool EditorStarts(std::string *why) {
    wt::Program p;
    if (!wt::Start(kHive, L"", &p)) {
        *why = "the editor cannot be started";
        return false;
    }
    HWND dialog = NULL;
    bool up = wt::WaitUntil(
        [&] {
            return (dialog = wt::FindProcessWindow(p.pi.dwProcessId, NULL,
                                                   L"Registry Properties")) != NULL &&
                   IsWindowVisible(dialog);
        },
        30000);
    if (!up)
        *why = "the editor did not start";
    if (dialog)
        PostMessageW(dialog, WM_CLOSE, 0, 0);
    // An editor that does not close within 10 seconds is killed, so that none stays behind; this
    // does not change the result.
    if (p.Wait(10000) == STILL_ACTIVE)
        p.Kill();
    return up;
}

int CheckExport(int finished, std::string *why) {
    std::string now, fresh;
    if (!wt::ReadFileBytes(RegFile(L"saved.reg"), &now)) {
        *why = "the exported file is gone";
        return 0;
    }
    // The header with its line end is 10 bytes, and value02999 is the highest of the 3000 names,
    // which count from 0.
    if (finished) {
        // The whole export, kept for the runs that end it early.
        if (now.compare(0, 10, "REGEDIT4\r\n") || now.find("value02999") == std::string::npos) {
            *why = "the finished export is not whole";
            return 0;
        }
        wt::WriteFileBytes(kNewCopy, now);
    } else if (now != kOld && (!wt::ReadFileBytes(kNewCopy, &fresh) || now != fresh)) {
        *why = "the exported file is neither the old one nor the whole new one (" +
               std::to_string(now.size()) + " bytes)";
        return 0;
    }
    return EditorStarts(why);
}

// Finished or not makes no difference here: an import only reads its file, so the bytes must match
// in both cases.
int CheckImport(int, std::string *why) {
    std::string now, before;
    if (!wt::ReadFileBytes(RegFile(L"many.reg"), &now) || !wt::ReadFileBytes(kNewCopy, &before) ||
        now != before) {
        *why = "the imported file was changed";
        return 0;
    }
    return EditorStarts(why);
}

} // namespace

const CrashOp kCrashHiveOps[] = {
    {"hive-export", kHive, L"", LayExport, DriveExport, CheckExport},
    {"hive-import", kHive, L"", LayImport, DriveImport, CheckImport},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};

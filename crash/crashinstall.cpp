// The cabinet installer putting version 2 of a small package over version 1. After the
// device's restart (which runs the installer's recovery, as a device start does) the
// invariant holds: the device holds one whole version (every file of version 1 with its
// bytes, or every file of version 2 with its bytes; version 2 when the update finished) and
// nothing of the other, the package record names the version whose files are there, and
// neither a moved-aside file nor the installer's journal is left.
#include "crashop.h"
#include "wrentest.h"

namespace {

const wchar_t kInstaller[] = L"C:\\Windows\\CabInstall.exe";
const wchar_t kPack[] = L"C:\\Pack";
const wchar_t kFolder[] = L"C:\\Program Files\\Wren Check";
const wchar_t kRecordKey[] = L"Software\\WrenDevice\\Packages\\WrenCheck";

// The files of a version: two kept across versions (with new bytes) and one of its own.
std::vector<std::wstring> FilesOf(int version) {
    return {L"a.bin", L"b.bin", version == 1 ? L"only1.bin" : L"only2.bin"};
}

std::string BytesOf(int version, const std::wstring &name) {
    std::string line = "version " + std::to_string(version) + " of " + CrashNarrow(name) + "\n";
    std::string bytes;
    while (bytes.size() < 40000)
        bytes += line;
    return bytes;
}

int LayVersion(int version) {
    std::wstring pack = kPack;
    for (const wchar_t *sub : {L"", L"\\setup", L"\\files"})
        CreateDirectoryW((pack + sub).c_str(), NULL);
    for (int v = 1; v <= 2; v++)
        for (const std::wstring &f : FilesOf(v))
            DeleteFileW((pack + L"\\files\\" + f).c_str());
    if (!CopyFileW(L"C:\\crash-wrenset.dll", (pack + L"\\setup\\wrenset.dll").c_str(), FALSE))
        return 0;
    for (const std::wstring &f : FilesOf(version))
        if (!wt::WriteFileBytes(pack + L"\\files\\" + f, BytesOf(version, f)))
            return 0;
    return wt::WriteFileBytes(pack + L"\\Check.pkg", "; a package of the crash check\r\n"
                                                     "Name=WrenCheck\r\n"
                                                     "InstallDir=\\Program Files\\Wren Check\r\n"
                                                     "Setup=setup\\wrenset.dll\r\n"
                                                     "InstallDirFiles=files\\*\r\n");
}

DWORD RunInstaller(const std::wstring &args) {
    wt::Program installer;
    if (!wt::Start(kInstaller, args, &installer))
        return 255;
    return installer.Wait(60000);
}

// The folders where the installer moves the package's files aside: the package's own and
// the one of the kept setup libraries.
const wchar_t *const kAsideFolders[] = {kFolder, L"C:\\Windows\\Packages"};

// Deletes the installer's own names an ended run left (a run's recovery normally takes them).
void ClearAside() {
    for (const wchar_t *folder : kAsideFolders) {
        WIN32_FIND_DATAW f;
        HANDLE find = FindFirstFileW((std::wstring(folder) + L"\\~ci*").c_str(), &f);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do
            DeleteFileW((std::wstring(folder) + L"\\" + f.cFileName).c_str());
        while (FindNextFileW(find, &f));
        FindClose(find);
    }
}

// Version 1 installed afresh (for its removal).
int LayInstalled() {
    RunInstaller(L"/remove WrenCheck");
    ClearAside();
    for (int v = 1; v <= 2; v++)
        for (const std::wstring &f : FilesOf(v))
            DeleteFileW((std::wstring(kFolder) + L"\\" + f).c_str());
    return LayVersion(1) && RunInstaller(L"/install C:\\Pack\\Check.pkg") == 0;
}

// Version 1 installed afresh, version 2 laid out in the package's folder.
int Lay() {
    return LayInstalled() && LayVersion(2);
}

void Drive(CrashRun *run) {
    CrashArm(run);
    InterlockedExchange(&run->driven, 1); // the installer needs no input and ends by itself
    WaitForSingleObject(run->stop->pi.hProcess, 60000);
}

// The version the record's file list names (by the file only that version has), or 0.
int RecordedVersion() {
    std::string list;
    if (!wt::RegReadBytes(HKEY_LOCAL_MACHINE, kRecordKey, L"Files", &list))
        return 0;
    std::wstring names((const wchar_t *)list.data(), list.size() / sizeof(wchar_t));
    for (int v = 2; v >= 1; v--)
        if (names.find(FilesOf(v)[2]) != std::wstring::npos)
            return v;
    return 0;
}

// The installer's own names left in the package's folder (its files moved aside), for the
// message.
std::string Aside() {
    std::string names;
    for (const wchar_t *folder : kAsideFolders) {
        WIN32_FIND_DATAW f;
        HANDLE find = FindFirstFileW((std::wstring(folder) + L"\\~ci*").c_str(), &f);
        if (find == INVALID_HANDLE_VALUE)
            continue;
        do
            names += (names.empty() ? "" : " ") + CrashNarrow(f.cFileName) + " (" +
                     std::to_string(f.nFileSizeLow) + " bytes)";
        while (FindNextFileW(find, &f));
        FindClose(find);
    }
    return names.empty() ? "none" : names;
}

int Whole(int version, std::string *why) {
    for (const std::wstring &f : FilesOf(version)) {
        std::string bytes;
        int read = wt::ReadFileBytes(std::wstring(kFolder) + L"\\" + f, &bytes);
        if (!read || bytes != BytesOf(version, f)) {
            *why = "the record names version " + std::to_string(version) + " but " +
                   CrashNarrow(f) +
                   (read ? " holds " + std::to_string(bytes.size()) + " other bytes" : " is gone") +
                   "; aside: " + Aside();
            return 0;
        }
    }
    return 1;
}

// The device starts again: what a device start runs of the installer, its recovery of an
// installation that was ended half way.
int Restart(std::string *why) {
    DWORD code = RunInstaller(L"/recover");
    if (code != 0)
        *why =
            "the installer's recovery at the device's start failed (" + std::to_string(code) + ")";
    return code == 0;
}

// Nothing of the installer's own is left once it recovered, and nothing of the other version.
int Clean(int version, std::string *why) {
    std::string aside = Aside();
    if (aside != "none") {
        *why = "files moved aside are left: " + aside;
        return 0;
    }
    if (GetFileAttributesW(L"C:\\Windows\\CabInstall.cij") != INVALID_FILE_ATTRIBUTES) {
        *why = "the installer's journal is left";
        return 0;
    }
    if (GetFileAttributesW(L"C:\\Windows\\Packages\\WrenCheck.dll") == INVALID_FILE_ATTRIBUTES) {
        *why = "the kept setup library is gone";
        return 0;
    }
    std::wstring other = std::wstring(kFolder) + L"\\" + FilesOf(3 - version)[2];
    if (GetFileAttributesW(other.c_str()) != INVALID_FILE_ATTRIBUTES) {
        *why = "version " + std::to_string(version) + " is installed but " +
               CrashNarrow(FilesOf(3 - version)[2]) + " of the other is left";
        return 0;
    }
    return 1;
}

// The removal of version 1: after the restart, version 1 whole and recorded, or nothing of the
// package at all (nothing when the removal finished).
int CheckRemoval(int finished, std::string *why) {
    if (!Restart(why))
        return 0;
    if (wt::RegKeyExists(HKEY_LOCAL_MACHINE, kRecordKey)) {
        if (finished) {
            *why = "the finished removal left the package's record";
            return 0;
        }
        return RecordedVersion() == 1 && Whole(1, why) && Clean(1, why);
    }
    std::string aside = Aside();
    std::vector<std::wstring> left;
    for (const std::wstring &f : FilesOf(1))
        if (GetFileAttributesW((std::wstring(kFolder) + L"\\" + f).c_str()) !=
            INVALID_FILE_ATTRIBUTES)
            left.push_back(f);
    if (!left.empty() || aside != "none" ||
        GetFileAttributesW(L"C:\\Windows\\CabInstall.cij") != INVALID_FILE_ATTRIBUTES ||
        GetFileAttributesW(L"C:\\Windows\\Packages\\WrenCheck.dll") != INVALID_FILE_ATTRIBUTES) {
        *why = "the package's record is gone but not all of it: " +
               (left.empty() ? std::string("aside ") + aside : CrashNarrow(left[0]) + " is left");
        return 0;
    }
    return 1;
}

int Check(int finished, std::string *why) {
    if (!Restart(why))
        return 0;
    int version = RecordedVersion();
    if (!version) {
        *why = "no package record names a version";
        return 0;
    }
    if (finished && version != 2) {
        *why = "the finished update left version 1";
        return 0;
    }
    return Whole(version, why) && Clean(version, why);
}

// The recovery itself ended: an update ended at a counted call of its own (by a driver of its
// own, so that this one's debugger is left alone) leaves its journal in the state named; the
// recovery that follows it is then ended at an instant, and the next one must still leave one
// whole version: the older one when the update was to be rolled back, the newer one when it
// was to be finished.
const wchar_t kDriver[] = L"C:\\Windows\\CrashDriver.exe";
const wchar_t kJournal[] = L"C:\\Windows\\CabInstall.cij";

int LayEnded(long call, DWORD state) {
    wt::Program p; // the driver lays out the update itself
    if (!wt::Start(kDriver, L"run installer-update " + std::to_wstring(call) + L" terminate", &p))
        return 0;
    if (p.Wait(180000) == STILL_ACTIVE) {
        p.Kill();
        return 0;
    }
    std::string journal;
    DWORD now = 0;
    if (!wt::ReadFileBytes(kJournal, &journal) || journal.size() < 12)
        return 0;
    memcpy(&now, journal.data() + 8, 4);
    return now == state;
}

// Before counted call 100 every old file is moved aside and some new ones are copied; before
// call 167 every new file is in place and the moved-aside ones are being deleted.
int LayRollBack() {
    return LayEnded(100, 1);
}
int LayFinish() {
    return LayEnded(167, 2);
}

int CheckRecovered(int version, std::string *why) {
    if (!Restart(why))
        return 0;
    if (RecordedVersion() != version) {
        *why = "the recovery left the record naming version " + std::to_string(RecordedVersion()) +
               ", not " + std::to_string(version);
        return 0;
    }
    return Whole(version, why) && Clean(version, why);
}
int CheckRolledBack(int, std::string *why) {
    return CheckRecovered(1, why);
}
int CheckFinished(int, std::string *why) {
    return CheckRecovered(2, why);
}

} // namespace

const CrashOp kCrashInstallOps[] = {
    {"installer-recover-back", kInstaller, L"/recover", LayRollBack, Drive, CheckRolledBack},
    {"installer-recover-on", kInstaller, L"/recover", LayFinish, Drive, CheckFinished},
    {"installer-update", kInstaller, L"/install C:\\Pack\\Check.pkg", Lay, Drive, Check},
    {"installer-remove", kInstaller, L"/remove WrenCheck", LayInstalled, Drive, CheckRemoval},
    {NULL, NULL, NULL, NULL, NULL, NULL},
};

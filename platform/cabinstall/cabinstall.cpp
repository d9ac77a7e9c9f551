// CabInstall.exe, the device's cabinet installer: installs a package (described by a package
// description, see package.h) and removes it again, calling the package's setup library the
// way the handheld's installer does: Install_Init, the copy, Install_Exit; Uninstall_Init, the
// deletion, Uninstall_Exit. A package that is installed again is first removed.
//   CabInstall.exe /install DESCRIPTION [FOLDER]   (FOLDER instead of the package's own)
//   CabInstall.exe /remove NAME
// Exit code 0 when everything was done, 1 otherwise (said on the error output).
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include "package.h"
#include "record.h"
#include "copying.h"
#include "setuplib.h"
#include "aside.h"

#define KEPT_SETUP_FOLDER L"\\Windows\\Packages"
#define WINDOWS_FOLDER L"\\Windows"

struct SetupLibrary {
    HMODULE module;
    SetupInstallInit installInit;
    SetupInstallExit installExit;
    SetupUninstallInit uninstallInit;
    SetupUninstallExit uninstallExit;
};

static void Say(const wchar_t *what, const wchar_t *detail) {
    fwprintf(stderr, L"CabInstall: %ls%ls\n", what, detail ? detail : L"");
}

static int BindSetup(const wchar_t *path, SetupLibrary *s) {
    ZeroMemory(s, sizeof(*s));
    s->module = LoadLibraryW(path);
    if (!s->module)
        return 0;
    s->installInit = (SetupInstallInit)GetProcAddress(s->module, "Install_Init");
    s->installExit = (SetupInstallExit)GetProcAddress(s->module, "Install_Exit");
    s->uninstallInit = (SetupUninstallInit)GetProcAddress(s->module, "Uninstall_Init");
    s->uninstallExit = (SetupUninstallExit)GetProcAddress(s->module, "Uninstall_Exit");
    if (s->installInit && s->installExit && s->uninstallInit && s->uninstallExit)
        return 1;
    FreeLibrary(s->module);
    s->module = NULL;
    return 0;
}

// Empty folders go, the innermost first; folders that still hold anything stay.
static void RemoveFolders(const std::wstring &folders) {
    std::wstring list = folders;
    for (size_t end = list.size(); end > 0;) {
        size_t start = list.rfind(L'\0', end - 2);
        start = start == std::wstring::npos ? 0 : start + 1;
        RemoveDirectoryW(list.substr(start, end - 1 - start).c_str());
        end = start;
    }
}

// 1 when every file is gone (one that is missing already counts as gone).
static int DeleteFiles(const std::wstring &files) {
    int all = 1;
    for (size_t at = 0; at < files.size(); at = files.find(L'\0', at) + 1) {
        const wchar_t *file = files.c_str() + at;
        if (!DeleteInstalledFile(file) && GetFileAttributesW(file) != INVALID_FILE_ATTRIBUTES)
            all = 0;
    }
    return all;
}

// A removal that stops half way gives the package back what its setup library's removal
// step took away (its registrations, its programs started): the library's installation step
// runs again over the files, which are all still there.
static void Reinstate(SetupLibrary *setup, const InstalledPackage &p) {
    setup->installExit(NULL, p.installDir, 0, 0, 0, 0, 0);
}

// The files of a removed package that could not be deleted yet stay in its record, so that
// the device still knows of them; 1 when nothing was left.
static int Forget(const wchar_t *name, InstalledPackage *p, const std::wstring &left) {
    if (left.empty()) {
        DeletePackageRecord(name);
        return 1;
    }
    p->files = left;
    WritePackageRecord(name, p);
    Say(L"some files could not be removed yet (they go when the device restarts): ", name);
    return 0;
}

// Every file of the package is moved aside before any is deleted: one that cannot be (a file
// another program holds) stops the removal with the package whole and still recorded.
static int Remove(const wchar_t *name) {
    InstalledPackage p;
    if (!ReadPackageRecord(name, &p)) {
        Say(L"not installed: ", name);
        return 0;
    }
    SetupLibrary setup;
    int bound = BindSetup(p.setup, &setup);
    if (bound && setup.uninstallInit(NULL, p.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        Say(L"the setup library stopped the removal (a program may still be running): ", name);
        return 0;
    }
    std::vector<AsideFile> aside;
    std::wstring stuck, left;
    if (!MoveAside(p.files, &aside, &stuck)) {
        if (bound) {
            Reinstate(&setup, p);
            FreeLibrary(setup.module);
        }
        Say(L"nothing was removed: a file cannot be moved (it may be in use): ", stuck.c_str());
        return 0;
    }
    DeleteAside(&aside, &left);
    if (bound) {
        setup.uninstallExit(NULL);
        FreeLibrary(setup.module);
    }
    DeleteFileW(p.setup);
    RemoveFolders(p.folders);
    return Forget(name, &p, left);
}

// The description as text (UTF-8 in the file).
static int ReadDescription(const wchar_t *path, PackageDescription *d) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    char bytes[16384];
    DWORD got = 0;
    BOOL read = ReadFile(file, bytes, sizeof(bytes), &got, NULL);
    CloseHandle(file);
    if (!read || got == sizeof(bytes))
        return 0;
    static wchar_t text[16384];
    int chars = MultiByteToWideChar(CP_UTF8, 0, bytes, (int)got, text, 16383);
    if (chars < 0 || (got && !chars))
        return 0;
    text[chars] = 0;
    return ParsePackageText(text, d);
}

static std::wstring FolderOf(const wchar_t *path) {
    std::wstring folder = path;
    size_t cut = folder.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring(L".") : folder.substr(0, cut);
}

static int ListHas(const std::wstring &list, const wchar_t *item) {
    for (size_t at = 0; at < list.size(); at = list.find(L'\0', at) + 1)
        if (lstrcmpiW(list.c_str() + at, item) == 0)
            return 1;
    return 0;
}

// The folders of a record: those of the older version that are still there, then the ones
// made now that it did not have.
static std::wstring MergeFolders(const std::wstring &older, const std::wstring &made) {
    std::wstring merged;
    for (size_t at = 0; at < older.size(); at = older.find(L'\0', at) + 1)
        if (GetFileAttributesW(older.c_str() + at) != INVALID_FILE_ATTRIBUTES)
            AddToList(&merged, older.c_str() + at);
    for (size_t at = 0; at < made.size(); at = made.find(L'\0', at) + 1)
        if (!ListHas(older, made.c_str() + at))
            AddToList(&merged, made.c_str() + at);
    return merged;
}

// An older version being replaced: its record, its files moved aside (the kept setup library
// with them) and whether its setup library's removal step ran.
struct Replaced {
    int present;
    InstalledPackage record;
    std::vector<AsideFile> aside;
};

// The older version goes out of the way: its setup library's removal step (which closes its
// programs), then every one of its files moved aside. When one cannot be moved, everything is
// as it was, the older version reinstated, and 0.
static int SetOlderAside(const wchar_t *name, Replaced *old) {
    SetupLibrary setup;
    int bound = BindSetup(old->record.setup, &setup);
    if (bound && setup.uninstallInit(NULL, old->record.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        Say(L"the setup library stopped the update (a program may still be running): ", name);
        return 0;
    }
    std::wstring stuck, files = old->record.files;
    if (MoveAside(files, &old->aside, &stuck)) {
        if (bound) {
            setup.uninstallExit(NULL);
            FreeLibrary(setup.module);
            bound = 0;
        }
        // The kept setup library last, once it is let go.
        std::wstring setupFile = std::wstring(old->record.setup) + L'\0';
        std::vector<AsideFile> kept;
        if (MoveAside(setupFile, &kept, &stuck)) {
            old->aside.insert(old->aside.end(), kept.begin(), kept.end());
            return 1;
        }
        MoveBack(&old->aside);
        bound = BindSetup(old->record.setup, &setup);
    }
    if (bound) {
        Reinstate(&setup, old->record);
        FreeLibrary(setup.module);
    }
    Say(L"nothing was changed: a file of the installed version cannot be moved (it may be in "
        L"use): ",
        stuck.c_str());
    return 0;
}

// An update that cannot complete leaves the older version as it was: what the new one put
// down goes, the older files come back and its setup library's installation step runs again.
static void BringOlderBack(Replaced *old, const InstalledPackage &p) {
    DeleteFiles(p.files);
    DeleteFileW(p.setup);
    RemoveFolders(p.folders);
    if (!old->present)
        return;
    MoveBack(&old->aside);
    SetupLibrary setup;
    if (BindSetup(old->record.setup, &setup)) {
        Reinstate(&setup, old->record);
        FreeLibrary(setup.module);
    }
}

// The files of the package, copied; 1 when every one was.
static int CopySources(const PackageDescription &d, const std::wstring &base, InstalledPackage *p,
                       CopyCounts *counts) {
    if (!MakeFolders(p->installDir, &p->folders))
        counts->failedFolders++;
    for (int i = 0; i < d.sourceCount; i++) {
        const PackageSource &s = d.sources[i];
        CopyPattern((base + L"\\" + s.pattern).c_str(),
                    s.destination == PACKAGE_TO_WINDOWS ? WINDOWS_FOLDER : p->installDir, p,
                    counts);
    }
    if (counts->skippedLinks)
        Say(L"links in the package were left out: ", d.name);
    return !counts->failedFolders && !counts->failedFiles;
}

// Installing over an older version replaces it whole or not at all: its files are moved aside
// first (one that cannot be stops everything), and come back when the new version cannot be
// put down completely; the record always names what is installed.
static int Install(const wchar_t *descriptionPath, const wchar_t *folderChoice) {
    static PackageDescription d;
    if (!ReadDescription(descriptionPath, &d)) {
        Say(L"cannot read the package description ", descriptionPath);
        return 0;
    }
    std::wstring base = FolderOf(descriptionPath);
    std::wstring folder = folderChoice ? folderChoice : d.installDir;
    while (folder.size() > 1 && folder.back() == L'\\')
        folder.pop_back();
    Replaced old;
    old.present = ReadPackageRecord(d.name, &old.record);
    if (old.present && !SetOlderAside(d.name, &old))
        return 0;

    InstalledPackage p;
    lstrcpynW(p.installDir, folder.c_str(), MAX_PATH);
    std::wstring kept = std::wstring(KEPT_SETUP_FOLDER) + L"\\" + d.name + L".dll";
    lstrcpynW(p.setup, kept.c_str(), MAX_PATH);
    SetupLibrary setup;
    if (!MakeFolders(KEPT_SETUP_FOLDER, &p.folders) ||
        !CopyFileW((base + L"\\" + d.setup).c_str(), p.setup, FALSE) ||
        !BindSetup(p.setup, &setup)) {
        BringOlderBack(&old, p);
        Say(L"cannot load the setup library ", d.setup);
        return 0;
    }
    if (setup.installInit(NULL, TRUE, old.present, p.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        BringOlderBack(&old, p);
        Say(L"the setup library stopped the installation (a program may still be running): ",
            d.name);
        return 0;
    }
    CopyCounts counts = {};
    if (!CopySources(d, base, &p, &counts)) {
        FreeLibrary(setup.module);
        BringOlderBack(&old, p);
        Say(L"some files could not be copied, the installed version is kept: ", p.installDir);
        return 0;
    }
    std::wstring left;
    DeleteAside(&old.aside, &left);
    p.files += left;
    if (old.present)
        p.folders = MergeFolders(old.record.folders, p.folders);
    WritePackageRecord(d.name, &p);
    int answer = setup.installExit(NULL, p.installDir, 0, 0, 0, 0, 0);
    FreeLibrary(setup.module);
    if (answer == SETUP_EXIT_UNINSTALL) {
        Remove(d.name);
        Say(L"the setup library took the package away again: ", d.name);
        return 0;
    }
    return 1;
}

// One installer at a time changes packages: a second one started meanwhile (the same
// package installed twice over, a removal during an update) would move aside, copy and record
// over the first one's half-done work. It is refused and says so. An installer that ended
// without letting go (killed) leaves the way free.
static HANDLE TakeInstallerLock(void) {
    HANDLE lock = CreateMutexW(NULL, FALSE, L"WrenCabInstallRunning");
    if (!lock)
        return NULL;
    DWORD got = WaitForSingleObject(lock, 0);
    if (got == WAIT_OBJECT_0 || got == WAIT_ABANDONED)
        return lock;
    CloseHandle(lock);
    return NULL;
}

int wmain(void) {
    HANDLE lock = TakeInstallerLock();
    if (!lock) {
        Say(L"another installation is running; nothing was changed", NULL);
        return 1;
    }
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Device paths ("\Windows") lie on the device's own drive.
    SetCurrentDirectoryW(L"C:\\");
    int done = 0;
    if (argv && argc >= 3 && argc <= 4 && lstrcmpiW(argv[1], L"/install") == 0)
        done = Install(argv[2], argc == 4 ? argv[3] : NULL);
    else if (argv && argc == 3 && lstrcmpiW(argv[1], L"/remove") == 0)
        done = Remove(argv[2]);
    else
        Say(L"usage: CabInstall /install DESCRIPTION [FOLDER] | /remove NAME", NULL);
    LocalFree(argv);
    ReleaseMutex(lock);
    CloseHandle(lock);
    return done ? 0 : 1;
}

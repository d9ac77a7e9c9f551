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

// Each installed package's setup library is kept here under the package's name, so the removal
// does not need the installation source.
#define KEPT_SETUP_FOLDER L"\\Windows\\Packages"
#define WINDOWS_FOLDER L"\\Windows"

// Filled by BindSetup. After a successful bind the caller owns module, and the four pointers are
// valid only until it is freed.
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

// Succeeds only when all four entry points are there. On 0 nothing stays loaded, so the caller has
// nothing to free and must not use the pointers.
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
    // MakeFolders notes a parent before its children, so walking the list backwards meets the
    // innermost folder first.
    std::wstring list = folders;
    for (size_t end = list.size(); end > 0;) {
        // Position end - 1 holds the item's own NUL, so the search for the previous one starts at
        // end - 2. For "\A", NUL, "\A\B", NUL the size is 8: the NUL at 2 gives start 3 and the 4
        // characters "\A\B"; then end is 3, no earlier NUL is found, and "\A" goes.
        size_t start = list.rfind(L'\0', end - 2);
        start = start == std::wstring::npos ? 0 : start + 1;
        RemoveDirectoryW(list.substr(start, end - 1 - start).c_str());
        end = start;
    }
}

static void DeleteFiles(const std::wstring &files) {
    // Each item's NUL lets it be passed as a path in place. The list must end with a NUL: if find
    // failed, npos + 1 would wrap to 0 and the loop would start over.
    for (size_t at = 0; at < files.size(); at = files.find(L'\0', at) + 1)
        DeleteFileW(files.c_str() + at);
}

// Returns 1 once the package is taken away, and 0 when it has no readable record or its setup
// library refuses; in both of those cases nothing has been deleted.
static int Remove(const wchar_t *name) {
    InstalledPackage p;
    if (!ReadPackageRecord(name, &p)) {
        Say(L"not installed: ", name);
        return 0;
    }
    SetupLibrary setup;
    // Uses the kept copy of the library. If it cannot be bound, the removal goes on without the
    // two library calls.
    int bound = BindSetup(p.setup, &setup);
    if (bound && setup.uninstallInit(NULL, p.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        Say(L"the setup library stopped the removal (a program may still be running): ", name);
        return 0;
    }
    DeleteFiles(p.files);
    if (bound) {
        setup.uninstallExit(NULL);
        // The library must be unloaded before its file is deleted below, because Windows does not
        // delete a loaded DLL.
        FreeLibrary(setup.module);
    }
    DeleteFileW(p.setup);
    // Comes after the file deletions, the kept setup library included, since only empty folders
    // can be removed.
    RemoveFolders(p.folders);
    // The record goes last: it holds the lists that the steps above work from.
    DeletePackageRecord(name);
    return 1;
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
    // A full buffer means the file may be longer, so at most 16383 bytes are accepted. UTF-8 never
    // yields more UTF-16 units than it has bytes, so the text and its NUL fit.
    if (!read || got == sizeof(bytes))
        return 0;
    static wchar_t text[16384];
    int chars = MultiByteToWideChar(CP_UTF8, 0, bytes, (int)got, text, 16383);
    // Zero characters is an error only when bytes were read; an empty file goes on to the parser,
    // which refuses it for having no name.
    if (chars < 0 || (got && !chars))
        return 0;
    text[chars] = 0;
    return ParsePackageText(text, d);
}

static std::wstring FolderOf(const wchar_t *path) {
    std::wstring folder = path;
    // "\Pkg\a.txt" gives "\Pkg"; a bare file name gives ".", the current folder, which wmain has
    // set to C:\.
    size_t cut = folder.find_last_of(L'\\');
    return cut == std::wstring::npos ? std::wstring(L".") : folder.substr(0, cut);
}

static int Install(const wchar_t *descriptionPath, const wchar_t *folderChoice) {
    static PackageDescription d;
    if (!ReadDescription(descriptionPath, &d)) {
        Say(L"cannot read the package description ", descriptionPath);
        return 0;
    }
    std::wstring base = FolderOf(descriptionPath);
    std::wstring folder = folderChoice ? folderChoice : d.installDir;
    // Trailing backslashes go, but a lone "\" stays: "\Apps\" becomes "\Apps".
    while (folder.size() > 1 && folder.back() == L'\\')
        folder.pop_back();
    InstalledPackage old;
    // Has to be asked before Remove deletes the record; Install_Init is later told whether the
    // package was there.
    int previously = ReadPackageRecord(d.name, &old);
    if (previously && !Remove(d.name))
        return 0;

    InstalledPackage p;
    lstrcpynW(p.installDir, folder.c_str(), MAX_PATH);
    std::wstring kept = std::wstring(KEPT_SETUP_FOLDER) + L"\\" + d.name + L".dll";
    lstrcpynW(p.setup, kept.c_str(), MAX_PATH);
    SetupLibrary setup;
    // The library is copied first and loaded from its kept place, so the same file serves
    // installation and removal.
    if (!MakeFolders(KEPT_SETUP_FOLDER, &p.folders) ||
        !CopyFileW((base + L"\\" + d.setup).c_str(), p.setup, FALSE) ||
        !BindSetup(p.setup, &setup)) {
        DeleteFileW(p.setup);
        // p.folders holds only folders made in this run, so folders that were there before are not
        // touched.
        RemoveFolders(p.folders);
        Say(L"cannot load the setup library ", d.setup);
        return 0;
    }
    if (setup.installInit(NULL, TRUE, previously, p.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        DeleteFileW(p.setup);
        RemoveFolders(p.folders);
        Say(L"the setup library stopped the installation (a program may still be running): ",
            d.name);
        return 0;
    }
    CopyCounts counts = {};
    // A failure here does not stop the work: it is counted, and Install_Exit is given the counts
    // to decide on.
    if (!MakeFolders(p.installDir, &p.folders))
        counts.failedFolders++;
    for (int i = 0; i < d.sourceCount; i++) {
        const PackageSource &s = d.sources[i];
        CopyPattern((base + L"\\" + s.pattern).c_str(),
                    s.destination == PACKAGE_TO_WINDOWS ? WINDOWS_FOLDER : p.installDir, &p,
                    &counts);
    }
    // Written before Install_Exit is asked, because Remove finds the files and folders through
    // this record if the answer is to uninstall.
    WritePackageRecord(d.name, &p);
    int answer = setup.installExit(NULL, p.installDir, (WORD)counts.failedFolders,
                                   (WORD)counts.failedFiles, 0, 0, 0);
    // Freed before Remove, which loads the same file again and then has to delete it.
    FreeLibrary(setup.module);
    if (answer == SETUP_EXIT_UNINSTALL) {
        Remove(d.name);
        Say(L"the setup library took the package away again: ", d.name);
        return 0;
    }
    // The exit code reports the failure, yet the package stays recorded, so what was copied can
    // still be removed.
    if (counts.failedFolders || counts.failedFiles) {
        Say(L"some files could not be copied into ", p.installDir);
        return 0;
    }
    return 1;
}

int wmain(void) {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Device paths ("\Windows") lie on the device's own drive.
    SetCurrentDirectoryW(L"C:\\");
    int done = 0;
    // Three arguments, counting the program's own name, use the package's folder; a fourth
    // replaces it.
    if (argv && argc >= 3 && argc <= 4 && lstrcmpiW(argv[1], L"/install") == 0)
        done = Install(argv[2], argc == 4 ? argv[3] : NULL);
    else if (argv && argc == 3 && lstrcmpiW(argv[1], L"/remove") == 0)
        done = Remove(argv[2]);
    else
        Say(L"usage: CabInstall /install DESCRIPTION [FOLDER] | /remove NAME", NULL);
    // The argument strings lie in this one block, so it is released only after Install or Remove
    // has returned.
    LocalFree(argv);
    return done ? 0 : 1;
}

// CabInstall.exe, the device's cabinet installer: installs a package (described by a package
// description, see package.h) and removes it again, calling the package's setup library the
// way the handheld's installer does: Install_Init, the copy, Install_Exit; Uninstall_Init, the
// deletion, Uninstall_Exit. A package that is installed again is first removed.
//   CabInstall.exe /install DESCRIPTION [FOLDER]   (FOLDER instead of the package's own)
//   CabInstall.exe /remove NAME
//   CabInstall.exe /recover   (what the device runs at its start)
// Every start first finishes or undoes an installation that was ended half way (journal.h).
// Exit code 0 when everything was done, 1 otherwise (said on the error output).
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include "package.h"
#include "record.h"
#include "copying.h"
#include "setuplib.h"
#include "aside.h"
#include "journalfile.h"
#include "placecheck.h"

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

static int Remove(const wchar_t *name);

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

// An installation in hand, as its journal names it: the new version's record once it is
// installed, the older version's record, every file moved out of its way and every file and
// folder the new version puts down.
struct Update {
    wchar_t name[PACKAGE_NAME_MAX];
    int oldPresent;
    InstalledPackage old;
    InstalledPackage p;
    AsidePlan aside;
    size_t keptFrom;       // the originals from here on are kept setup libraries
    int oldStepped;        // the older version's setup library's removal step ran
    int removal;           // nothing replaces the older version
    std::wstring newFiles; // p.files and the kept setup library
    std::wstring made;     // folders the new version makes, outermost first
};

static std::wstring ListOf(const std::vector<std::wstring> &items) {
    std::wstring list;
    for (const std::wstring &item : items)
        AddToList(&list, item.c_str());
    return list;
}

static std::vector<std::wstring> ItemsOf(const std::vector<wchar_t> &list) {
    std::vector<std::wstring> items;
    for (size_t i = 0, n = CiJournalCount(list); i < n; i++)
        items.push_back(CiJournalItem(list, i));
    return items;
}

static void JournalOf(const Update &u, const wchar_t *description, uint32_t state, CiJournal *j) {
    ZeroMemory(j->text, sizeof(j->text));
    j->state = state;
    j->flags = (u.oldPresent ? CIJ_OLD_PRESENT : 0) | (u.removal ? CIJ_REMOVAL : 0);
    lstrcpynW(j->text[CIJ_NAME], u.name, CIJ_TEXT_MAX);
    // The description only says what was being installed: one too long to name is left out.
    if (lstrlenW(description) < CIJ_TEXT_MAX)
        lstrcpyW(j->text[CIJ_DESCRIPTION], description);
    lstrcpynW(j->text[CIJ_INSTALL_DIR], u.p.installDir, CIJ_TEXT_MAX);
    lstrcpynW(j->text[CIJ_SETUP], u.p.setup, CIJ_TEXT_MAX);
    if (u.oldPresent) {
        lstrcpynW(j->text[CIJ_OLD_INSTALL_DIR], u.old.installDir, CIJ_TEXT_MAX);
        lstrcpynW(j->text[CIJ_OLD_SETUP], u.old.setup, CIJ_TEXT_MAX);
    }
    j->list[CIJ_ORIGINALS] = JournalList(ListOf(u.aside.original));
    j->list[CIJ_ASIDE] = JournalList(ListOf(u.aside.aside));
    j->list[CIJ_NEW_FILES] = JournalList(u.newFiles);
    j->list[CIJ_MADE_FOLDERS] = JournalList(u.made);
    j->list[CIJ_RECORD_FOLDERS] = JournalList(u.p.folders);
}

static void UpdateOfJournal(const CiJournal &j, Update *u) {
    lstrcpynW(u->name, j.text[CIJ_NAME], PACKAGE_NAME_MAX);
    u->oldPresent = (j.flags & CIJ_OLD_PRESENT) != 0;
    u->removal = (j.flags & CIJ_REMOVAL) != 0;
    lstrcpynW(u->p.installDir, j.text[CIJ_INSTALL_DIR], MAX_PATH);
    lstrcpynW(u->p.setup, j.text[CIJ_SETUP], MAX_PATH);
    lstrcpynW(u->old.installDir, j.text[CIJ_OLD_INSTALL_DIR], MAX_PATH);
    lstrcpynW(u->old.setup, j.text[CIJ_OLD_SETUP], MAX_PATH);
    u->aside.original = ItemsOf(j.list[CIJ_ORIGINALS]);
    u->aside.aside = ItemsOf(j.list[CIJ_ASIDE]);
    u->keptFrom = u->aside.original.size();
    u->oldStepped = 1; // it may have run
    u->newFiles = ListOfJournal(j.list[CIJ_NEW_FILES]);
    u->made = ListOfJournal(j.list[CIJ_MADE_FOLDERS]);
    u->p.folders = ListOfJournal(j.list[CIJ_RECORD_FOLDERS]);
    // A removal's record folders are the removed version's own: they go once empty.
    if (u->removal)
        u->old.folders = u->p.folders;
    // The record's files are the new ones but the kept setup library.
    u->p.files.clear();
    for (size_t at = 0; at < u->newFiles.size(); at = u->newFiles.find(L'\0', at) + 1)
        if (lstrcmpiW(u->newFiles.c_str() + at, u->p.setup) != 0)
            AddToList(&u->p.files, u->newFiles.c_str() + at);
}

// An update that cannot complete (or was ended before it had copied everything) leaves the
// older version as it was: every moved file back under its name, what the new one put down
// gone (a name that was an older file's keeps the older file), the folders it made taken
// away when empty, and the older version's setup library's installation step run again. The
// journal goes once everything is back; 1 then.
static int RollBack(Update *u) {
    if (!MoveBack(u->aside)) {
        Say(L"some moved files could not be put back yet (the next start tries again): ", u->name);
        return 0;
    }
    for (size_t at = 0; at < u->newFiles.size(); at = u->newFiles.find(L'\0', at) + 1) {
        const wchar_t *file = u->newFiles.c_str() + at;
        if (!PlanHas(u->aside, file) && LiesWhereNamed(file))
            DeleteInstalledFile(file);
    }
    RemoveFolders(u->made);
    if (u->oldPresent && u->oldStepped) {
        SetupLibrary setup;
        if (BindSetup(u->old.setup, &setup)) {
            Reinstate(&setup, u->old);
            FreeLibrary(setup.module);
        }
    }
    return RetireJournal();
}

// The new version is whole: the moved files go, the record names the new version, and the
// journal goes; 1 then. A record that cannot be written keeps the journal, so that the next
// start writes it.
static int Finish(Update *u) {
    std::wstring left;
    DeleteAside(u->aside, &left);
    u->p.files += left;
    return WritePackageRecord(u->name, &u->p) && RetireJournal();
}

// Every file of the removed package is moved aside: they go, then its kept setup library and
// its folders (those still empty), and the record; the journal goes; 1 when nothing was left.
static int FinishRemoval(Update *u) {
    std::wstring left;
    DeleteAside(u->aside, &left);
    if (LiesWhereNamed(u->old.setup))
        DeleteFileW(u->old.setup);
    RemoveFolders(u->old.folders);
    int all = Forget(u->name, &u->old, left);
    return RetireJournal() && all;
}

// The installed version's setup library's installation step; 1 unless it takes the package
// away again.
static int RunInstallStep(const wchar_t *name, SetupLibrary *setup, const InstalledPackage &p) {
    int answer = setup->installExit(NULL, p.installDir, 0, 0, 0, 0, 0);
    FreeLibrary(setup->module);
    if (answer != SETUP_EXIT_UNINSTALL)
        return 1;
    Remove(name);
    Say(L"the setup library took the package away again: ", name);
    return 0;
}

// What the update will do, planned before anything changes: the files it copies and the
// folders it makes, and every file moved out of its way (the older version's, then any other
// file under a name the new one takes, then the kept setup libraries); 0 when it cannot be
// planned (a folder where a file must go, no aside name).
static int PlanUpdate(const PackageDescription &d, const std::wstring &base, Update *u,
                      CopyPlan *plan, std::wstring *why) {
    CopyCounts counts = {};
    *why = u->p.installDir;
    if (!PlanFolder(KEPT_SETUP_FOLDER, plan) || !PlanFolder(u->p.installDir, plan))
        return 0;
    for (int i = 0; i < d.sourceCount; i++) {
        const PackageSource &s = d.sources[i];
        PlanPattern((base + L"\\" + s.pattern).c_str(),
                    s.destination == PACKAGE_TO_WINDOWS ? WINDOWS_FOLDER : u->p.installDir, plan,
                    &counts);
    }
    if (counts.skippedLinks)
        Say(L"links in the package were left out: ", d.name);
    if (counts.failedFolders)
        return 0;
    // Nothing is put down through a link.
    std::vector<std::wstring> places = plan->to;
    places.push_back(u->p.setup);
    for (size_t at = 0; at < plan->folders.size(); at = plan->folders.find(L'\0', at) + 1)
        places.push_back(plan->folders.c_str() + at);
    for (const std::wstring &place : places)
        if (!LiesWhereNamed(place.c_str())) {
            *why = place;
            return 0;
        }
    u->p.files = ListOf(plan->to);
    u->newFiles = u->p.files;
    AddToList(&u->newFiles, u->p.setup);
    u->made = plan->folders;
    u->p.folders = u->oldPresent ? MergeFolders(u->old.folders, plan->folders) : plan->folders;
    unsigned unique = GetTickCount();
    std::vector<std::wstring> first, kept;
    if (u->oldPresent)
        for (size_t at = 0; at < u->old.files.size(); at = u->old.files.find(L'\0', at) + 1)
            first.push_back(u->old.files.c_str() + at);
    first.insert(first.end(), plan->to.begin(), plan->to.end());
    if (u->oldPresent)
        kept.push_back(u->old.setup);
    kept.push_back(u->p.setup);
    for (int k = 0; k < 2; k++) {
        if (k == 1)
            u->keptFrom = u->aside.original.size();
        for (const std::wstring &file : k == 0 ? first : kept) {
            DWORD attributes = GetFileAttributesW(file.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || PlanHas(u->aside, file))
                continue;
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) || !PlanAside(&u->aside, file, &unique)) {
                *why = file;
                return 0;
            }
        }
    }
    return 1;
}

// The older version goes out of the way: its setup library's removal step (which closes its
// programs), then every file under a name the update takes moved aside, the kept setup
// library last, once it is let go. 0 when something stopped it (everything is then put back
// by the caller).
static int SetOlderAside(Update *u) {
    SetupLibrary setup;
    int bound = u->oldPresent && BindSetup(u->old.setup, &setup);
    if (bound && setup.uninstallInit(NULL, u->old.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        Say(L"the setup library stopped the update (a program may still be running): ", u->name);
        return 0;
    }
    u->oldStepped = bound;
    std::wstring stuck;
    int moved = MoveAside(u->aside, 0, u->keptFrom, &stuck);
    if (bound) {
        if (moved)
            setup.uninstallExit(NULL);
        FreeLibrary(setup.module);
    }
    moved = moved && MoveAside(u->aside, u->keptFrom, u->aside.original.size(), &stuck);
    if (!moved)
        Say(L"nothing was changed: a file of the installed version cannot be moved (it may be "
            L"in use): ",
            stuck.c_str());
    return moved;
}

// Installing over an older version replaces it whole or not at all. The journal, written
// before the first file is moved, names everything the update changes, so that an installer
// ended at any instant leaves the older version (the update undone at the next start) or the
// new one (finished at the next start); the record always names what is installed.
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
    // A folder too long to name is never cut into another one.
    if (folder.size() >= MAX_PATH - 14) {
        Say(L"nothing was changed: the installation folder's name is too long: ", d.name);
        return 0;
    }
    static Update u;
    u = Update();
    lstrcpynW(u.name, d.name, PACKAGE_NAME_MAX);
    u.oldPresent = ReadPackageRecord(d.name, &u.old);
    lstrcpynW(u.p.installDir, folder.c_str(), MAX_PATH);
    std::wstring kept = std::wstring(KEPT_SETUP_FOLDER) + L"\\" + d.name + L".dll";
    lstrcpynW(u.p.setup, kept.c_str(), MAX_PATH);
    PlacesAre(u.p.installDir, u.oldPresent ? u.old.installDir : NULL);
    CopyPlan plan;
    static CiJournal journal;
    std::wstring why;
    if (!PlanUpdate(d, base, &u, &plan, &why)) {
        Say(L"nothing was changed: a folder or a link stands where the package puts a file: ",
            why.c_str());
        return 0;
    }
    JournalOf(u, descriptionPath, CIJ_BEGUN, &journal);
    if (!WriteJournal(&journal)) {
        Say(L"nothing was changed: the installer's journal cannot be written: ", JOURNAL_PATH);
        return 0;
    }
    if (!SetOlderAside(&u)) {
        RollBack(&u);
        return 0;
    }
    SetupLibrary setup;
    CopyCounts counts = {};
    if (!MakePlannedFolders(plan) || !CopyAndFlush((base + L"\\" + d.setup).c_str(), u.p.setup) ||
        !BindSetup(u.p.setup, &setup)) {
        RollBack(&u);
        Say(L"cannot load the setup library ", d.setup);
        return 0;
    }
    if (setup.installInit(NULL, TRUE, u.oldPresent, u.p.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        RollBack(&u);
        Say(L"the setup library stopped the installation (a program may still be running): ",
            d.name);
        return 0;
    }
    journal.state = CIJ_COPIED;
    if (!CopyPlanned(plan, &counts) || !WriteJournal(&journal)) {
        FreeLibrary(setup.module);
        RollBack(&u);
        Say(L"some files could not be copied, the installed version is kept: ", u.p.installDir);
        return 0;
    }
    if (!Finish(&u)) {
        FreeLibrary(setup.module);
        Say(L"the new version is in place but its record cannot be written yet (the next start "
            L"writes it): ",
            d.name);
        return 0;
    }
    return RunInstallStep(d.name, &setup, u.p);
}

// A journal of an update that had not finished copying agrees with the record as it still
// stands: the older version's (every file it moves aside one of that version's, one the new
// version puts down, or a kept setup library), or none when it names no older version.
static int AgreesWithRecord(const CiJournal &j) {
    if (j.state != CIJ_BEGUN)
        return 1;
    InstalledPackage record;
    int present = ReadPackageRecord(j.text[CIJ_NAME], &record);
    if (!(j.flags & CIJ_OLD_PRESENT))
        return !present;
    if (!present || lstrcmpiW(record.installDir, j.text[CIJ_OLD_INSTALL_DIR]) != 0 ||
        lstrcmpiW(record.setup, j.text[CIJ_OLD_SETUP]) != 0)
        return 0;
    std::wstring newFiles = ListOfJournal(j.list[CIJ_NEW_FILES]);
    for (size_t i = 0, n = CiJournalCount(j.list[CIJ_ORIGINALS]); i < n; i++) {
        const wchar_t *file = CiJournalItem(j.list[CIJ_ORIGINALS], i);
        if (!ListHas(record.files, file) && !ListHas(newFiles, file) &&
            lstrcmpiW(file, record.setup) != 0 && lstrcmpiW(file, j.text[CIJ_SETUP]) != 0)
            return 0;
    }
    return 1;
}

// A removal is an update to nothing: its journal names every file of the package and where
// it is moved aside, and once every one is moved the removal is as good as done. Every file is
// moved aside before any is deleted: one that cannot be (a file another program holds) stops
// the removal with the package whole and still recorded.
static int Remove(const wchar_t *name) {
    static Update u;
    u = Update();
    if (!ReadPackageRecord(name, &u.old)) {
        Say(L"not installed: ", name);
        return 0;
    }
    lstrcpynW(u.name, name, PACKAGE_NAME_MAX);
    u.oldPresent = 1;
    u.removal = 1;
    PlacesAre(u.old.installDir, NULL);
    lstrcpynW(u.p.installDir, u.old.installDir, MAX_PATH);
    lstrcpynW(u.p.setup, u.old.setup, MAX_PATH);
    u.p.folders = u.old.folders;
    unsigned unique = GetTickCount();
    std::wstring stuck;
    // A file another installed package's record names too is that package's as well: it stays.
    std::unordered_set<std::wstring> others = FilesOfOtherPackages(name);
    for (size_t at = 0; at < u.old.files.size(); at = u.old.files.find(L'\0', at) + 1) {
        std::wstring file = u.old.files.c_str() + at;
        CharUpperBuffW(&file[0], (DWORD)file.size());
        if (others.count(file))
            continue;
        if (!PlanAside(&u.aside, u.old.files.c_str() + at, &unique)) {
            stuck = u.old.files.c_str() + at;
            break;
        }
    }
    u.keptFrom = u.aside.original.size();
    if (!stuck.empty()) {
        Say(L"nothing was removed: a file cannot be moved (it may be in use, or a link): ",
            stuck.c_str());
        return 0;
    }
    static CiJournal journal;
    JournalOf(u, L"", CIJ_BEGUN, &journal);
    if (!WriteJournal(&journal)) {
        Say(L"nothing was removed: the installer's journal cannot be written: ", JOURNAL_PATH);
        return 0;
    }
    SetupLibrary setup;
    int bound = BindSetup(u.old.setup, &setup);
    if (bound && setup.uninstallInit(NULL, u.old.installDir) != SETUP_INIT_CONTINUE) {
        FreeLibrary(setup.module);
        RetireJournal();
        Say(L"the setup library stopped the removal (a program may still be running): ", name);
        return 0;
    }
    u.oldStepped = bound;
    journal.state = CIJ_COPIED;
    if (!MoveAside(u.aside, 0, u.aside.original.size(), &stuck) || !WriteJournal(&journal)) {
        if (bound)
            FreeLibrary(setup.module);
        RollBack(&u);
        Say(L"nothing was removed: a file cannot be moved (it may be in use, or a link): ",
            stuck.c_str());
        return 0;
    }
    if (bound) {
        setup.uninstallExit(NULL);
        FreeLibrary(setup.module);
    }
    return FinishRemoval(&u);
}

// An installation that was ended half way (the journal it left) is finished or undone before
// anything else: 1 when nothing is left unfinished.
static int Recover(void) {
    static CiJournal journal;
    int found = ReadJournal(&journal);
    if (found == 0)
        return 1;
    if (found == -2) {
        Say(L"a link stands under the name of the installer's journal; it is not followed: ",
            JOURNAL_PATH);
        return 1;
    }
    if (found < 0 || !AgreesWithRecord(journal)) {
        Say(L"the journal of an unfinished installation is damaged or names places it may not; "
            L"it was not followed and is kept as ",
            JOURNAL_REFUSED_PATH);
        return RefuseJournal();
    }
    static Update u;
    u = Update();
    UpdateOfJournal(journal, &u);
    if (journal.state != CIJ_COPIED) {
        if (!RollBack(&u))
            return 0;
        Say(L"an installation that was ended half way is undone: ", u.name);
        return 1;
    }
    if (u.removal) {
        FinishRemoval(&u);
        Say(L"a removal that was ended half way is finished: ", u.name);
        return GetFileAttributesW(JOURNAL_PATH) == INVALID_FILE_ATTRIBUTES;
    }
    if (!Finish(&u))
        return 0;
    Say(L"an installation that was ended half way is finished: ", u.name);
    SetupLibrary setup;
    if (BindSetup(u.p.setup, &setup))
        RunInstallStep(u.name, &setup, u.p);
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
    PlacesAre(NULL, NULL);
    if (!Recover())
        Say(L"an installation that was ended half way could not be finished or undone; nothing "
            L"else was changed",
            NULL);
    else if (argv && argc == 2 && lstrcmpiW(argv[1], L"/recover") == 0)
        done = 1;
    else if (argv && argc >= 3 && argc <= 4 && lstrcmpiW(argv[1], L"/install") == 0)
        done = Install(argv[2], argc == 4 ? argv[3] : NULL);
    else if (argv && argc == 3 && lstrcmpiW(argv[1], L"/remove") == 0)
        done = Remove(argv[2]);
    else
        Say(L"usage: CabInstall /install DESCRIPTION [FOLDER] | /remove NAME | /recover", NULL);
    LocalFree(argv);
    ReleaseMutex(lock);
    CloseHandle(lock);
    return done ? 0 : 1;
}

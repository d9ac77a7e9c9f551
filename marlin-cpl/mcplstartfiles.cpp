// The StartUp shortcuts: "\Voltmind.lnk" for a minimized start through the battery watch,
// "\Marlin.lnk" for the shell (through the card launcher when the shell lies on the storage
// card, which is found by its volume's total size and stored as "szStorageCard").
#include "mcpl.h"
#include "shortcutfile.h"
#include "folderenum.h"
#include <stdio.h>
#include <wchar.h>

// Brings the two StartUp links in line with the stored start flags. McplUpdateStartupShortcuts
// builds the shell's path, finds the storage card, and lets McplPlanStartup decide whether each
// link is kept, deleted or written. Whether the shell lies on the card decides the form of its
// link. The flags as the plan leaves them go back into the shared settings record.
#define MCPL_START_UP 1253
#define MCPL_WATCH_LINK 1258
#define MCPL_SHELL_LINK 1318
#define MCPL_SHELL_PROGRAM 1260
#define MCPL_CARDWAIT_COUNT 23

static const wchar_t kWatchProgram[] = L"\\Windows\\Voltmind.exe";
// The quoted launcher path without the trailing space is 23 characters long, 21 and two quotes,
// which is MCPL_CARDWAIT_COUNT. A change to one needs the other changed too.
static const wchar_t kCardLauncher[] = L"\"\\Windows\\Cardwait.exe\" ";

static int TotalSize(const wchar_t *path, ULONGLONG *total) {
    ULARGE_INTEGER available, size, free;
    if (!GetDiskFreeSpaceExW(path, &available, &size, &free))
        return 0;
    *total = size.QuadPart;
    return 1;
}

// The first folder of the root on a volume of another total size than the root's.
static void FindCard(wchar_t *folder, int size) {
    // Emptied first, so that each way out without a match reads as no card found.
    folder[0] = 0;
    ULONGLONG root;
    if (!TotalSize(L"\\", &root))
        return;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int ok = FolderEnumFirst(&e, L"\\*.*", &found); ok; ok = FolderEnumNext(&e, &found)) {
        wchar_t path[MAX_PATH];
        ULONGLONG total;
        // A negative result means the name did not fit, and the entry is skipped. A text that
        // fills the buffer exactly gets no NUL, hence the terminator set below.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            _snwprintf(path, MAX_PATH, L"\\%ls", found.cFileName) < 0)
            continue;
        path[MAX_PATH - 1] = 0;
        // A plain folder reports the total of the root's own volume and is passed over. A path too
        // long for the caller's buffer is skipped rather than cut.
        if (TotalSize(path, &total) && total != root && lstrlenW(path) < size) {
            lstrcpynW(folder, path, size);
            break;
        }
    }
    FolderEnumClose(&e);
}

static void StorageCard(wchar_t *folder, int size) {
    McplReadSuiteText(L"szStorageCard", L"", folder, size);
    // A stored folder is used without a new search. A search that finds nothing stores nothing, so
    // the next call looks again.
    if (folder[0])
        return;
    FindCard(folder, size);
    if (folder[0])
        McplWriteSuiteText(L"szStorageCard", folder);
}

static void LinkPath(UINT name, wchar_t *path, int size) {
    McplReadSuiteText(L"szStartUp", Nls.GetNLS(MCPL_START_UP), path, size);
    int used = lstrlenW(path);
    // No separator is added, so the backslash between folder and link name has to come from one of
    // the two texts.
    lstrcpynW(path + used, Nls.GetNLS(name), size - used);
}

static void WriteShellLink(const wchar_t *link, int viaCard, const wchar_t *shell) {
    if (!viaCard) {
        WriteShortcutQuoted(link, shell, NULL);
        return;
    }
    wchar_t command[MAX_PATH + 32];
    // Only the launcher is quoted; the shell's path follows as its argument. The 32 extra
    // characters hold the launcher's 24.
    _snwprintf(command, MAX_PATH + 32, L"%ls%ls", kCardLauncher, shell);
    command[MAX_PATH + 31] = 0;
    WriteShortcutCounted(link, MCPL_CARDWAIT_COUNT, command);
}

void McplUpdateStartupShortcuts(void) {
    wchar_t folder[MAX_PATH], shell[MAX_PATH], card[MAX_PATH];
    McplInstallFolder(folder, MAX_PATH);
    // The folder and program name are joined as they are, so a separator must already be in one of
    // them.
    _snwprintf(shell, MAX_PATH, L"%ls%ls", folder, Nls.GetNLS(MCPL_SHELL_PROGRAM));
    shell[MAX_PATH - 1] = 0;
    StorageCard(card, MAX_PATH);
    ShellSettings *s = &g_mcpl.settings;
    McplStartupPlan plan;
    // Without a card the folder is empty, McplPathInFolder gives 0 and the shell's link is written
    // directly.
    McplPlanStartup((s->flags & MCPL_FLAG8_HIBERNATE) != 0, g_mcpl.watchEnabled, s->startFlags,
                    McplPathInFolder(shell, card), &plan);
    s->startFlags = plan.start;
    wchar_t watchLink[MAX_PATH], shellLink[MAX_PATH];
    LinkPath(MCPL_WATCH_LINK, watchLink, MAX_PATH);
    LinkPath(MCPL_SHELL_LINK, shellLink, MAX_PATH);
    // MCPL_KEEP matches neither branch and leaves the file alone. The result of the delete is not
    // looked at, so a link that does not exist changes nothing.
    if (plan.voltmind == MCPL_DELETE)
        DeleteFileW(watchLink);
    else if (plan.voltmind == MCPL_WRITE)
        WriteShortcutQuoted(watchLink, kWatchProgram, NULL);
    if (plan.marlin == MCPL_DELETE)
        DeleteFileW(shellLink);
    else if (plan.marlin == MCPL_WRITE)
        WriteShellLink(shellLink, plan.viaCard, shell);
}

// The Start menu: the shortcuts of "\Windows\Start Menu" and, below them, one sub-menu a
// folder of it ("Programs"), each by its name without ".lnk", in name order; a choice
// starts the shortcut's command.
#include "taskbar.h"
#include "folderenum.h"
#include "shortcutfile.h"
#include <shellapi.h>
#include <stdlib.h>
#include <wchar.h>

// Builds the Start menu afresh at each opening, shows it below the bar and starts the chosen
// shortcut. BuildMenu has ListFolder fill the shared table g_entries folder by folder, and each
// menu item's command number is START_FIRST_COMMAND plus the entry's place in that table.
// StartMenuOpen turns the number it gets back into that place, and RunEntry reads the shortcut's
// command, splits it and hands it to the shell. The table must therefore stay unchanged from the
// building of the menu until the choice has been run.
#define START_MENU_FOLDER L"\\Windows\\Start Menu"
#define START_MAX_ENTRIES 64
#define START_MAX_FOLDERS 8
#define START_COMMAND_CHARS 1024

struct StartEntry {
    wchar_t path[MAX_PATH];
    wchar_t name[MAX_PATH];
};

static StartEntry g_entries[START_MAX_ENTRIES];
static int g_entryCount;

static int CompareNames(const void *a, const void *b) {
    return _wcsicmp(((const StartEntry *)a)->name, ((const StartEntry *)b)->name);
}

// A bare ".lnk" is refused (n > 4), since cutting its ending would leave an entry without a name.
// The case of the ending does not matter.
static int HasLinkEnding(const wchar_t *name) {
    size_t n = wcslen(name);
    return n > 4 && _wcsicmp(name + n - 4, L".lnk") == 0;
}

// The shortcuts of one folder into the table, sorted; folders go to subFolders when asked.
static int ListFolder(const wchar_t *folder, wchar_t (*subFolders)[MAX_PATH], int *subCount) {
    wchar_t pattern[MAX_PATH];
    if (_snwprintf(pattern, MAX_PATH, L"%ls\\*", folder) >= MAX_PATH - 1)
        return 0;
    pattern[MAX_PATH - 1] = 0;
    // Entries are appended behind those of the folders listed before: with two shortcuts at the
    // top and three in "Programs", the second call starts at 2 and returns 3.
    int first = g_entryCount;
    FolderEnum e;
    WIN32_FIND_DATAW found;
    for (int more = FolderEnumFirst(&e, pattern, &found); more; more = FolderEnumNext(&e, &found)) {
        wchar_t path[MAX_PATH];
        int n = _snwprintf(path, MAX_PATH, L"%ls\\%ls", folder, found.cFileName);
        if (n < 0 || n >= MAX_PATH)
            continue;
        // Sub-folders are listed with subFolders NULL, so the menu goes one level deep; subCount
        // is not read then. Folders past START_MAX_FOLDERS are left out.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (subFolders && *subCount < START_MAX_FOLDERS)
                lstrcpynW(subFolders[(*subCount)++], path, MAX_PATH);
            continue;
        }
        if (!HasLinkEnding(found.cFileName) || g_entryCount >= START_MAX_ENTRIES)
            continue;
        StartEntry *entry = &g_entries[g_entryCount++];
        lstrcpynW(entry->path, path, MAX_PATH);
        lstrcpynW(entry->name, found.cFileName, MAX_PATH);
        entry->name[wcslen(entry->name) - 4] = 0;
    }
    FolderEnumClose(&e);
    // Sorts just this folder's stretch. It has to happen before AppendEntries hands out command
    // numbers, because these are places in the table.
    qsort(g_entries + first, (size_t)(g_entryCount - first), sizeof(StartEntry), CompareNames);
    return g_entryCount - first;
}

static void AppendEntries(HMENU menu, int first, int count) {
    for (int i = first; i < first + count; i++)
        AppendMenuW(menu, MF_STRING, START_FIRST_COMMAND + i, g_entries[i].name);
}

static HMENU BuildMenu(void) {
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return NULL;
    g_entryCount = 0;
    wchar_t folders[START_MAX_FOLDERS][MAX_PATH];
    int folderCount = 0;
    AppendEntries(menu, 0, ListFolder(START_MENU_FOLDER, folders, &folderCount));
    for (int f = 0; f < folderCount; f++) {
        int first = g_entryCount;
        int count = ListFolder(folders[f], NULL, NULL);
        // A folder without shortcuts gets no row on the menu.
        if (!count)
            continue;
        HMENU sub = CreatePopupMenu();
        if (!sub)
            continue;
        AppendEntries(sub, first, count);
        const wchar_t *name = wcsrchr(folders[f], L'\\');
        // From here the sub-menu belongs to the menu, and DestroyMenu on the top one frees both.
        AppendMenuW(menu, MF_POPUP, (UINT_PTR)sub, name ? name + 1 : folders[f]);
    }
    return menu;
}

// The program of a command is its leading quoted part or what stands before the first blank;
// the rest after one blank is its arguments.
static void SplitCommand(wchar_t *command, const wchar_t **program, const wchar_t **args) {
    // Cuts the command in place, so both results point into the caller's buffer and last as long
    // as it does. The command "a b.exe" -x with its quotes gives a b.exe and -x; calc.exe alone
    // gives empty arguments.
    wchar_t *end;
    if (command[0] == L'"') {
        *program = command + 1;
        end = wcschr(command + 1, L'"');
    } else {
        *program = command;
        end = wcschr(command, L' ');
    }
    *args = L"";
    if (!end)
        return;
    *end = 0;
    wchar_t *rest = end + 1;
    if (*rest == L' ')
        rest++;
    *args = rest;
}

static void RunEntry(int index) {
    if (index < 0 || index >= g_entryCount)
        return;
    wchar_t command[START_COMMAND_CHARS];
    if (!ReadShortcutCommand(g_entries[index].path, command, START_COMMAND_CHARS))
        return;
    const wchar_t *program, *args;
    SplitCommand(command, &program, &args);
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // A shortcut whose target can't be started fails without a message box from the shell.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = program;
    info.lpParameters = *args ? args : NULL;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

// The bar holds the activation only while its menu is open (so that a tap elsewhere or Esc
// closes the menu); then the program that had it gets it back, and a program started from
// the menu (one that types into the program in front, say) finds it there.
void StartMenuOpen(void) {
    HMENU menu = BuildMenu();
    if (!menu)
        return;
    RECT start, bar;
    GetWindowRect(g_bar.start, &start);
    GetWindowRect(g_bar.bar, &bar);
    HWND front = GetForegroundWindow();
    g_bar.menuOpen = 1;
    SetForegroundWindow(g_bar.bar);
    int chosen = (int)TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                       start.left, bar.bottom, g_bar.bar, NULL);
    PostMessageW(g_bar.bar, WM_NULL, 0, 0);
    DestroyMenu(menu);
    g_bar.menuOpen = 0;
    if (front && IsWindow(front) && !TaskbarOwnsWindow(front) && IsWindowVisible(front))
        SetForegroundWindow(front);
    else
        TaskbarPassActivationOn();
    if (chosen >= START_FIRST_COMMAND)
        RunEntry(chosen - START_FIRST_COMMAND);
}

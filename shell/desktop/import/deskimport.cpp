// The Start-Menu import: a walk of the Start-Menu folder that makes a program button of every
// shortcut not yet on the desktop, in the folder the shortcut's place asks for, and the
// dialog that starts it. The button's name and the test for one already there follow the
// same rule: the shortcut's file name up to its last ".".
#include "deskimport.h"
#include "deskassoc.h"
#include "deskbtn.h"
#include "deskimportres.h"
#include "deskparts.h"
#include "deskstate.h"
#include "deskwalk.h"
#include "dlginit.h"
#include "btnwalk.h"
#include "shortcut.h"
#include "shortcutfile.h"
#include <stdlib.h>
#include <wchar.h>

#define STR_START_MENU_DEFAULT 1252 // "\Windows\Start Menu"
#define IMPORT_WALK_FOLDERS 100000  // folders one walk lists at most
#define IMPORT_LINK_EXT L"lnk"
#define IMPORT_ICON_LINK L"icon.lnk"
#define IMPORT_EXE_EXT L"exe"
#define HELP_IMPORT 42
// A walk that left part of the Start Menu out is reported with "I'm Sorry.".
#define IMPORT_INCOMPLETE_KIND 2
#define IMPORT_INCOMPLETE_MESSAGE                                                                  \
    L"Part of the Start Menu was not imported: some of its folders nest too deep or have names "   \
    L"too long to be walked. The shortcuts that were reached have been imported."
// How the dialog ends: cancelled (0), or OK with the choice made.
#define IMPORT_ANSWER_SINCE 1
#define IMPORT_ANSWER_EVERYTHING 2

static int gAutoIncompleteShown; // the automatic import reports an incomplete walk once

struct ImportRun {
    int everything;
    FILETIME previous;
    WCHAR base[MAX_PATH]; // the folder that holds the Start-Menu folder, with its "\"
    size_t baseLength;
    WCHAR menuName[BTN_NAME_CHARS + 1]; // the Start-Menu folder's own name
    int preserve;
    uint32_t root;
};

static const WCHAR kSuiteKeyList[] = L"Software\0Quillmoor\0Marlin\0";

static LONG SuiteBinary(const WCHAR *name, void *data, DWORD size, int mode) {
    WCHAR list[64];
    memcpy(list, kSuiteKeyList, sizeof(kSuiteKeyList));
    Nls.RegStrAppend(list, name);
    return Nls.GetSetDelRegData(HKEY_CURRENT_USER, list, data, &size, REG_BINARY, mode);
}

static int ReadLastImport(FILETIME *time) {
    DWORD size = sizeof(*time);
    memset(time, 0, sizeof(*time));
    return ReadSuiteBinary(L"ftLastImport", time, &size) && size == sizeof(*time);
}

static void StoreLastImport(const FILETIME *time) {
    SuiteBinary(L"ftLastImport", (void *)time, sizeof(*time), REGDATA_WRITE);
}

// The name a shortcut's button gets: its file name up to the last ".", cut to the length a
// record keeps.
static void ButtonName(const WCHAR *file, WCHAR *name) {
    const WCHAR *slash = wcsrchr(file, L'\\');
    const WCHAR *base = slash ? slash + 1 : file;
    const WCHAR *dot = wcsrchr(base, L'.');
    size_t length = dot && dot != base ? (size_t)(dot - base) : wcslen(base);
    if (length > BTN_NAME_CHARS)
        length = BTN_NAME_CHARS;
    wmemcpy(name, base, length);
    name[length] = 0;
}

static int HasExtension(const WCHAR *name, const WCHAR *ext) {
    const WCHAR *dot = wcsrchr(name, L'.');
    return dot && !lstrcmpiW(dot + 1, ext);
}

// The item of folder whose name is name (without regard to case): folders only, or program
// buttons and folders. 0 when there is none.
static int FindNamed(uint32_t folder, const WCHAR *name, int foldersOnly, uint32_t *found) {
    ButtonNode folderNode;
    if (!BtnReadNode(&gButtons, folder, &folderNode))
        return 0;
    BtnWalk w;
    if (!BtnWalkFirst(&w, &gButtons, &folderNode))
        return 0;
    do {
        int isFolder = BtnIsFolder(&w.node);
        if (!isFolder && (foldersOnly || w.node.link != BTN_KIND_PROGRAM))
            continue;
        static ButtonRecord rec;
        rec.node = w.node;
        if (!BtnReadRecord(&gButtons, &rec))
            continue;
        const wchar_t *strings[4];
        BtnStringTable(&rec, gButtons.colour, strings);
        if (!lstrcmpiW(strings[3], name)) {
            *found = w.node.self;
            return 1;
        }
    } while (BtnWalkNext(&w));
    return 0;
}

// The folder of that name in parent, made (short form, with its Parent link) when missing.
// A name longer than a record keeps is looked for as it is stored: cut.
static int FolderNamed(uint32_t parent, const WCHAR *name, uint32_t *folder) {
    WCHAR stored[BTN_NAME_CHARS + 1];
    lstrcpynW(stored, name, BTN_NAME_CHARS + 1);
    if (FindNamed(parent, stored, 1, folder))
        return 1;
    static ButtonRecord rec;
    BtnBuildShort(&rec, 0, stored);
    if (!BtnAppendChild(&gButtons, &rec, parent))
        return 0;
    *folder = rec.node.self;
    return BtnCheckParentLinks(&gButtons, rec.node.self);
}

// The folder a shortcut's button goes into: below the root along the folders of its path
// relative to the Start Menu's own folder, or the one folder named like the Start Menu.
static int TargetFolder(const ImportRun *run, const WCHAR *relative, uint32_t *folder) {
    *folder = run->root;
    if (!run->preserve)
        return FolderNamed(run->root, run->menuName, folder);
    WCHAR part[MAX_PATH];
    for (const WCHAR *at = relative;;) {
        const WCHAR *slash = wcschr(at, L'\\');
        if (!slash)
            return 1;
        size_t length = (size_t)(slash - at);
        if (length && length < MAX_PATH) {
            wmemcpy(part, at, length);
            part[length] = 0;
            if (!FolderNamed(*folder, part, folder))
                return 0;
        }
        at = slash + 1;
    }
}

// A program button made of a shortcut file.
static int MakeButton(const WCHAR *file, const WCHAR *name, uint32_t folder) {
    WCHAR target[SHORTCUT_COMMAND_CHARS], params[MAX_PATH];
    if (!ReadShortcutCommand(file, target, SHORTCUT_COMMAND_CHARS))
        return 0;
    ButtonDescriptor *d = (ButtonDescriptor *)calloc(1, sizeof(ButtonDescriptor));
    if (!d)
        return 0;
    if (!SplitShortcutTarget(target, d->path, params)) { // a button never holds a cut command
        free(d);
        return 0;
    }
    lstrcpynW(d->params, params, BTN_PARAMS_CHARS + 1);
    if (d->path[0] && !HasExtension(d->path, IMPORT_EXE_EXT)) {
        WCHAR program[MAX_PATH], document[MAX_PATH];
        if (ProgramForDocument(d->path, program, document)) {
            lstrcpynW(d->path, program, BTN_PATH_CHARS + 1);
            lstrcpynW(d->params, document, BTN_PARAMS_CHARS + 1);
        } else {
            d->params[0] = 0;
        }
    }
    lstrcpynW(d->name, name, BTN_NAME_CHARS + 1);
    int made = d->path[0] && BtnMakeRecord(&gButtons, d, folder, NULL);
    free(d);
    return made;
}

static int ShortcutWrittenSince(const WCHAR *file, const FILETIME *since) {
    HANDLE h = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return -1; // cannot be opened: skipped
    FILETIME written;
    BOOL ok = GetFileTime(h, NULL, NULL, &written);
    CloseHandle(h);
    if (!ok)
        return -1;
    return CompareFileTime(&written, since) >= 0;
}

static int OnStartMenuEntry(void *ctx, const WCHAR *folder, const WIN32_FIND_DATAW *e) {
    ImportRun *run = (ImportRun *)ctx;
    if ((e->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        !HasExtension(e->cFileName, IMPORT_LINK_EXT) || !lstrcmpiW(e->cFileName, IMPORT_ICON_LINK))
        return 1;
    WCHAR file[MAX_PATH]; // the walker hands out only names that fit
    wcscpy(file, folder);
    wcscat(file, e->cFileName);
    int since = ShortcutWrittenSince(file, &run->previous);
    if (since < 0 || (!run->everything && !since))
        return 1;
    BtnEmptyJournal(&gButtons);
    uint32_t target;
    if (!TargetFolder(run, file + run->baseLength, &target))
        return 1;
    WCHAR name[BTN_NAME_CHARS + 1];
    uint32_t existing;
    ButtonName(file, name);
    if (!name[0] || FindNamed(target, name, 0, &existing))
        return 1;
    MakeButton(file, name, target);
    return 1;
}

// The Start-Menu folder, its name and the folder that holds it.
static int StartMenuPlace(ImportRun *run, WCHAR *menu) {
    if (!ReadSuiteString(L"szStartMenu", menu, MAX_PATH))
        lstrcpynW(menu, Nls.GetNLS(STR_START_MENU_DEFAULT), MAX_PATH);
    size_t length = wcslen(menu);
    while (length > 1 && menu[length - 1] == L'\\')
        menu[--length] = 0;
    WCHAR *slash = wcsrchr(menu, L'\\');
    if (!slash || !slash[1])
        return 0;
    lstrcpynW(run->menuName, slash + 1, BTN_NAME_CHARS + 1);
    run->baseLength = (size_t)(slash + 1 - menu);
    lstrcpynW(run->base, menu, (int)run->baseLength + 1);
    return 1;
}

int ImportCanRun(void) {
    return !gButtonFileBusy && gButtons.io != NULL;
}

int ImportStartMenu(int everything, int *complete) {
    *complete = 1;
    if (!ImportCanRun())
        return 0;
    static ImportRun run;
    memset(&run, 0, sizeof(run));
    WCHAR menu[MAX_PATH];
    ButtonNode root;
    if (!StartMenuPlace(&run, menu) || !BtnReadRoot(&gButtons, &root))
        return 0;
    BeginButtonFileWork();
    run.everything = everything;
    run.preserve = (g.settings.viewFlags & SET58_PRESERVE_FOLDERS) != 0;
    run.root = root.self;
    ReadLastImport(&run.previous);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    {
        // The whole import reaches the file as one change: ended in the middle, none of it.
        BtnChange change(&gButtons);
        *complete = WalkFolderTree(menu, OnStartMenuEntry, &run, 1, IMPORT_WALK_FOLDERS);
    }
    // What the walk left out is looked for again next time: the stored time stays.
    if (*complete)
        StoreLastImport(&now);
    BtnRefreshCurrent(&gButtons);
    EndButtonFileWork();
    return 1;
}

static void ReportIncomplete(void) {
    Nls.ShowMessageD(IMPORT_INCOMPLETE_KIND, IMPORT_INCOMPLETE_MESSAGE, g.main);
}

void AutoImportStartMenu(void) {
    int complete;
    if (ImportStartMenu(0, &complete) && !complete && !gAutoIncompleteShown) {
        gAutoIncompleteShown = 1;
        ReportIncomplete();
    }
}

// The dialog ----------------------------------------------------------------------------------

static void OnImportInit(HWND dialog) {
    InitSuiteDialog(dialog, DLGINIT_SUITE_FLAGS);
    Nls.SetNLSDlgText(dialog, IDD_IMPORT);
    SetDlgItemTextW(dialog, IDC_IMPORT_DATE, L"");
    FILETIME last;
    int since = ReadLastImport(&last) && (last.dwLowDateTime || last.dwHighDateTime);
    CheckRadioButton(dialog, IDC_IMPORT_EVERYTHING, IDC_IMPORT_SINCE,
                     since ? IDC_IMPORT_SINCE : IDC_IMPORT_EVERYTHING);
    if (since) {
        FILETIME local;
        SYSTEMTIME t;
        if (FileTimeToLocalFileTime(&last, &local) && FileTimeToSystemTime(&local, &t))
            SendDlgItemMessageW(dialog, IDC_IMPORT_DATE, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&t);
    }
    int auto_ = since && (g.settings.viewFlags & SET58_AUTO_IMPORT);
    int preserve = !since || (g.settings.viewFlags & SET58_PRESERVE_FOLDERS);
    CheckDlgButton(dialog, IDC_IMPORT_AUTO, auto_ ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_IMPORT_PRESERVE, preserve ? BST_CHECKED : BST_UNCHECKED);
}

static void SetViewBit(WORD bit, int on) {
    if (on)
        g.settings.viewFlags |= bit;
    else
        g.settings.viewFlags &= (WORD)~bit;
}

static void OnImportOk(HWND dialog) {
    SetViewBit(SET58_AUTO_IMPORT, IsDlgButtonChecked(dialog, IDC_IMPORT_AUTO) == BST_CHECKED);
    SetViewBit(SET58_PRESERVE_FOLDERS,
               IsDlgButtonChecked(dialog, IDC_IMPORT_PRESERVE) == BST_CHECKED);
    SYSTEMTIME t;
    FILETIME local, utc;
    if (SendDlgItemMessageW(dialog, IDC_IMPORT_DATE, DTM_GETSYSTEMTIME, 0, (LPARAM)&t) ==
            GDT_VALID &&
        SystemTimeToFileTime(&t, &local) && LocalFileTimeToFileTime(&local, &utc))
        StoreLastImport(&utc);
    int everything = IsDlgButtonChecked(dialog, IDC_IMPORT_EVERYTHING) == BST_CHECKED;
    EndDialog(dialog, everything ? IMPORT_ANSWER_EVERYTHING : IMPORT_ANSWER_SINCE);
}

static INT_PTR CALLBACK ImportProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OnImportInit(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
        case IDC_IMPORT_OK:
            OnImportOk(dialog);
            return TRUE;
        case IDCANCEL:
        case IDC_IMPORT_CANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_HELP:
        Nls.ContextHelpD(g.instance, HELP_IMPORT);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

void ShowImportDialog(void) {
    if (!ImportCanRun())
        return;
    INT_PTR answer = DialogBoxW(g.instance, MAKEINTRESOURCEW(IDD_IMPORT), g.main, ImportProc);
    if (answer != IMPORT_ANSWER_EVERYTHING && answer != IMPORT_ANSWER_SINCE)
        return;
    int complete;
    int ran = ImportStartMenu(answer == IMPORT_ANSWER_EVERYTHING, &complete);
    ButtonNode root;
    if (BtnReadRoot(&gButtons, &root))
        DeskOpenFolder(root.self);
    if (ran && !complete)
        ReportIncomplete();
}

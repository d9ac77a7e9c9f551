// Loading a folder into the model, filling the list in sort order, and the texts of sizes
// and dates the list shows.
#include "explorer.h"
#include "folderenum.h"
#include "datetext.h"
#include "sizetext.h"

// Turns a folder into the model behind the list and the model into list rows. LoadFolder drops the
// old model, reads and filters the entries, sorts them by program key to number their images, and
// starts the icon worker; SortAndFill then puts the index in display order and fills the control.
// A row's position equals its place in the model's index, which is what EntryAt and its companions
// rely on. The worker shares the program records and image lists with this code, so it is joined
// before they are freed.
int WorkerRunning(void) {
    return InterlockedCompareExchange(&g_exp.workerRunning, 0, 0) != 0;
}

// Detaches the lists from the control before destroying them, so it is not left drawing from dead
// handles. Clearing both fields makes a repeated call harmless.
static void FreeImageLists(void) {
    if (g_exp.list) {
        ListView_SetImageList(g_exp.list, NULL, LVSIL_NORMAL);
        ListView_SetImageList(g_exp.list, NULL, LVSIL_SMALL);
    }
    if (g_exp.large)
        ImageList_Destroy(g_exp.large);
    if (g_exp.small)
        ImageList_Destroy(g_exp.small);
    g_exp.large = g_exp.small = NULL;
}

void FreeFolderModel(void) {
    // Must come first: the worker reads the program records and the entry count and adds to the
    // image lists released below.
    JoinIconWorker();
    ModelFree(&g_exp.model);
    RecFree(&g_exp.programs);
    FreeImageLists();
}

// The filter of the view options: 1 when the entry is to be listed.
static int PassesFilter(const WIN32_FIND_DATAW *f) {
    uint16_t filter = g_exp.settings.filterFlags;
    if (!(filter & FILTER_ANY))
        return 1;
    if (f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return !(filter & FILTER_HIDE_DIRS);
    int readOnly = (f->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    if ((filter & FILTER_HIDE_ROM) && readOnly)
        return 0;
    if ((filter & FILTER_HIDE_RAM) && !readOnly)
        return 0;
    // A program here is a name that holds ".exe" anywhere, in any case.
    wchar_t name[MAX_PATH], exe[16];
    lstrcpynW(name, f->cFileName, MAX_PATH);
    lstrcpynW(exe, Nls.GetNLS(1212), 16); // ".exe"
    CharLowerW(name);
    CharLowerW(exe);
    int program = exe[0] && wcsstr(name, exe) != NULL;
    if ((filter & FILTER_HIDE_APPS) && program)
        return 0;
    if ((filter & FILTER_HIDE_DOCS) && !program)
        return 0;
    return 1;
}

static void FolderKey(wchar_t *key, int size) {
    lstrcpynW(key, Nls.GetNLS(STR_DIR_KEY), size);
    if (!key[0])
        key[1] = 0; // an empty translation still gives the one-character code
    key[0] = KEY_CODE_FOLDER;
}

// The program keys of the documents of one load, by extension: a folder of many files of few
// kinds reads the associations once per kind, not once per file. Programs and shortcuts are
// resolved each on its own (a shortcut's key is its target's).
#define KEY_CACHE_SLOTS 32
#define KEY_CACHE_EXT_CHARS 16

struct KeyCache {
    int used;
    wchar_t ext[KEY_CACHE_SLOTS][KEY_CACHE_EXT_CHARS];
    wchar_t key[KEY_CACHE_SLOTS][PATH_CHARS];
};

static KeyCache g_keys;

static void DocumentKey(const wchar_t *folder, const wchar_t *name, wchar_t *key, int size) {
    const wchar_t *dot = wcsrchr(name, L'.');
    const wchar_t *ext = dot ? dot : L"";
    if (IsProgramPath(name) || IsShortcutPath(name) || lstrlenW(ext) >= KEY_CACHE_EXT_CHARS) {
        ResolveProgramIn(folder, name, key, size);
        return;
    }
    for (int i = 0; i < g_keys.used; i++)
        if (lstrcmpiW(g_keys.ext[i], ext) == 0) {
            lstrcpynW(key, g_keys.key[i], size);
            return;
        }
    ResolveProgramIn(folder, name, key, size);
    if (g_keys.used < KEY_CACHE_SLOTS) {
        lstrcpyW(g_keys.ext[g_keys.used], ext);
        lstrcpynW(g_keys.key[g_keys.used], key, PATH_CHARS);
        g_keys.used++;
    }
}

static void AddEntry(const wchar_t *folder, const WIN32_FIND_DATAW *f) {
    wchar_t key[PATH_CHARS];
    if (f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        FolderKey(key, PATH_CHARS);
    else
        DocumentKey(folder, f->cFileName, key, PATH_CHARS);
    FolderEntry e = {};
    e.attributes = f->dwFileAttributes;
    e.timeLow = f->ftLastWriteTime.dwLowDateTime;
    e.timeHigh = f->ftLastWriteTime.dwHighDateTime;
    e.sizeHigh = f->nFileSizeHigh;
    e.sizeLow = f->nFileSizeLow;
    ModelAdd(&g_exp.model, &e, f->cFileName, key);
}

static void ReadEntries(const wchar_t *path) {
    wchar_t pattern[PATH_CHARS + 4];
    lstrcpynW(pattern, path, PATH_CHARS);
    lstrcatW(pattern, L"*.*");
    FolderEnum e;
    WIN32_FIND_DATAW f;
    g_keys.used = 0; // associations may have changed since the last load
    if (!FolderEnumFirst(&e, pattern, &f))
        return;
    do {
        if (PassesFilter(&f))
            AddEntry(path, &f);
    } while (FolderEnumNext(&e, &f));
    FolderEnumClose(&e);
}

static HIMAGELIST NewImageList(int side, int room) {
    return ImageList_Create(side, side, ILC_COLOR24, room, room);
}

// Image 0 of both lists: the default document icon on the button face.
static void AddDefaultImage(void) {
    HIMAGELIST lists[2] = {g_exp.large, g_exp.small};
    int sides[2] = {32, 16};
    for (int i = 0; i < 2; i++) {
        HICON icon = ProgramIcon(g_exp.instance, ICON_DOCUMENT, sides[i]);
        AddIconImage(lists[i], icon, sides[i], COLOR_BTNFACE);
        if (icon)
            DestroyIcon(icon);
    }
}

// A key that is not a code and not absolute is taken in the folder.
static void AppendDistinct(const wchar_t *folder, const wchar_t *key) {
    // Room for two parts of up to 259 characters and one terminator. The folder must end in a
    // backslash, as the key is joined straight to it.
    wchar_t full[PATH_CHARS * 2];
    // Codes up to KEY_CODE_FIXED_B go through unchanged, for KeyPair to look up.
    if (key[0] > KEY_CODE_FIXED_B && key[0] != L'\\') {
        lstrcpynW(full, folder, PATH_CHARS);
        lstrcpynW(full + lstrlenW(full), key, PATH_CHARS);
        RecAppendText(&g_exp.programs, full);
    } else {
        RecAppendText(&g_exp.programs, key);
    }
}

// Walks the index in program order: equal keys share an image, an empty key keeps image 0.
static uint32_t GiveIconIndexes(const wchar_t *folder) {
    FolderModel *m = &g_exp.model;
    uint32_t distinct = 0;
    const wchar_t *last = NULL;
    for (uint32_t i = 0; i < m->count; i++) {
        FolderEntry *e = ModelEntry(m, ModelIndexAt(m, i));
        const wchar_t *key = ModelText(m, e->program);
        if (!key[0]) {
            e->icon = 0;
            continue;
        }
        if (!last || lstrcmpW(last, key) != 0) {
            distinct++;
            AppendDistinct(folder, key);
            last = key;
        }
        e->icon = distinct;
    }
    return distinct;
}

void LoadFolder(const wchar_t *path) {
    FreeFolderModel();
    lstrcpynW(g_exp.shown, path, PATH_CHARS);
    ULARGE_INTEGER available = {}, total = {}, freeAll = {};
    if (GetDiskFreeSpaceExW(path, &available, &total, &freeAll))
        g_exp.model.freeBytes = available.LowPart;
    ReadEntries(path);
    ModelIndexInOrder(&g_exp.model);
    ModelSortByProgram(&g_exp.model);
    uint32_t distinct = GiveIconIndexes(path);
    if (!(g_exp.settings.viewFlags & VIEW_NO_ICONS)) {
        g_exp.large = NewImageList(32, (int)distinct + 1);
        g_exp.small = NewImageList(16, (int)distinct + 1);
        if (g_exp.large && g_exp.small) {
            AddDefaultImage();
            ListView_SetImageList(g_exp.list, g_exp.large, LVSIL_NORMAL);
            ListView_SetImageList(g_exp.list, g_exp.small, LVSIL_SMALL);
            if (distinct)
                StartIconWorker();
        }
    }
    UpdateStatus();
}

// The list holds no rows of its own: it is told how many there are and asks for each as it
// shows it (RowText, RowImage); every refill starts without a selection or marks.
void FillList(void) {
    ListView_DeleteAllItems(g_exp.list);
    g_exp.fills++;
    g_exp.selected = -1;
    g_exp.cutMark = g_exp.dropMark = -1;
    ListView_SetItemCountEx(g_exp.list, g_exp.model.count, 0);
    InvalidateRect(g_exp.list, NULL, TRUE);
}

void RowText(int position, int column, wchar_t *text, int size) {
    const FolderEntry *e = EntryAt(position);
    text[0] = 0;
    if (!e || size <= 0)
        return;
    if (column <= 1) {
        lstrcpynW(text, ModelText(&g_exp.model, e->name), size);
    } else if (column == 2) {
        wchar_t size_[SIZE_TEXT_CHARS];
        if (e->attributes & FILE_ATTRIBUTE_DIRECTORY)
            lstrcpynW(text, Nls.GetNLS(STR_FOLDER_SIZE), size);
        else if (SizeText(e->sizeLow, size_, SIZE_TEXT_CHARS))
            lstrcpynW(text, size_, size);
    } else if (column == 3) {
        wchar_t date[64];
        FILETIME t = {e->timeLow, e->timeHigh};
        if (DateText(&t, date, 64))
            lstrcpynW(text, date, size);
    }
}

int RowImage(int position) {
    const FolderEntry *e = EntryAt(position);
    return e ? (int)e->icon : 0;
}

void ClearList(void) {
    FreeFolderModel();
    g_exp.shown[0] = 0;
    FillList();
    UpdateStatus();
}

void SortAndFill(SortKey key) {
    HCURSOR old = SetCursor(LoadCursorW(NULL, (LPCWSTR)IDC_WAIT));
    g_exp.sortKey = key;
    // Reorders the index before FillList copies it into the rows; filling first would show the
    // former order.
    ModelSort(&g_exp.model, key);
    FillList();
    SetCursor(old);
}

const FolderEntry *EntryAt(int position) {
    // Checked before the cast, which would turn -1 into 4294967295.
    if (position < 0)
        return NULL;
    // The pointer leads into the model, so it must not be kept across LoadFolder or
    // FreeFolderModel.
    return ModelEntry(&g_exp.model, ModelIndexAt(&g_exp.model, (uint32_t)position));
}

const wchar_t *EntryNameAt(int position) {
    const FolderEntry *e = EntryAt(position);
    return e ? ModelText(&g_exp.model, e->name) : NULL;
}

const wchar_t *EntryProgramAt(int position) {
    const FolderEntry *e = EntryAt(position);
    return e ? ModelText(&g_exp.model, e->program) : NULL;
}

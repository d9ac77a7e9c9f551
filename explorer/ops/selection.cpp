// The selection list: one packed block of records for the list view's selected items and,
// below every selected folder, for everything it holds (named relative to the folder the
// selection was taken in).
#include "ops.h"
#include "dialogs/folderwalk.h"

// A name starts 10 bytes into its record: 4 for the size, 4 for the item data, 2 for the flag.
// PutRecord leaves the item data zero.
#define SELECTION_HEADER 10

// A record: size (u32), item data (u32), folder flag (u16), the name with its zero.
static DWORD RecordBytes(const wchar_t *name) {
    // The sum is 10 header bytes, 2 * (length + 1) for the name with its zero, and 3 to round up
    // to a multiple of 4. A name of 3 characters needs 18 bytes and gets 20.
    return ((DWORD)(2 * lstrlenW(name) + 15)) & ~3u;
}

struct SelectionBuild {
    Selection *s;
    DWORD used;
    DWORD needed;
    int counting;
    int baseLength;  // characters of the selection's folder path, without its backslash
    const int *rows; // the selected rows, taken before any walk
    int rowCount;
    unsigned fills; // the list's refill count when they were taken
    int stopped;
};

// The walks below selected folders let messages through: a list refilled meanwhile (a
// hand-over, a collapse) or gone (a close) no longer holds the rows the command was given on,
// and then nothing is taken.
static int ListUnchanged(SelectionBuild *b) {
    if (g_exp.fills != b->fills || !IsWindow(g_exp.list))
        b->stopped = 1;
    return !b->stopped;
}

static void PutRecord(SelectionBuild *b, const wchar_t *name, int folder) {
    DWORD size = RecordBytes(name);
    if (b->counting) {
        b->needed += size;
        return;
    }
    // Files may have appeared since the counting pass, so a record that no longer fits is dropped.
    // The 4 bytes kept free stay zero and end the list for NextSelectionItem.
    if (b->used + size + 4 > b->s->bytes)
        return;
    BYTE *r = b->s->block + b->used;
    memset(r, 0, size);
    memcpy(r, &size, 4);
    WORD flag = folder ? 1 : 0;
    memcpy(r + 8, &flag, 2);
    memcpy(r + SELECTION_HEADER, name, (lstrlenW(name) + 1) * sizeof(wchar_t));
    b->used += size;
}

static void OnBelow(void *context, const wchar_t *folder, const WIN32_FIND_DATAW *f) {
    SelectionBuild *b = (SelectionBuild *)context;
    wchar_t name[PATH_CHARS];
    const wchar_t *relative = folder + b->baseLength;
    if (*relative == L'\\')
        relative++;
    if (lstrlenW(relative) + lstrlenW(f->cFileName) + 2 >= PATH_CHARS) {
        b->s->cut = 1;
        return;
    }
    if (*relative)
        wsprintfW(name, L"%s\\%s", relative, f->cFileName);
    else
        lstrcpyW(name, f->cFileName);
    PutRecord(b, name, (f->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
}

static void Gather(SelectionBuild *b, const wchar_t *folder) {
    for (int k = 0; k < b->rowCount && ListUnchanged(b); k++) {
        int i = b->rows[k];
        const FolderEntry *e = EntryAt(i);
        if (!e)
            continue;
        const wchar_t *name = EntryNameAt(i);
        int isFolder = (e->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        PutRecord(b, name, isFolder);
        if (!isFolder)
            continue;
        if (IsLinkedFolder(e->attributes)) {
            b->s->links = 1; // what it holds may lie outside, or be this very tree
            continue;
        }
        wchar_t start[PATH_CHARS];
        if (lstrlenW(folder) + lstrlenW(name) >= PATH_CHARS) {
            b->s->cut = 1;
            continue;
        }
        wsprintfW(start, L"%s%s", folder, name);
        WalkResult r;
        WalkTree(start, WALK_STACK_CHARS_SMALL, OnBelow, NULL, b, &r);
        b->s->cut |= r.cut;
        b->s->links |= r.links != 0;
    }
}

// The selected rows at once, before anything lets messages through: taps during the walks
// change nothing of what is taken. NULL when none is selected.
static int *SelectedRows(int *count) {
    *count = 0;
    int n = ListView_GetSelectedCount(g_exp.list);
    int *rows = n > 0 ? (int *)HeapAlloc(GetProcessHeap(), 0, (SIZE_T)n * sizeof(int)) : NULL;
    if (!rows)
        return NULL;
    for (int i = ListView_GetNextItem(g_exp.list, -1, LVNI_SELECTED); i >= 0 && *count < n;
         i = ListView_GetNextItem(g_exp.list, i, LVNI_SELECTED))
        rows[(*count)++] = i;
    return rows;
}

static int Build(SelectionBuild *b, const wchar_t *folder) {
    Selection *s = b->s;
    b->counting = 1;
    Gather(b, folder);
    if (!b->needed || b->stopped)
        return 0;
    s->bytes = b->needed + 32;
    s->block = (BYTE *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, s->bytes);
    if (!s->block) {
        s->bytes = 0;
        return 0;
    }
    b->counting = 0;
    Gather(b, folder);
    return !b->stopped;
}

int TakeSelection(Selection *s, const wchar_t *folder) {
    FreeSelection(s);
    SelectionBuild b = {};
    b.s = s;
    b.baseLength = lstrlenW(folder) - 1;
    b.fills = g_exp.fills;
    int *rows = SelectedRows(&b.rowCount);
    if (!rows)
        return 0;
    b.rows = rows;
    int ok = Build(&b, folder);
    HeapFree(GetProcessHeap(), 0, rows);
    if (!ok)
        FreeSelection(s);
    return ok;
}

void FreeSelection(Selection *s) {
    if (s->block)
        HeapFree(GetProcessHeap(), 0, s->block);
    s->block = NULL;
    s->bytes = 0;
    s->cut = s->links = 0;
}

// Start with an offset of 0. The name points into the block, so it lasts until FreeSelection.
int NextSelectionItem(const Selection *s, DWORD *offset, SelectionItem *item) {
    if (!s->block || *offset + SELECTION_HEADER > s->bytes)
        return 0;
    DWORD size;
    memcpy(&size, s->block + *offset, 4);
    // The zeroed tail reads as size 0 and stops here; even an empty name needs 12 bytes.
    if (size < SELECTION_HEADER + 2 || *offset + size > s->bytes)
        return 0;
    WORD flag;
    memcpy(&flag, s->block + *offset + 8, 2);
    item->name = (const wchar_t *)(s->block + *offset + SELECTION_HEADER);
    item->folder = flag != 0;
    *offset += size;
    return 1;
}

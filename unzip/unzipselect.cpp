// The selection list of the Zip Extract dialog: every selected row, and for a selected folder
// everything below it inside the archive, found by walking the archive's folders with an
// explicit stack of folder paths.
#include "unzip.h"
#include "unzipsellist.h"
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

// Folders still to be listed, each a path relative to the current folder ending in "\".
struct WalkStack {
    wchar_t (*slots)[UNZIP_PATH_CHARS];
    int count, room;
};

static int Push(WalkStack *stack, const wchar_t *relative) {
    if (stack->count == stack->room) {
        int room = stack->room ? stack->room * 2 : 16;
        void *slots = realloc(stack->slots, room * sizeof(stack->slots[0]));
        if (!slots)
            return 0;
        stack->slots = (wchar_t(*)[UNZIP_PATH_CHARS])slots;
        stack->room = room;
    }
    lstrcpynW(stack->slots[stack->count++], relative, UNZIP_PATH_CHARS);
    return 1;
}

// Lists one folder (relative, ending in "\") into the selection and pushes its subfolders.
static int WalkFolder(SelectionBuffer *selection, WalkStack *stack, const wchar_t *relative) {
    wchar_t pattern[2 * UNZIP_PATH_CHARS + 8];
    size_t a = wcslen(g_unzip.archivePath), f = wcslen(g_unzip.folder), r = wcslen(relative);
    if (a + f + r + 4 > sizeof(pattern) / sizeof(pattern[0]))
        return 1;
    wcscpy(pattern, g_unzip.archivePath);
    wcscat(pattern, g_unzip.folder);
    wcscat(pattern, relative);
    wcscat(pattern, L"*.*");
    WIN32_FIND_DATAW found;
    HANDLE search = Zip.ZipFindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE || !search)
        return 1;
    int ok = 1;
    do {
        wchar_t child[UNZIP_PATH_CHARS];
        int folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (f + r + wcslen(found.cFileName) + 2 > UNZIP_PATH_CHARS) {
            UnzipNoteProblem(found.cFileName); // a path no folder can hold
            continue;
        }
        wcscpy(child, relative);
        wcscat(child, found.cFileName);
        ok = SelectionAppend(selection, 0, folder, (const uint16_t *)child);
        if (ok && folder) {
            wcscat(child, L"\\");
            ok = Push(stack, child);
        }
    } while (ok && Zip.ZipFindNextFile(search, &found));
    Zip.ZipFindClose(search);
    return ok;
}

static int WalkBelow(SelectionBuffer *selection, const wchar_t *name) {
    WalkStack stack = {};
    wchar_t start[UNZIP_PATH_CHARS];
    int ok = wcslen(name) + 2 <= UNZIP_PATH_CHARS;
    if (ok) {
        wcscpy(start, name);
        wcscat(start, L"\\");
        ok = Push(&stack, start);
    }
    while (ok && stack.count > 0) {
        wchar_t relative[UNZIP_PATH_CHARS];
        wcscpy(relative, stack.slots[--stack.count]);
        ok = WalkFolder(selection, &stack, relative);
    }
    free(stack.slots);
    return ok;
}

BYTE *UnzipBuildSelection(HWND list) {
    SelectionBuffer selection = {};
    int ok = 1;
    for (int row = (int)SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
         ok && row >= 0; row = (int)SendMessageW(list, LVM_GETNEXTITEM, row, LVNI_SELECTED)) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(list, LVM_GETITEMW, 0, (LPARAM)&item);
        if (item.lParam < 0 || (DWORD)item.lParam >= g_unzip.listing.count)
            continue; // the Parent row
        const UnzipRecord *r = &g_unzip.listing.records[item.lParam];
        int folder = (r->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        ok = SelectionAppend(&selection, (uint32_t)item.lParam, folder, (const uint16_t *)r->name);
        if (ok && folder)
            ok = WalkBelow(&selection, r->name);
    }
    if (!ok) {
        SelectionFree(&selection);
        return NULL;
    }
    return SelectionFinish(&selection);
}

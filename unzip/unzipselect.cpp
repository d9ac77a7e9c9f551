// The selection list of the Zip Extract dialog: every selected row, and for a selected folder
// everything below it inside the archive, found by walking the archive's folders with an
// explicit stack of folder paths.
#include "unzip.h"
#include "unzipsellist.h"
#include <commctrl.h>
#include <stdlib.h>
#include <string.h>

// Folders still to be listed: the places of their records in the selection, whose names
// (relative to the current folder) lead to them.
struct WalkStack {
    size_t *records;
    size_t count, room;
};

static int Push(WalkStack *stack, size_t record) {
    if (stack->count == stack->room) {
        size_t room = stack->room ? stack->room * 2 : 64;
        void *grown = realloc(stack->records, room * sizeof(size_t));
        if (!grown)
            return 0;
        stack->records = (size_t *)grown;
        stack->room = room;
    }
    stack->records[stack->count++] = record;
    return 1;
}

// Lists the folder whose record is at place into the selection and pushes its subfolders; a
// folder the archive holds nothing below is marked so. Names too long for any folder are
// noted for the report after the extraction.
static int WalkFolder(SelectionBuffer *selection, WalkStack *stack, size_t place) {
    wchar_t relative[UNZIP_PATH_CHARS], pattern[2 * UNZIP_PATH_CHARS + 8];
    lstrcpynW(relative, (const wchar_t *)SelectionRecordName(selection->data + place),
              UNZIP_PATH_CHARS);
    size_t a = wcslen(g_unzip.archivePath), f = wcslen(g_unzip.folder), r = wcslen(relative);
    if (f + r + 2 > UNZIP_PATH_CHARS || a + f + r + 5 > sizeof(pattern) / sizeof(pattern[0])) {
        UnzipNoteProblem(relative); // a folder no path can name
        return 1;
    }
    wcscat(relative, L"\\");
    r++;
    wcscpy(pattern, g_unzip.archivePath);
    wcscat(pattern, g_unzip.folder);
    wcscat(pattern, relative);
    wcscat(pattern, L"*.*");
    WIN32_FIND_DATAW found;
    HANDLE search = Zip.ZipFindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE || !search) {
        SelectionMarkEmptyFolder(selection, place);
        return 1;
    }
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
        size_t at = selection->used;
        ok = SelectionAppend(selection, 0, folder, (const uint16_t *)child);
        if (ok && folder)
            ok = Push(stack, at);
    } while (ok && Zip.ZipFindNextFile(search, &found));
    Zip.ZipFindClose(search);
    return ok;
}

// Everything below the folder whose record is at place, folder by folder.
static int WalkBelow(SelectionBuffer *selection, size_t place) {
    WalkStack stack = {};
    int ok = Push(&stack, place);
    while (ok && stack.count > 0)
        ok = WalkFolder(selection, &stack, stack.records[--stack.count]);
    free(stack.records);
    return ok;
}

BYTE *UnzipBuildSelection(HWND list) {
    SelectionBuffer selection = {};
    int ok = 1;
    g_unzip.problems[0] = 0;
    for (int row = (int)SendMessageW(list, LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
         ok && row >= 0; row = (int)SendMessageW(list, LVM_GETNEXTITEM, row, LVNI_SELECTED)) {
        const UnzipRecord *r = UnzipRowRecord(row);
        if (!r)
            continue; // the Parent row
        int folder = (r->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        size_t at = selection.used;
        ok = SelectionAppend(&selection, (uint32_t)(r - g_unzip.listing.records), folder,
                             (const uint16_t *)r->name);
        if (ok && folder)
            ok = WalkBelow(&selection, at);
    }
    if (!ok) {
        SelectionFree(&selection);
        return NULL;
    }
    return SelectionFinish(&selection);
}

// The folder walker: folders to visit are pushed as whole paths onto a text stack of
// WALK_STACK_UNITS units and popped from its end.
#include "deskwalk.h"
#include "folderenum.h"
#include "nlsbind.h"
#include <stdlib.h>
#include <wchar.h>

struct WalkStack {
    WCHAR *text; // paths one after the other, each ended by its NUL
    size_t used;
};

static int Push(WalkStack *s, const WCHAR *folder, const WCHAR *name) {
    size_t f = wcslen(folder), n = wcslen(name);
    if (s->used + f + n + 2 > WALK_STACK_UNITS || f + n + 1 >= MAX_PATH)
        return 0;
    WCHAR *at = s->text + s->used;
    wmemcpy(at, folder, f);
    wmemcpy(at + f, name, n);
    at[f + n] = L'\\';
    at[f + n + 1] = 0;
    s->used += f + n + 2;
    return 1;
}

// Takes the last path off the stack into folder (MAX_PATH units). 0 when it is empty.
static int Pop(WalkStack *s, WCHAR *folder) {
    if (!s->used)
        return 0;
    size_t end = s->used - 1; // the NUL of the last path
    size_t start = end;
    while (start > 0 && s->text[start - 1])
        start--;
    wcscpy(folder, s->text + start);
    s->used = start;
    return 1;
}

// Lists one folder: the action for each entry, its subfolders pushed. 0 when the action
// ended the walk.
static int VisitFolder(WalkStack *s, const WCHAR *folder, WalkAction action, void *ctx,
                       int pumpMessages) {
    WCHAR pattern[MAX_PATH + 4];
    wcscpy(pattern, folder);
    wcscat(pattern, L"*.*");
    FolderEnum e;
    WIN32_FIND_DATAW found;
    int go = 1;
    for (int more = FolderEnumFirst(&e, pattern, &found); more && go;
         more = FolderEnumNext(&e, &found)) {
        go = action(ctx, folder, &found);
        if (pumpMessages)
            Nls.CheckMessages();
        if (go && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            Push(s, folder, found.cFileName); // one that does not fit is left out
    }
    FolderEnumClose(&e);
    return go;
}

int WalkFolderTree(const WCHAR *start, WalkAction action, void *ctx, int pumpMessages,
                   int folderLimit) {
    WalkStack s = {(WCHAR *)malloc(WALK_STACK_UNITS * sizeof(WCHAR)), 0};
    if (!s.text)
        return 0;
    WCHAR folder[MAX_PATH];
    lstrcpynW(folder, start, MAX_PATH - 1);
    size_t length = wcslen(folder);
    if (!length || folder[length - 1] != L'\\')
        wcscat(folder, L"\\");
    int complete = 1;
    for (int listed = 0;; listed++) {
        if (listed == folderLimit) {
            complete = 0;
            break;
        }
        if (!VisitFolder(&s, folder, action, ctx, pumpMessages)) {
            complete = 0;
            break;
        }
        if (!Pop(&s, folder))
            break;
    }
    free(s.text);
    return complete;
}

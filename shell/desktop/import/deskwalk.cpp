// The folder walker: the path of the folder being listed is one buffer; the stack holds the
// names of the folders still to visit, each behind the level mark of the folder that holds
// them, so that popping a level mark goes back up one folder.
#include "deskwalk.h"
#include "folderenum.h"
#include "folderlink.h"
#include "nlsbind.h"
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// The level mark: no walked name begins with ".".
static const WCHAR kLevelMark[] = L".";
// The listing pattern put behind a folder's path.
static const WCHAR kPattern[] = L"*.*";
#define PATTERN_UNITS 3

struct WalkStack {
    WCHAR *text; // items one after the other, each ended by its NUL
    size_t used;
};

struct WalkState {
    WalkStack stack;
    WCHAR path[MAX_PATH]; // the folder being listed, with its trailing "\"
    size_t length;
    LinkPlace place; // where that folder really lies
    int leftOut;
};

static int Push(WalkStack *s, const WCHAR *item) {
    size_t n = wcslen(item);
    if (s->used + n + 1 > WALK_STACK_UNITS)
        return 0;
    wmemcpy(s->text + s->used, item, n + 1);
    s->used += n + 1;
    return 1;
}

// Takes the last item off the stack; NULL when it is empty. The item stays readable until
// the next push.
static const WCHAR *Pop(WalkStack *s) {
    if (!s->used)
        return NULL;
    size_t start = s->used - 1; // the NUL of the last item
    while (start > 0 && s->text[start - 1])
        start--;
    s->used = start;
    return s->text + start;
}

static int IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A folder met: its name goes onto the stack when its path and its listing can be named and
// the name fits; else its sub-tree is left out.
static void PushFolder(WalkState *w, const WCHAR *name) {
    if (w->length + wcslen(name) + 1 + PATTERN_UNITS >= MAX_PATH || !Push(&w->stack, name))
        w->leftOut = 1;
}

// Lists the folder at w->path: the action for each entry, its subfolders pushed. 0 when the
// action ended the walk.
static int VisitFolder(WalkState *w, WalkAction action, void *ctx, int pumpMessages) {
    WCHAR pattern[MAX_PATH];
    wmemcpy(pattern, w->path, w->length);
    wmemcpy(pattern + w->length, kPattern, PATTERN_UNITS + 1);
    LinkPlaceOf(w->path, &w->place);
    FolderEnum e;
    WIN32_FIND_DATAW found;
    int go = 1;
    for (int more = FolderEnumFirst(&e, pattern, &found); more && go;
         more = FolderEnumNext(&e, &found)) {
        if (found.cFileName[0] == L'.')
            continue; // not walked
        if (w->length + wcslen(found.cFileName) >= MAX_PATH) {
            w->leftOut = 1; // a name too long to be named in full is not handed out
            continue;
        }
        if (IsLinkEntry(&w->place, w->path, &found))
            continue; // it leads out of the tree, or back into it
        go = action(ctx, w->path, &found);
        if (pumpMessages)
            Nls.CheckMessages();
        if (go && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            PushFolder(w, found.cFileName);
    }
    FolderEnumClose(&e);
    return go;
}

// Drops the last folder of w->path (the path keeps its trailing "\").
static void GoUp(WalkState *w) {
    size_t at = w->length - 1; // the trailing "\"
    while (at > 0 && w->path[at - 1] != L'\\')
        at--;
    w->length = at;
    w->path[at] = 0;
}

// The next folder to list: level marks popped on the way go back up. 0 when none is left.
static int NextFolder(WalkState *w) {
    for (;;) {
        const WCHAR *item = Pop(&w->stack);
        if (!item)
            return 0;
        if (item[0] == L'.') {
            GoUp(w);
            continue;
        }
        size_t n = wcslen(item); // it fit when it was pushed
        wmemcpy(w->path + w->length, item, n);
        w->length += n;
        w->path[w->length++] = L'\\';
        w->path[w->length] = 0;
        return 1;
    }
}

// The start folder's path with its trailing "\"; 0 when it is too long to list or a link.
static int StartAt(WalkState *w, const WCHAR *start) {
    size_t n = wcslen(start);
    while (n > 1 && start[n - 1] == L'\\')
        n--;
    if (!n || n + 1 + PATTERN_UNITS >= MAX_PATH)
        return 0;
    wmemcpy(w->path, start, n);
    w->path[n] = 0;
    DWORD attributes = GetFileAttributesW(w->path);
    if (attributes != INVALID_FILE_ATTRIBUTES && IsLink(attributes))
        return 0;
    if (w->path[n - 1] != L'\\')
        w->path[n++] = L'\\';
    w->path[n] = 0;
    w->length = n;
    return 1;
}

int WalkFolderTree(const WCHAR *start, WalkAction action, void *ctx, int pumpMessages,
                   int folderLimit) {
    WalkState w; // a walk may run inside another one's message processing
    memset(&w, 0, sizeof(w));
    if (!StartAt(&w, start))
        return 0;
    w.stack.text = (WCHAR *)malloc(WALK_STACK_UNITS * sizeof(WCHAR));
    if (!w.stack.text)
        return 0;
    int complete = 1;
    for (int listed = 0;; listed++) {
        if (listed == folderLimit) {
            complete = 0;
            break;
        }
        // A popped name freed at least the two units of the mark.
        Push(&w.stack, kLevelMark);
        if (!VisitFolder(&w, action, ctx, pumpMessages)) {
            complete = 0;
            break;
        }
        if (!NextFolder(&w))
            break;
    }
    free(w.stack.text);
    return complete && !w.leftOut;
}

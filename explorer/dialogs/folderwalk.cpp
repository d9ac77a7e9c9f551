// The iterative folder walk with its text stack.
#include "explorer.h"
#include "folderwalk.h"
#include "folderenum.h"

static volatile LONG g_stop;

int IsLinkedFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void StopWalk(void) {
    InterlockedExchange(&g_stop, 1);
}

struct WalkStack {
    wchar_t *text;
    int used, size;
};

// Pushes "\" and the name; 0 when the stack is full.
static int Push(WalkStack *s, const wchar_t *name) {
    int n = lstrlenW(name);
    if (s->used + n + 2 > s->size)
        return 0;
    s->text[s->used++] = L'\\';
    lstrcpyW(s->text + s->used, name);
    s->used += n;
    return 1;
}

// Pops the last name into name; 0 when the stack is empty.
static int Pop(WalkStack *s, wchar_t *name, int size) {
    if (s->used == 0)
        return 0;
    int at = s->used - 1;
    while (at > 0 && s->text[at] != L'\\')
        at--;
    lstrcpynW(name, s->text + at + 1, size);
    s->used = at;
    s->text[at] = 0;
    return 1;
}

// Lists one folder: counts and hands over its entries, pushes its subfolders. 0 when the
// stop flag ended the walk.
static int ListFolder(const wchar_t *folder, WalkStack *stack, WalkEntryProc onEntry,
                      WalkListProc onList, void *context, WalkResult *r) {
    wchar_t pattern[PATH_CHARS + 4];
    if (lstrlenW(folder) + 4 >= PATH_CHARS) {
        r->cut = 1;
        return 1;
    }
    wsprintfW(pattern, L"%s\\*.*", folder);
    if (onList)
        onList(context, pattern);
    FolderEnum e;
    WIN32_FIND_DATAW f;
    if (!FolderEnumFirst(&e, pattern, &f))
        return 1;
    int go = 1;
    do {
        Nls.CheckMessages();
        if (InterlockedCompareExchange(&g_stop, 0, 0)) {
            r->stopped = 1;
            go = 0;
            break;
        }
        if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            r->folders++;
        else
            r->files++;
        r->bytes += f.nFileSizeLow;
        if (IsLinkedFolder(f.dwFileAttributes))
            r->links++;
        else if ((f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !Push(stack, f.cFileName))
            r->cut = 1;
        if (onEntry)
            onEntry(context, folder, &f);
    } while (FolderEnumNext(&e, &f));
    FolderEnumClose(&e);
    return go;
}

// Goes up: every popped "." finishes a level; the first other name is the next folder.
// 0 when the stack is empty.
static int NextFolder(wchar_t *folder, WalkStack *stack, WalkResult *r) {
    wchar_t name[MAX_PATH];
    while (Pop(stack, name, MAX_PATH)) {
        if (lstrcmpW(name, L".") == 0) {
            wchar_t *slash = wcsrchr(folder, L'\\');
            if (slash)
                *slash = 0;
            continue;
        }
        if (stack->used == 0 && lstrcmpW(name, L"done") == 0)
            return 0; // the sentinel
        int n = lstrlenW(folder);
        if (n + lstrlenW(name) + 1 >= PATH_CHARS) {
            r->cut = 1; // too deep to name: the folder is passed over
            continue;
        }
        folder[n] = L'\\';
        lstrcpyW(folder + n + 1, name);
        return 1;
    }
    return 0;
}

void WalkTree(const wchar_t *start, int stackChars, WalkEntryProc onEntry, WalkListProc onList,
              void *context, WalkResult *result) {
    memset(result, 0, sizeof(*result));
    InterlockedExchange(&g_stop, 0);
    WalkStack stack = {};
    stack.size = stackChars;
    stack.text = (wchar_t *)HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY,
                                      (SIZE_T)stackChars * sizeof(wchar_t));
    if (!stack.text) {
        result->cut = 1;
        return;
    }
    wchar_t folder[PATH_CHARS];
    lstrcpynW(folder, start, PATH_CHARS);
    Push(&stack, L"done");
    int passes = 0;
    for (;;) {
        if (!Push(&stack, L".")) {
            result->cut = 1;
            break;
        }
        if (!ListFolder(folder, &stack, onEntry, onList, context, result))
            break;
        if (!NextFolder(folder, &stack, result))
            break;
        if (++passes >= WALK_MAX_PASSES) {
            result->cut = 1;
            break;
        }
    }
    HeapFree(GetProcessHeap(), 0, stack.text);
}

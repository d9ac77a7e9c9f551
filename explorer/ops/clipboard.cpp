// Explorer's own clipboard: Cut and Copy remember the selection and its folder, Paste moves
// or copies the top-level items into the current folder once, and Paste Shortcut writes a
// shortcut to the first item.
#include "ops.h"
#include "shortcutfile.h"

#define STR_LNK 1214
#define CARDWAIT_PROGRAM L"\\Windows\\Cardwait.exe"
#define CARDWAIT_COUNT 23

struct ClipboardState {
    Selection selection;
    wchar_t source[PATH_CHARS]; // with its trailing backslash; empty when nothing is held
    int move;
};

static ClipboardState g_clip = {{NULL, 0, 0, 0}, L"", 0};

static void ClearClipboard(void) {
    FreeSelection(&g_clip.selection);
    g_clip.source[0] = 0;
}

void CutOrCopy(int move) {
    ClearClipboard();
    MarkListItem(&g_exp.cutMark, -1);
    if (!CurrentFolder(g_clip.source, PATH_CHARS) ||
        !TakeSelection(&g_clip.selection, g_clip.source)) {
        g_clip.source[0] = 0;
        return;
    }
    g_clip.move = move;
    if (move && g_exp.selected >= 0)
        MarkListItem(&g_exp.cutMark, g_exp.selected);
}

void Paste(void) {
    if (!g_clip.selection.block || !g_clip.source[0])
        return;
    wchar_t dest[PATH_CHARS];
    if (!CurrentFolder(dest, PATH_CHARS))
        return;
    int answer = ANSWER_NONE, folders = 0;
    DWORD at = 0;
    SelectionItem item;
    while (NextSelectionItem(&g_clip.selection, &at, &item)) {
        if (wcschr(item.name, L'\\'))
            continue; // the contents of a selected folder go with it
        wchar_t source[PATH_CHARS];
        if (lstrlenW(g_clip.source) + lstrlenW(item.name) >= PATH_CHARS)
            continue;
        wsprintfW(source, L"%s%s", g_clip.source, item.name);
        folders |= TransferItem(source, dest, !g_clip.move, &answer);
    }
    ClearClipboard();
    if (folders)
        RefreshAll();
    else
        ReloadCurrentFolder();
}

// The shortcut's file: the target's name without its extension, and ".lnk".
static int ShortcutFileFor(const wchar_t *target, wchar_t *file, int size) {
    const wchar_t *slash = wcsrchr(target, L'\\');
    const wchar_t *name = slash ? slash + 1 : target;
    if (!CurrentFolder(file, size))
        return 0;
    int n = lstrlenW(file);
    const wchar_t *dot = wcsrchr(name, L'.');
    int nameLength = dot ? (int)(dot - name) : lstrlenW(name);
    if (n + nameLength + lstrlenW(Nls.GetNLS(STR_LNK)) + 1 >= size)
        return 0;
    lstrcpynW(file + n, name, nameLength + 1);
    lstrcatW(file, Nls.GetNLS(STR_LNK));
    return 1;
}

// The shortcut never replaces the file it points to.
void PasteShortcut(int cardwait) {
    SelectionItem item;
    DWORD at = 0;
    if (!g_clip.selection.block || !NextSelectionItem(&g_clip.selection, &at, &item))
        return;
    wchar_t target[PATH_CHARS], file[PATH_CHARS];
    if (lstrlenW(g_clip.source) + lstrlenW(item.name) >= PATH_CHARS)
        return;
    wsprintfW(target, L"%s%s", g_clip.source, item.name);
    if (ShortcutFileFor(target, file, PATH_CHARS) && !SamePath(file, target)) {
        if (cardwait) {
            wchar_t command[PATH_CHARS + 32];
            wsprintfW(command, L"\"%s\" %s", CARDWAIT_PROGRAM, target);
            WriteShortcutCounted(file, CARDWAIT_COUNT, command);
        } else {
            WriteShortcutQuoted(file, target, NULL);
        }
    }
    ReloadCurrentFolder();
    ClearClipboard();
}
